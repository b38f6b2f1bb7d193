#include "imaging/ExifOrientation.h"

#include <QTransform>

#include <cstring>

namespace {

// Reads TIFF integers in the byte order the Exif header names.
struct TiffReader {
    const std::uint8_t* data;
    std::size_t size;
    bool bigEndian;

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
            const std::uint32_t value = type == 3 || type == 8 ? r.u16(entry + 8)
                                      : type == 4 || type == 9 ? r.u32(entry + 8) : 0;
            return value >= 1 && value <= 8 ? int(value) : 1;
        }
    }
    return 1;
}

QImage turnUpright(const QImage& image, int orientation)
{
    // Mirror first (2, 4, 5, 7), then turn clockwise (3: 180, 6 and 7: 90, 5 and 8: 270).
    const bool mirrorHorizontally = orientation == 2 || orientation == 5 || orientation == 7;
    const bool mirrorVertically = orientation == 4;
    int turn = 0;
    switch (orientation) {
    case 3: turn = 180; break;
    case 6: case 7: turn = 90; break;
    case 5: case 8: turn = 270; break;
    default: break;
    }
    if (!mirrorHorizontally && !mirrorVertically && turn == 0)
        return image;
    QImage result = mirrorHorizontally || mirrorVertically ? image.mirrored(mirrorHorizontally, mirrorVertically) : image;
    if (turn != 0)
        result = result.transformed(QTransform().rotate(turn));
    return result;
}
