#pragma once

#include <string>
#include <vector>

// What lives with the program's decoder modules (the modules themselves, the
// decoding workers' programs, ImageMagick's policy) is looked for in the
// program's library folder once installed, then in the build tree.

// The folders looked in, in that order, each ending with '/'.
std::vector<std::string> moduleFolders();

// The path of a file found in one of them; empty when found in neither.
std::string moduleFolderFile(const char* name);
