#pragma once

#include <cstdint>
#include <string>

// The memory that the rasters of one picture may take at once, in bytes: a
// bigger picture fails with a message instead of exhausting memory. Every
// raster alive at the same time counts: a picture and its copy rendered on
// white, a raster and the converted copy that the JPEG encoder reads.
constexpr std::int64_t kMaxRasterBytes = std::int64_t(2) << 30;

// The limit in force on this thread: kMaxRasterBytes, or a smaller one while
// a RasterLimitScope lives (the preview of a file dialog reads under its own).
std::int64_t rasterByteLimit();

class RasterLimitScope {
public:
    explicit RasterLimitScope(std::int64_t bytes);
    ~RasterLimitScope();
    RasterLimitScope(const RasterLimitScope&) = delete;
    RasterLimitScope& operator=(const RasterLimitScope&) = delete;

private:
    std::int64_t previous_;
};

// The bytes of a raster of that size, each row padded to 4 bytes as Qt pads
// its images' rows.
std::int64_t paddedRasterBytes(std::int64_t width, std::int64_t height, int bitsPerPixel);
// The same for rasters of whole bytes a pixel: 3 (RGB), 1 (indexed).
std::int64_t rgbRasterBytes(std::int64_t width, std::int64_t height, int bytesPerPixel);

// Fail with EOutOfMemory ("Mémoire insuffisante pour une image de W x H
// pixels") when a new raster of that size, beside bytesAlive bytes of rasters
// that stay alive with it, exceeds the limit.
void checkRasterSize(std::int64_t width, std::int64_t height, int bytesPerPixel, std::int64_t bytesAlive = 0);
// The two halves of that check: sides that make a raster at all (declared to
// the hook), then its bytes within the limit.
void checkRasterSides(std::int64_t width, std::int64_t height);
void checkRasterBytes(std::int64_t width, std::int64_t height, std::int64_t bytes, std::int64_t bytesAlive);
// Fails with EOutOfMemory when a picture has more pixels than a caller's own
// limit (a negative limit is none).
void checkPixelCount(std::int64_t width, std::int64_t height, std::int64_t maxPixels);
// "Mémoire insuffisante pour une image de W x H pixels".
std::string rasterTooLargeMessage(std::int64_t width, std::int64_t height);
// The same failure, for a picture that a decoder could not hold in memory.
[[noreturn]] void throwRasterTooLarge(std::int64_t width, std::int64_t height);

// Every raster size a decoder is about to make goes to the hook, before the
// raster is made: a decoding worker tells the program, which grants the time
// and memory a picture of that size needs. None by default.
using RasterDeclarationHook = void (*)(std::int64_t width, std::int64_t height);
void setRasterDeclarationHook(RasterDeclarationHook hook);
void declareRaster(std::int64_t width, std::int64_t height);
