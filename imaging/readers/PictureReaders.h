#pragma once

#include "imaging/Graphic.h"

#include <memory>
#include <string>
#include <vector>

// Reads an image file into a graphic of the matching kind. The reader is chosen
// by the file name's extension, letter case ignored. Fails with the French
// messages of the file and reader errors (unknown extension, file that cannot
// be opened, bad contents).
std::unique_ptr<Graphic> readPictureFile(const std::string& path);

// Whether an extension (without its dot, any letter case) has a reader.
bool hasPictureReader(const std::string& extension);

// Every registered extension, lower case, without its dot.
std::vector<std::string> pictureReaderExtensions();
