#pragma once

#include <string>

// A picture file's kind is chosen by its name's extension.

// The extension of a file name without its dot: what follows the last dot of
// the name (not of a folder); empty when the name has no dot.
std::string pictureExtensionOf(const std::string& path);
// True for the extensions of JPEG files, "jpg" and "jpeg", in any case.
bool isJpegExtension(const std::string& extension);

// The name of the JPEG kind in the messages about its files.
inline constexpr const char* kJpegKindName = "JPEG";
