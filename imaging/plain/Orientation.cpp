/*
 * Reads the Exif orientation from a TIFF directory and applies it to rows of pixels. The Exif
 * entry point strips its six-byte prefix and hands the rest to the TIFF one, which gives 1 for
 * malformed data, so a damaged tag leaves the picture as stored. The turning works on output rows,
 * each a straight walk through the input, forwards, backwards, up or down.
 */
#include "imaging/plain/Orientation.h"

#include <cstring>

namespace {

// Reads TIFF integers in the byte order the Exif header names.
struct TiffReader {
    const std::uint8_t* data;
    std::size_t size;
    bool bigEndian;

    // Compares by subtraction because at + n could wrap. The readers below check nothing
    // themselves, so a range must pass here, or be known to fit, before it is read.
    bool has(std::size_t at, std::size_t n) const { return at <= size && n <= size - at; }
    unsigned u16(std::size_t at) const
    {
        return bigEndian ? (data[at] << 8) | data[at + 1] : data[at] | (data[at + 1] << 8);
    }
    std::uint32_t u32(std::size_t at) const
    {
        return bigEndian ? (std::uint32_t(u16(at)) << 16) | u16(at + 2)
                         : u16(at) | (std::uint32_t(u16(at + 2)) << 16);
    }
};

} // namespace

int exifOrientation(const std::uint8_t* data, std::size_t size)
{
    static const std::uint8_t kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
    // Six bytes of prefix and the eight of a TIFF header.
    if (size < 14 || std::memcmp(data, kExif, 6) != 0)
        return 1;
    return tiffOrientation(data + 6, size - 6);
}

int tiffOrientation(const std::uint8_t* tiff, std::size_t size)
{
    if (size < 8)
        return 1;
    TiffReader r{tiff, size, tiff[0] == 'M'};
    if (!((tiff[0] == 'I' && tiff[1] == 'I') || (tiff[0] == 'M' && tiff[1] == 'M')) || r.u16(2) != 42)
        return 1;

    // The first image directory: a count, then 12-byte entries.
    const std::uint32_t ifd = r.u32(4);
    if (!r.has(ifd, 2))
        return 1;
    const unsigned count = r.u16(ifd);
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t entry = ifd + 2 + std::size_t(i) * 12;
        if (!r.has(entry, 12))
            return 1;
        if (r.u16(entry) == 0x0112) {
            // SHORT as the standard says; LONG, SSHORT and SLONG as some writers store it.
            const unsigned type = r.u16(entry + 2);
            // A SHORT sits in the first two bytes of the four-byte value field: a big-endian 6 is
            // 00 06 00 00, which read as a LONG would be 393216.
            const std::uint32_t value = type == 3 || type == 8 ? r.u16(entry + 8)
                                      : type == 4 || type == 9 ? r.u32(entry + 8) : 0;
            return value >= 1 && value <= 8 ? int(value) : 1;
        }
    }
    return 1;
}

bool turnsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

void turnRowsUpright(const unsigned char* in, std::ptrdiff_t inStride, int width, int height, int bytesPerPixel,
                     int orientation, unsigned char* out, std::ptrdiff_t outStride)
{
    const bool sideways = turnsSides(orientation);
    const int outWidth = sideways ? height : width;
    const int outHeight = sideways ? width : height;
    const std::ptrdiff_t pixel = bytesPerPixel;
    for (int y = 0; y < outHeight; ++y) {
        // Output row y walks the input from (x, row) by (dx, dy) a pixel.
        int x = 0, row = y, dx = 1, dy = 0;
        // For orientation 6, a 3 x 2 input gives rows of two pixels, and output row 0 reads (0, 1)
        // then (0, 0), the left column from the bottom up.
        switch (orientation) {
        case 2: x = width - 1, dx = -1; break;
        case 3: x = width - 1, row = height - 1 - y, dx = -1; break;
        case 4: row = height - 1 - y; break;
        case 5: x = y, row = 0, dx = 0, dy = 1; break;
        case 6: x = y, row = height - 1, dx = 0, dy = -1; break;
        case 7: x = width - 1 - y, row = height - 1, dx = 0, dy = -1; break;
        case 8: x = width - 1 - y, row = 0, dx = 0, dy = 1; break;
        default: break;
        }
        const unsigned char* from = in + std::ptrdiff_t(row) * inStride + std::ptrdiff_t(x) * pixel;
        const std::ptrdiff_t step = std::ptrdiff_t(dy) * inStride + std::ptrdiff_t(dx) * pixel;
        unsigned char* to = out + std::ptrdiff_t(y) * outStride;
        // Pixels that follow each other in the input are copied as a block. The two buffers must
        // not overlap.
        if (step == pixel) {
            std::memcpy(to, from, std::size_t(outWidth) * std::size_t(pixel));
            continue;
        }
        for (int i = 0; i < outWidth; ++i, from += step, to += pixel)
            for (int c = 0; c < bytesPerPixel; ++c)
                to[c] = from[c];
    }
}
