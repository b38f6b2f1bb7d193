#pragma once

#include <cstddef>
#include <string>

// Writes a file whole or not at all, keeping what the file it replaces was:
// - a symbolic link is followed: the file it names is written and the link
//   stays (a dangling link gets the file it names created, as open() would);
// - a file or folder the user may not write to is left alone, and a file
//   without any write permission is not replaced even by root;
// - the bytes go to a temporary file `.NAME.XXXXXX` in the target's folder
//   (opened close-on-exec, NAME shortened so that a 255-byte name still
//   fits), which takes over the replaced file's owner and group where the
//   system allows, its mode and its extended attributes, is synced, renamed
//   over the target, and the folder is synced;
// - a file with other hard links, or whose owner could not be kept, is
//   rewritten in place (room for the new size is taken first), so that every
//   name sees the new content;
// - temporaries of this pattern left by a killed save, older than a minute
//   and owned by the user, are removed from the folder.
// On failure the old file is left as it was, no temporary stays behind, and
// EFCreateError ("Impossible de créer le fichier <path>") is raised.
void writeFileAtomically(const std::string& path, const void* data, std::size_t size);
