#pragma once

#include "imaging/Graphic.h"

#include <memory>
#include <QByteArray>

// The message of a bitmap that no reader of ours can read.
inline constexpr const char* kBadBitmapMessage = "Image bitmap incorrecte";

// Readers over Qt's image plugins, from the whole file's bytes. The format is forced from our extension
// (a .dib is read as "bmp"), never guessed from the contents.
std::unique_ptr<Graphic> readBitmapFile(const QByteArray& bytes);   // bmp, dib, rle
std::unique_ptr<Graphic> readIconFile(const QByteArray& bytes);     // ico, its largest, deepest image
// gif, keeps the file bytes: its first frame, or all its frames composed when they are shown at one instant.
std::unique_ptr<Graphic> readGifFile(const QByteArray& bytes);
// png, keeps alpha; tif, tiff: colours under an embedded ICC profile come out in sRGB, turned upright by
// the orientation the file records (PNG's eXIf chunk, TIFF's Orientation tag).
std::unique_ptr<Graphic> readPngFile(const QByteArray& bytes);
std::unique_ptr<Graphic> readTiffFile(const QByteArray& bytes);
std::unique_ptr<Graphic> readPortableMapFile(const QByteArray& bytes);  // ppm, pgm, pbm
