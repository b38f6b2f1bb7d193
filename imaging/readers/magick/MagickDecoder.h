#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>

// The ImageMagick decoder lives in a module of its own, loaded by the front
// end (imaging/readers/MagickPicture.h) the first time a picture needs it, so
// that the program does not load ImageMagick's libraries at start. This is
// the module's one entry point.

enum class MagickDecodeStatus : int {
    Decoded = 0,
    Refused = 1,  // not a picture the coder can read
    TooLarge = 2,  // width and height are set; the raster was not made
};

struct MagickDecodeResult {
    QImage image;  // RGB888, or ARGB32 with an alpha channel
    // Set by the caller when it read them from the header itself, the look
    // at the header (which reads every pixel of some formats) is skipped.
    std::int64_t width = 0;
    std::int64_t height = 0;
    // Told the size from the header before the pixels are read.
    void (*declare)(std::int64_t width, std::int64_t height) = nullptr;
};

// Decodes the bytes with the coder forced by name ("TGA", "SGI", ...),
// refusing sides beyond 2^24 pixels and rasters of more than maxRasterBytes
// (at 4 bytes a pixel), which also bound ImageMagick's own resources.
extern "C" MagickDecodeStatus corveluneMagickDecode(const char* bytes, std::size_t size, const char* coder,
                                                    std::int64_t maxRasterBytes, MagickDecodeResult* result);
using MagickDecodeFunction = decltype(&corveluneMagickDecode);
inline constexpr const char* kMagickModule = "corvelune_magick.so";
inline constexpr const char* kMagickDecodeSymbol = "corveluneMagickDecode";
