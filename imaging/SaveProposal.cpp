/*
 * Turns window names into paths, applies the plain naming rules to them, and turns the results
 * back into names.
 */
#include "imaging/SaveProposal.h"

#include "imaging/FileNames.h"
#include "imaging/plain/SaveNames.h"

QString proposedFolder(const QString& currentFileName)
{
    return nameOfPath(proposedFolderOf(pathOf(currentFileName)));
}

QString proposedName(const QString& currentFileName, const QString& extension)
{
    return nameOfPath(proposedNameOf(pathOf(currentFileName), pathOf(extension)));
}
