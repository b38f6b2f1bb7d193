/*
 * Picks the one file handed in from outside: a drop's first URL, if local, as a name, or the first
 * command-line argument, opened through the form.
 */
#include "app/HandedFiles.h"

#include "app/CommandGuard.h"
#include "app/PrincipalForm.h"
#include "imaging/FileNames.h"

#include <QMimeData>
#include <QUrl>

QString droppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return {};
    // With a web address first and a local file second, the result is still empty.
    const QUrl first = data->urls().constFirst();
    if (!first.isLocalFile())
        return {};
    // The path's own bytes, even those that are not UTF-8.
    return nameOfPath(QByteArray::fromPercentEncoding(first.path(QUrl::FullyEncoded).toLatin1()).toStdString());
}

void openCommandLineFile(TPrincipalForm& form, const QStringList& arguments)
{
    if (arguments.size() < 2)
        return;
    const QString file = arguments.at(1);
    runCommand([&form, file]() { form.openHandedFile(file); });
}
