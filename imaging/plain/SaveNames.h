#pragma once

#include <string>

// What a save proposes for the current file name, on the name's bytes: its
// folder, without a trailing separator except for the root ("" when there is
// no folder), and its name with the last extension replaced by the given one
// (appended to a name without a dot; "image" with the extension when no file
// was opened). Enregistrer proposes ".jpg", the PDF export ".pdf".
std::string proposedFolderOf(const std::string& currentFileName);
std::string proposedNameOf(const std::string& currentFileName, const std::string& extension);

// The absolute form of a path, without "." and ".." parts or repeated
// separators, links left as they are: two names of one file in one folder
// come out the same.
std::string cleanAbsolutePath(const std::string& path);
