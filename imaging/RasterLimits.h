#pragma once

#include "imaging/plain/RasterLimit.h"

#include <QImage>

#include <cstdint>

// The bytes of a raster of that size and format, rows padded as QImage pads them.
std::int64_t rasterBytes(std::int64_t width, std::int64_t height, QImage::Format format);

// checkRasterSize for a raster of that format.
void checkRasterFormat(std::int64_t width, std::int64_t height, QImage::Format format, std::int64_t bytesAlive = 0);
// Fails with EOutOfMemory when the allocation of a raster failed (null image).
void checkRasterAllocated(const QImage& image, int width, int height);

// Where the JPEG decoder makes its raster on this thread: a QImage of its own
// by default; a decoding worker makes it in the memory it hands over, so that
// the pixels are never copied.
using RasterAllocator = QImage (*)(int width, int height, QImage::Format format);
void setRasterAllocator(RasterAllocator allocator);
QImage allocateRaster(int width, int height, QImage::Format format);
