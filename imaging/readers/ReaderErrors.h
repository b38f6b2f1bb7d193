#pragma once

#include "common/Errors.h"

#include <cstdint>
#include <string>

// The most pixel memory a reader may allocate for one picture (about 512 MB:
// a 16384 x 8192 raster of 4 bytes a pixel). Bigger pictures are refused before
// anything is allocated.
inline constexpr std::uint64_t kMaxPictureBytes = std::uint64_t(1) << 29;

// The message of a file whose contents a reader cannot make sense of
// (truncated, corrupt, or of a variant the reader does not know).
inline constexpr const char* kBadPictureMessage = "Format de fichier image incorrect";

[[noreturn]] inline void throwBadPicture()
{
    throw EInvalidGraphic(kBadPictureMessage);
}

// Refuses a raster of width x height x bytesPerPixel when it is empty or too big.
inline void checkRasterSize(std::int64_t width, std::int64_t height, int bytesPerPixel)
{
    if (width <= 0 || height <= 0)
        throwBadPicture();
    if (std::uint64_t(width) * std::uint64_t(height) * std::uint64_t(bytesPerPixel) > kMaxPictureBytes)
        throw EInvalidGraphic("Image trop grande");
}
