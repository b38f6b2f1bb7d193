#pragma once

#include "common/Errors.h"
#include "imaging/plain/RasterLimit.h"

#include <cstdint>

// Decoders from bytes raise EInvalidGraphic with this message for contents they
// cannot make sense of (truncated, corrupt, or of a variant they do not know);
// the file readers give the message of the picture kind.
inline constexpr const char* kBadPictureMessage = "Format de fichier image incorrect";

[[noreturn]] inline void throwBadPicture()
{
    throw EInvalidGraphic(kBadPictureMessage);
}

// Refuses an empty raster as corrupt, and one over the memory limit with EOutOfMemory.
// Sides beyond 2^24 pixels are corrupt headers, not pictures.
inline void checkRasterDimensions(std::int64_t width, std::int64_t height, int bytesPerPixel)
{
    constexpr std::int64_t kMaxSide = std::int64_t(1) << 24;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        throwBadPicture();
    checkRasterSize(width, height, bytesPerPixel);
}
