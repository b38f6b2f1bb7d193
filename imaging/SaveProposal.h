#pragma once

#include <QString>

// What a save dialog proposes for the current file name, as the windows show
// names (imaging/FileNames.h): the rule of imaging/plain/SaveNames.h.
QString proposedFolder(const QString& currentFileName);
QString proposedName(const QString& currentFileName, const QString& extension);
