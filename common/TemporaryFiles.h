#pragma once

#include <string>
#include <sys/types.h>

// The temporaries that a save writes before renaming them over their target,
// named `.NAME.XXXXXX` after the target: two random characters, then four
// that are a check over the name and those two, so that a clean-up never
// takes a file of the user's that merely looks alike (".config.backup").
// NAME is shortened, never inside a UTF-8 character, so that the name of a
// target of 255 bytes still fits.

// Each is locked (flock) by the save that made it for as long as the save
// runs: a file of the pattern that nobody holds was left by a save that was
// killed, however young it is.
//
// A file rewritten in place (it has other hard links) first gets a whole,
// synced copy of its old content beside it, `.NAME.XXXXXX` too but with a
// check of its own, removed once the new content is on disk.

// Creates a new temporary for target in the folder (a descriptor), opened
// close-on-exec and locked, with the mode given (less the umask). Gives its
// descriptor, -1 on failure, and its name in name.
int createTemporaryFile(int folder, const std::string& target, mode_t mode, std::string& name);

// The same for the copy of target's old content (mode 0600, while it is
// written); the writer gives it kWholeCopyMode once it is whole and on disk.
int createOldContentFile(int folder, const std::string& target, std::string& name);
inline constexpr mode_t kWholeCopyMode = 0400;

// Cleans what killed saves left in the folder (regular files of our
// pattern, of the user's, that nobody holds, other than keep): a temporary is
// removed, and so is a copy of old content that was not yet whole (its file
// was not touched yet); a whole copy is written back over its file, so that
// every name of it holds the old content whole again (or takes the file's
// name when the file is gone), then removed.
void removeStaleTemporaryFiles(int folder, const std::string& keep);
