/*
 * Keeps exceptions inside the command that threw them: runCommand catches everything and shows its
 * words in the same modal box that showErrorBox opens for a message given directly.
 */
#include "app/CommandGuard.h"

#include "common/ErrorWords.h"

#include <QApplication>
#include <QMessageBox>

namespace {

void showBox(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

} // namespace

QString errorBoxText(const QString& message)
{
    return QString::fromStdString(errorWords(message.toStdString()));
}

void showErrorBox(const QString& message)
{
    showBox(errorBoxText(message));
}

void runCommand(const std::function<void()>& command)
{
    try {
        command();
    } catch (...) {
        // Asked inside the handler, while the exception is still the current one; no words means
        // no box.
        if (const auto words = currentErrorWords())
            showBox(QString::fromStdString(*words));
    }
}
