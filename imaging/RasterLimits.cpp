/*
 * Measures rasters by QImage format, checks them against the limits and makes them through a
 * replaceable allocator.
 */
#include "imaging/RasterLimits.h"

std::int64_t rasterBytes(std::int64_t width, std::int64_t height, QImage::Format format)
{
    return paddedRasterBytes(width, height, QImage::toPixelFormat(format).bitsPerPixel());
}

void checkRasterFormat(std::int64_t width, std::int64_t height, QImage::Format format, std::int64_t bytesAlive)
{
    // The sides are checked before they are multiplied into a byte count.
    checkRasterSides(width, height);
    checkRasterBytes(width, height, rasterBytes(width, height, format), bytesAlive);
}

void checkRasterAllocated(const QImage& image, int width, int height)
{
    // A QImage with a zero side is null anyway, so that is no failed allocation.
    if (image.isNull() && width > 0 && height > 0)
        throwRasterTooLarge(width, height);
}

namespace {
// Set per thread; null means a plain QImage.
thread_local RasterAllocator rasterAllocator = nullptr;
} // namespace

void setRasterAllocator(RasterAllocator allocator)
{
    rasterAllocator = allocator;
}

QImage allocateRaster(int width, int height, QImage::Format format)
{
    return rasterAllocator ? rasterAllocator(width, height, format) : QImage(width, height, format);
}
