#include "imaging/RasterLimits.h"

#include "common/Errors.h"

#include <string>

namespace {

[[noreturn]] void tooLarge(std::int64_t width, std::int64_t height)
{
    throw EOutOfMemory("Mémoire insuffisante pour une image de " + std::to_string(width) + " x "
                       + std::to_string(height) + " pixels");
}

} // namespace

void checkRasterSize(std::int64_t width, std::int64_t height, int bytesPerPixel)
{
    if (width < 0 || height < 0 || width * height * bytesPerPixel > kMaxRasterBytes)
        tooLarge(width, height);
}

void checkPixelCount(std::int64_t width, std::int64_t height, std::int64_t maxPixels)
{
    if (maxPixels >= 0 && width * height > maxPixels)
        tooLarge(width, height);
}

void checkRasterAllocated(const QImage& image, int width, int height)
{
    if (image.isNull() && width > 0 && height > 0)
        tooLarge(width, height);
}
