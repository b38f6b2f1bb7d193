#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>

// HEIF, HEIC and AVIF pictures through libheif: the primary image, with the
// file's own rotation, mirror and crop applied, in sRGB (an ICC profile or
// nclx colour description other than sRGB is converted), samples of 10 or 12
// bits rounded to 8. Gives RGB888, or ARGB32 when the image has alpha. A file
// that libheif refuses raises EInvalidGraphic; a picture of more than
// maxPixels pixels raises EOutOfMemory before it is decoded.
QImage decodeHeifPicture(const QByteArray& bytes, std::int64_t maxPixels = -1);
