#pragma once

#include "imaging/Graphic.h"

#include <memory>
#include <QByteArray>

// Readers over Qt's image plugins, from the whole file's bytes. The format is forced from our extension
// (a .dib is read as "bmp"), never guessed from the contents.
std::unique_ptr<Graphic> readBitmapFile(const QByteArray& bytes);   // bmp, dib, rle
std::unique_ptr<Graphic> readIconFile(const QByteArray& bytes);     // ico, its largest, deepest image
std::unique_ptr<Graphic> readGifFile(const QByteArray& bytes);      // gif, keeps the file bytes
// png, keeps alpha; tif, tiff: colours under an embedded ICC profile come out in sRGB.
std::unique_ptr<Graphic> readPngFile(const QByteArray& bytes);
std::unique_ptr<Graphic> readTiffFile(const QByteArray& bytes);
std::unique_ptr<Graphic> readPortableMapFile(const QByteArray& bytes);  // ppm, pgm, pbm
