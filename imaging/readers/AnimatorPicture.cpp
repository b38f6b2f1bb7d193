/*
 * Reads the header fields in file order and checks them, then checks that the file holds the
 * palette and one byte for each pixel. The loops after that rely on those checks and go through
 * plain pointers. The palette is widened once, before the pixels, so that each pixel costs only a
 * lookup.
 */
#include "imaging/RasterLimits.h"
#include "imaging/readers/AnimatorPicture.h"

#include "imaging/ByteCursor.h"
#include "imaging/plain/ReaderErrors.h"

namespace {

constexpr std::uint16_t kMagic = 0x9119;
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kPaletteSize = 256 * 3;

// Palette levels run from 0 to 63; spread them over 0..255.
std::uint8_t level(std::uint8_t v)
{
    v = v > 63 ? 63 : v;
    // The top two of the six bits are repeated at the low end, so 63 gives 252 | 3 = 255, 32 gives
    // 128 | 2 = 130 and 0 stays 0.
    return std::uint8_t((v << 2) | (v >> 4));
}

} // namespace

QImage decodeAnimatorPicture(const QByteArray& bytes)
{
    ByteCursor in(bytes.constData(), std::size_t(bytes.size()));
    auto magic = in.u16le();
    auto width = in.u16le();
    auto height = in.u16le();
    in.skip(4); // position on screen
    auto depth = in.u8();
    auto compression = in.u8();
    if (!magic || !width || !height || !depth || !compression || *magic != kMagic)
        throwBadPicture();
    if (*depth != 8 || *compression != 0)
        throwBadPicture();
    checkRasterDimensions(*width, *height, 3);

    // Multiplied as size_t because 65535 * 65535 does not fit in an int.
    const std::size_t pixels = std::size_t(*width) * *height;
    if (std::size_t(bytes.size()) < kHeaderSize + kPaletteSize + pixels)
        throwBadPicture();

    const auto* palette = reinterpret_cast<const std::uint8_t*>(bytes.constData()) + kHeaderSize;
    const auto* indices = palette + kPaletteSize;
    std::uint8_t rgb[256][3];
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            rgb[i][c] = level(palette[i * 3 + c]);

    QImage image(*width, *height, QImage::Format_RGB888);
    checkRasterAllocated(image, *width, *height);
    for (int y = 0; y < image.height(); ++y) {
        std::uint8_t* row = image.scanLine(y);
        // Rows in the file follow each other without padding, while QImage pads its scan lines, so
        // the two are addressed separately.
        const std::uint8_t* src = indices + std::size_t(y) * *width;
        for (int x = 0; x < image.width(); ++x) {
            const std::uint8_t* c = rgb[src[x]];
            row[3 * x] = c[0];
            row[3 * x + 1] = c[1];
            row[3 * x + 2] = c[2];
        }
    }
    return image;
}
