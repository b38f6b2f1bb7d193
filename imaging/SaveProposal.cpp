#include "imaging/SaveProposal.h"

QString proposedFolder(const QString& currentFileName)
{
    const qsizetype slash = currentFileName.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    return slash == 0 ? QStringLiteral("/") : currentFileName.left(slash);
}

QString proposedName(const QString& currentFileName, const QString& extension)
{
    const QString name = currentFileName.mid(currentFileName.lastIndexOf(QLatin1Char('/')) + 1);
    // A picture that came from no file (pasted) gets a visible name, not a
    // bare extension that would make a hidden file.
    if (name.isEmpty())
        return QStringLiteral("image") + extension;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? name : name.left(dot)) + extension;
}
