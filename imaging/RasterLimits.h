#pragma once

#include <QImage>

#include <cstdint>

// The largest raster we agree to allocate, in bytes: a bigger picture fails
// with a message instead of exhausting memory.
constexpr std::int64_t kMaxRasterBytes = std::int64_t(2) << 30;

// Fails with EOutOfMemory when a raster of that size exceeds the limit.
void checkRasterSize(std::int64_t width, std::int64_t height, int bytesPerPixel);
// Fails with EOutOfMemory when a picture has more pixels than a caller's own
// limit (a negative limit is none).
void checkPixelCount(std::int64_t width, std::int64_t height, std::int64_t maxPixels);
// Fails with EOutOfMemory when the allocation of a raster failed (null image).
void checkRasterAllocated(const QImage& image, int width, int height);
