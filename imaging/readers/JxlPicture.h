#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>

// JPEG XL pictures through libjxl: the first frame, turned upright by the
// codestream's orientation, samples of any depth rounded to 8 bits by libjxl,
// the colour profile of the pixels converted to sRGB when it is another.
// Gives RGB888, or ARGB32 when the image has alpha. A file that libjxl refuses
// raises EInvalidGraphic; a picture of more than maxPixels pixels raises
// EOutOfMemory before it is decoded.
QImage decodeJxlPicture(const QByteArray& bytes, std::int64_t maxPixels = -1);
