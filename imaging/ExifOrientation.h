#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>

// The orientation tag (0x0112) of an APP1 Exif segment's contents (the bytes
// after the marker length, starting with "Exif\0\0"); 1 when there is none or
// the segment is malformed.
int exifOrientation(const std::uint8_t* data, std::size_t size);
// The same tag of bare Exif data, starting with the TIFF header ("II" or "MM").
int tiffOrientation(const std::uint8_t* tiff, std::size_t size);

// The raster turned upright for an Exif orientation (1 to 8; others leave it
// as it is).
QImage turnUpright(const QImage& image, int orientation);
