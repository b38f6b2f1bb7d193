#include "imaging/RasterLimits.h"

#include "common/Errors.h"

#include <cstdint>
#include <string>

namespace {

thread_local std::int64_t currentLimit = kMaxRasterBytes;
RasterDeclarationHook declarationHook = nullptr;

// Negative sides, and sides beyond 2^31 (whose products would overflow), are
// no raster at all.
void checkSides(std::int64_t width, std::int64_t height)
{
    if (width < 0 || height < 0 || width > INT32_MAX || height > INT32_MAX)
        throwRasterTooLarge(width, height);
}

void checkBytes(std::int64_t width, std::int64_t height, std::int64_t bytes, std::int64_t bytesAlive)
{
    if (bytesAlive < 0 || bytes > currentLimit - bytesAlive)
        throwRasterTooLarge(width, height);
}

} // namespace

std::int64_t rasterByteLimit()
{
    return currentLimit;
}

RasterLimitScope::RasterLimitScope(std::int64_t bytes) : previous_(currentLimit)
{
    currentLimit = bytes < currentLimit ? bytes : currentLimit;
}

RasterLimitScope::~RasterLimitScope()
{
    currentLimit = previous_;
}

std::int64_t rasterBytes(std::int64_t width, std::int64_t height, QImage::Format format)
{
    const std::int64_t bits = QImage::toPixelFormat(format).bitsPerPixel();
    return (width * bits + 31) / 32 * 4 * height;
}

std::string rasterTooLargeMessage(std::int64_t width, std::int64_t height)
{
    return "Mémoire insuffisante pour une image de " + std::to_string(width) + " x " + std::to_string(height)
           + " pixels";
}

[[noreturn]] void throwRasterTooLarge(std::int64_t width, std::int64_t height)
{
    throw EOutOfMemory(rasterTooLargeMessage(width, height));
}

void setRasterDeclarationHook(RasterDeclarationHook hook)
{
    declarationHook = hook;
}

void declareRaster(std::int64_t width, std::int64_t height)
{
    if (declarationHook && width > 0 && height > 0)
        declarationHook(width, height);
}

void checkRasterSize(std::int64_t width, std::int64_t height, int bytesPerPixel, std::int64_t bytesAlive)
{
    checkSides(width, height);
    declareRaster(width, height);
    checkBytes(width, height, width * height * bytesPerPixel, bytesAlive);
}

void checkRasterFormat(std::int64_t width, std::int64_t height, QImage::Format format, std::int64_t bytesAlive)
{
    checkSides(width, height);
    declareRaster(width, height);
    checkBytes(width, height, rasterBytes(width, height, format), bytesAlive);
}

void checkPixelCount(std::int64_t width, std::int64_t height, std::int64_t maxPixels)
{
    declareRaster(width, height);
    if (maxPixels >= 0 && width * height > maxPixels)
        throwRasterTooLarge(width, height);
}

void checkRasterAllocated(const QImage& image, int width, int height)
{
    if (image.isNull() && width > 0 && height > 0)
        throwRasterTooLarge(width, height);
}

namespace {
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
