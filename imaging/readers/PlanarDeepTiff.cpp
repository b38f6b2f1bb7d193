/*
 * Decodes 16-bit RGB planes from a TIFF held in memory, using libtiff, into a Qt raster of 64-bit
 * pixels. The client callbacks serve a MemoryFile, which openTiff binds to a handle that closes
 * itself. The test and the decoder each open the bytes afresh and apply the same planarDeepRgb
 * check, so neither relies on the other having run. The decoder has readPlane fill one buffer
 * plane after plane, then weaves the planes into pixels.
 */
#include "imaging/readers/PlanarDeepTiff.h"

#include "imaging/plain/ReaderErrors.h"
#include "imaging/RasterLimits.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The file in memory as libtiff's client sees it: reads and seeks only.
struct MemoryFile {
    const QByteArray* bytes;
    toff_t at = 0;
};

tmsize_t readBytes(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    const toff_t total = toff_t(file->bytes->size());
    // A read that crosses the end is cut short: 100 bytes asked at 950 of 1000 give 50. libtiff
    // takes a short count as a failed read.
    const tmsize_t count = file->at >= total ? 0 : tmsize_t(std::min<toff_t>(toff_t(size), total - file->at));
    std::memcpy(buffer, file->bytes->constData() + file->at, std::size_t(count));
    file->at += toff_t(count);
    return count;
}

tmsize_t writeNothing(thandle_t, void*, tmsize_t)
{
    return 0;
}

toff_t seekTo(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(handle);
    const toff_t base = whence == SEEK_CUR ? file->at : whence == SEEK_END ? toff_t(file->bytes->size()) : 0;
    file->at = base + offset;
    return file->at;
}

int closeNothing(thandle_t)
{
    return 0;
}

toff_t sizeOf(thandle_t handle)
{
    return toff_t(static_cast<MemoryFile*>(handle)->bytes->size());
}

int mapNothing(thandle_t, void**, toff_t*)
{
    // Zero tells libtiff that there is no mapping, so it goes through readBytes.
    return 0;
}

void unmapNothing(thandle_t, void*, toff_t) {}

// libtiff's complaints are the file's fault: the reader says so in French.
int quiet(TIFF*, void*, const char*, const char*, va_list)
{
    // A non-zero result marks the message as handled, so libtiff does not pass it on to its global
    // handlers.
    return 1;
}

struct TiffClose {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffClose>;

// The handle keeps the address of file, so the MemoryFile and its bytes must outlive it: both
// callers declare file before the handle, which is then destroyed first.
TiffHandle openTiff(MemoryFile& file)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, quiet, nullptr);
    TiffHandle tiff(TIFFClientOpenExt("memory", "rm", &file, readBytes, writeNothing, seekTo, closeNothing, sizeOf,
                                      mapNothing, unmapNothing, options));
    // libtiff has copied the handlers by now, so the options can go whether or not the opening
    // succeeded.
    TIFFOpenOptionsFree(options);
    return tiff;
}

template <typename T>
T tagOr(TIFF* tiff, ttag_t tag, T fallback)
{
    // libtiff writes through an untyped pointer, so T must be the exact type it stores for the
    // tag: 16 bits for the sample tags, 32 for the image and tile sizes.
    T value = fallback;
    return TIFFGetFieldDefaulted(tiff, tag, &value) == 1 ? value : fallback;
}

bool planarDeepRgb(TIFF* tiff)
{
    // A tag that is absent counts with its default, so a file that names no planar configuration
    // is taken as interleaved and fails here.
    return tagOr<std::uint16_t>(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) == PLANARCONFIG_SEPARATE
           && tagOr<std::uint16_t>(tiff, TIFFTAG_BITSPERSAMPLE, 1) == 16
           && tagOr<std::uint16_t>(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT) == SAMPLEFORMAT_UINT
           && tagOr<std::uint16_t>(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK) == PHOTOMETRIC_RGB
           && tagOr<std::uint16_t>(tiff, TIFFTAG_SAMPLESPERPIXEL, 1) >= 3;
}

// What the first extra sample is: associated or straight alpha, or nothing we show.
std::uint16_t alphaKind(TIFF* tiff)
{
    std::uint16_t count = 0;
    std::uint16_t* kinds = nullptr;
    // The array behind kinds belongs to libtiff and lasts no longer than the handle; only its
    // first value is copied out.
    if (tagOr<std::uint16_t>(tiff, TIFFTAG_SAMPLESPERPIXEL, 1) < 4
        || TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds) != 1 || count == 0 || !kinds)
        return EXTRASAMPLE_UNSPECIFIED;
    return kinds[0];
}

// One plane of 16-bit samples, read strip by strip or tile by tile.
void readPlane(TIFF* tiff, int sample, std::uint32_t width, std::uint32_t height, std::uint16_t* plane)
{
    if (TIFFIsTiled(tiff)) {
        const std::uint32_t tileWidth = tagOr<std::uint32_t>(tiff, TIFFTAG_TILEWIDTH, 0);
        const std::uint32_t tileHeight = tagOr<std::uint32_t>(tiff, TIFFTAG_TILELENGTH, 0);
        // The copies below take tileWidth samples as the stride of a tile, so a decoded tile must
        // hold at least that many 2-byte samples for each of its rows.
        if (tileWidth == 0 || tileHeight == 0 || TIFFTileSize64(tiff) < std::uint64_t(tileWidth) * tileHeight * 2)
            throwBadPicture();
        std::vector<std::uint16_t> tile(std::size_t(TIFFTileSize64(tiff) + 1) / 2);
        for (std::uint32_t y = 0; y < height; y += tileHeight)
            for (std::uint32_t x = 0; x < width; x += tileWidth) {
                if (TIFFReadTile(tiff, tile.data(), x, y, 0, std::uint16_t(sample)) < 0)
                    throwBadPicture();
                // Edge tiles are stored whole, and their padding is dropped here: with a width of
                // 100 and tiles of 64, the second column starts at x = 64 and gives 36 samples a
                // row.
                const std::uint32_t rows = std::min(tileHeight, height - y), columns = std::min(tileWidth, width - x);
                for (std::uint32_t r = 0; r < rows; ++r)
                    std::memcpy(plane + std::size_t(y + r) * width + x, tile.data() + std::size_t(r) * tileWidth,
                                std::size_t(columns) * 2);
            }
        return;
    }
    // With separate planes a scanline holds one sample a pixel, so it needs at least 2 bytes for
    // each column copied.
    if (TIFFScanlineSize64(tiff) < std::uint64_t(width) * 2)
        throwBadPicture();
    std::vector<std::uint16_t> line(std::size_t(TIFFScanlineSize64(tiff) + 1) / 2);
    // Rows are asked for in rising order, because libtiff cannot step back freely inside a
    // compressed strip.
    for (std::uint32_t y = 0; y < height; ++y) {
        if (TIFFReadScanline(tiff, line.data(), y, std::uint16_t(sample)) < 0)
            throwBadPicture();
        std::memcpy(plane + std::size_t(y) * width, line.data(), std::size_t(width) * 2);
    }
}

} // namespace

bool isPlanarDeepTiff(const QByteArray& bytes)
{
    // Opening reads the first directory but no pixels. A file that libtiff cannot open gives
    // false, and readTiffFile then leaves it to Qt's plugin.
    MemoryFile file{&bytes};
    const TiffHandle tiff = openTiff(file);
    return tiff && planarDeepRgb(tiff.get());
}

QImage decodePlanarDeepTiff(const QByteArray& bytes)
{
    MemoryFile file{&bytes};
    const TiffHandle tiff = openTiff(file);
    if (!tiff || !planarDeepRgb(tiff.get()))
        throwBadPicture();
    const std::uint32_t width = tagOr<std::uint32_t>(tiff.get(), TIFFTAG_IMAGEWIDTH, 0);
    const std::uint32_t height = tagOr<std::uint32_t>(tiff.get(), TIFFTAG_IMAGELENGTH, 0);
    // The planes and the raster made of them, 16 bytes a pixel in all.
    checkRasterDimensions(width, height, 16);

    const std::uint16_t alpha = alphaKind(tiff.get());
    // An extra sample of another kind is not read at all, and the picture is treated as opaque.
    const bool hasAlpha = alpha == EXTRASAMPLE_ASSOCALPHA || alpha == EXTRASAMPLE_UNASSALPHA;
    const int planes = hasAlpha ? 4 : 3;
    // Plane s starts at pixels * s in the buffer. With alpha the four planes take 8 bytes a pixel
    // and the raster 8 more, the 16 checked above.
    const std::size_t pixels = std::size_t(width) * height;
    std::vector<std::uint16_t> samples(pixels * std::size_t(planes));
    for (int sample = 0; sample < planes; ++sample)
        readPlane(tiff.get(), sample, width, height, samples.data() + pixels * std::size_t(sample));

    const QImage::Format format = !hasAlpha ? QImage::Format_RGBX64
        : alpha == EXTRASAMPLE_ASSOCALPHA   ? QImage::Format_RGBA64_Premultiplied
                                            : QImage::Format_RGBA64;
    QImage image(int(width), int(height), format);
    checkRasterAllocated(image, int(width), int(height));
    for (std::uint32_t y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgba64*>(image.scanLine(int(y)));
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t at = std::size_t(y) * width + x;
            // The same index in each plane gives one pixel. RGBX64 requires its unused alpha to be
            // 0xFFFF.
            out[x] = QRgba64::fromRgba64(samples[at], samples[pixels + at], samples[2 * pixels + at],
                                         hasAlpha ? samples[3 * pixels + at] : 0xFFFF);
        }
    }
    // Straight alpha, unpremultiplied at 16 bits, as every other reader gives it.
    if (format == QImage::Format_RGBA64_Premultiplied) {
        // The conversion allocates a second raster and gives a null image when it cannot, hence
        // another check.
        image = image.convertToFormat(QImage::Format_RGBA64);
        checkRasterAllocated(image, int(width), int(height));
    }
    return image;
}
