#pragma once

#include <QString>

// What a save dialog proposes for the current file name: its folder, without
// a trailing separator except for the root ("" when there is no folder), and
// its name with the last extension replaced by the given one (appended to a
// name without a dot; "image" with the extension when no file was opened).
// Enregistrer proposes ".jpg", the PDF export ".pdf".
QString proposedFolder(const QString& currentFileName);
QString proposedName(const QString& currentFileName, const QString& extension);
