#pragma once

#include <QString>

// What Enregistrer proposes for the current file name: its folder, without a
// trailing separator except for the root ("" when there is no folder), and its
// name with the last extension replaced by ".jpg" (".jpg" appended to a name
// without a dot; ".jpg" alone for no name).
QString proposedSaveFolder(const QString& currentFileName);
QString proposedSaveName(const QString& currentFileName);
