#pragma once

#include <string>

// Decoders over big libraries (ImageMagick, libheif, libjxl) live in modules
// of their own, loaded the first time a picture needs one, so that the
// program does not load those libraries, nor run their initialisation, at
// start. The entry point named symbol of the module file (such as
// "corvelune_heif.so"), looked for in the program's library folder once
// installed, then in the build tree; null, after a line on stderr, when the
// module cannot be loaded.
void* readerModuleEntry(const char* module, const char* symbol);

// The path of a file that lives with the modules (the decoding worker's
// program), looked for in the same places; empty when found in neither.
std::string readerModuleFile(const char* name);
