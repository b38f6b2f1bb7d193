#pragma once

#include <string>
#include <sys/types.h>

// The temporaries that a save writes before renaming them over their target,
// named `.NAME.XXXXXX` after the target: two random characters, then four
// that are a check over the name and those two, so that a clean-up never
// takes a file of the user's that merely looks alike (".config.backup").
// NAME is shortened, never inside a UTF-8 character, so that the name of a
// target of 255 bytes still fits.

// Creates a new temporary for target in the folder (a descriptor), opened
// close-on-exec, with the mode given (less the umask). Gives its descriptor,
// -1 on failure, and its name in name.
int createTemporaryFile(int folder, const std::string& target, mode_t mode, std::string& name);

// Removes the temporaries that a killed save left in the folder: regular
// files of our own pattern, of the user's, untouched for a minute, other than
// keep.
void removeStaleTemporaryFiles(int folder, const std::string& keep);
