#pragma once

#include <cstddef>
#include <cstdint>

// The orientation tag (0x0112) of an APP1 Exif segment's contents (the bytes
// after the marker length, starting with "Exif\0\0"); 1 when there is none or
// the segment is malformed.
int exifOrientation(const std::uint8_t* data, std::size_t size);
// The same tag of bare Exif data, starting with the TIFF header ("II" or "MM").
int tiffOrientation(const std::uint8_t* tiff, std::size_t size);

// Whether turning a picture upright for that orientation swaps its sides (5 to 8).
bool turnsSides(int orientation);

// Rows of width x height pixels of bytesPerPixel bytes (1 or 3) turned upright
// for an Exif orientation (1 to 8; others copy them as they are) into out,
// which has the upright size: width and height swapped when turnsSides.
void turnRowsUpright(const unsigned char* in, std::ptrdiff_t inStride, int width, int height, int bytesPerPixel,
                     int orientation, unsigned char* out, std::ptrdiff_t outStride);
