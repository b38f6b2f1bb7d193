#pragma once

#include "imaging/Graphic.h"

#include <memory>
#include <string>

// Readers over Qt's image plugins. The format is forced from our extension
// (a .dib is read as "bmp"), never guessed from the contents.
std::unique_ptr<Graphic> readBitmapFile(const std::string& path);   // bmp, dib, rle
std::unique_ptr<Graphic> readIconFile(const std::string& path);     // ico, its largest, deepest image
std::unique_ptr<Graphic> readGifFile(const std::string& path);      // gif, keeps the file bytes
// png, keeps alpha; tif, tiff: colours under an embedded ICC profile come out in sRGB.
std::unique_ptr<Graphic> readPngFile(const std::string& path);
std::unique_ptr<Graphic> readTiffFile(const std::string& path);
std::unique_ptr<Graphic> readPortableMapFile(const std::string& path);  // ppm, pgm, pbm
