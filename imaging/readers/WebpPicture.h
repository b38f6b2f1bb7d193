#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>

// WebP pictures through libwebp: a still image, or the first frame of an
// animation as it shows on the canvas; turned upright by the orientation of
// the Exif chunk; an ICC profile other than sRGB converted to sRGB. Gives
// RGB888, or ARGB32 when the file has alpha. A file that libwebp refuses
// raises EInvalidGraphic; a picture of more than maxPixels pixels raises
// EOutOfMemory before it is decoded.
QImage decodeWebpPicture(const QByteArray& bytes, std::int64_t maxPixels = -1);
