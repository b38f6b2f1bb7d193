/*
 * Holds the per-thread byte limit for rasters and refuses sizes that exceed it. The checks
 * announce a size to the hook before they weigh it, so the hook also hears of rasters that are
 * then refused for their bytes or pixel count.
 */
#include "imaging/plain/RasterLimit.h"

#include "common/Errors.h"

#include <cstdint>
#include <string>

namespace {

thread_local std::int64_t currentLimit = kMaxRasterBytes;
RasterDeclarationHook declarationHook = nullptr;

} // namespace

std::int64_t rasterByteLimit()
{
    return currentLimit;
}

RasterLimitScope::RasterLimitScope(std::int64_t bytes) : previous_(currentLimit)
{
    // A nested scope can only lower the limit: asking for 1 GiB inside a 512 MiB scope keeps 512
    // MiB. Scopes must end in reverse order, on the thread that opened them.
    currentLimit = bytes < currentLimit ? bytes : currentLimit;
}

RasterLimitScope::~RasterLimitScope()
{
    currentLimit = previous_;
}

std::int64_t paddedRasterBytes(std::int64_t width, std::int64_t height, int bitsPerPixel)
{
    // Rounds each row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, hence 4 words or
    // 16 bytes.
    return (width * bitsPerPixel + 31) / 32 * 4 * height;
}

std::int64_t rgbRasterBytes(std::int64_t width, std::int64_t height, int bytesPerPixel)
{
    return paddedRasterBytes(width, height, bytesPerPixel * 8);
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
    // Empty sizes pass the side check but are not announced.
    if (declarationHook && width > 0 && height > 0)
        declarationHook(width, height);
}

// Negative sides, and sides beyond 2^31 (whose products would overflow), are
// no raster at all.
void checkRasterSides(std::int64_t width, std::int64_t height)
{
    if (width < 0 || height < 0 || width > INT32_MAX || height > INT32_MAX)
        throwRasterTooLarge(width, height);
    declareRaster(width, height);
}

void checkRasterBytes(std::int64_t width, std::int64_t height, std::int64_t bytes, std::int64_t bytesAlive)
{
    // Subtracts the living bytes from the limit, since adding them to the new ones could overflow.
    // A raster that fills the limit exactly passes.
    if (bytesAlive < 0 || bytes > currentLimit - bytesAlive)
        throwRasterTooLarge(width, height);
}

void checkRasterSize(std::int64_t width, std::int64_t height, int bytesPerPixel, std::int64_t bytesAlive)
{
    checkRasterSides(width, height);
    checkRasterBytes(width, height, width * height * bytesPerPixel, bytesAlive);
}

void checkPixelCount(std::int64_t width, std::int64_t height, std::int64_t maxPixels)
{
    declareRaster(width, height);
    if (maxPixels >= 0 && width * height > maxPixels)
        throwRasterTooLarge(width, height);
}
