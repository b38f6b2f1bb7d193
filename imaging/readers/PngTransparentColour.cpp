/*
 * Walks the chunks of a PNG to find the transparent colour of a 16-bit grey or RGB picture, and
 * cuts that chunk out of a copy of the file. The caller decodes the copy, then passes the raster
 * to withTransparentColour, which clears the alpha of the matching pixels.
 */
#include "imaging/readers/PngTransparentColour.h"

#include "imaging/ByteCursor.h"
#include "imaging/RasterLimits.h"

#include <cstring>

namespace {

constexpr std::size_t kSignatureSize = 8;

} // namespace

std::optional<PngTransparentColour> sixteenBitTransparentColour(const QByteArray& file)
{
    ByteCursor in(file.constData(), std::size_t(file.size()));
    // The signature is stepped over, not compared.
    if (!in.seek(kSignatureSize))
        return std::nullopt;
    int colourType = -1;
    // Chunks up to the image data: length, type, data, CRC.
    for (;;) {
        const std::size_t chunkAt = in.position();
        const auto length = in.u32be();
        // The chunk's data and its 4-byte CRC must lie in the file. Testing for 4 bytes first
        // keeps the subtraction from wrapping below zero.
        if (!length || in.remaining() < 4 || in.remaining() - 4 < std::size_t(*length) + 4)
            return std::nullopt;
        char type[4];
        std::memcpy(type, in.here(), 4);
        in.skip(4);
        const std::uint8_t* data = in.here();
        if (std::memcmp(type, "IHDR", 4) == 0 && *length >= 13) {
            // Byte 8 of IHDR is the bit depth and byte 9 the colour type.
            if (data[8] != 16 || (data[9] != 0 && data[9] != 2))
                return std::nullopt;
            colourType = data[9];
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            const std::size_t needed = colourType == 2 ? 6 : 2;
            // A tRNS chunk met before IHDR leaves colourType at -1 and is refused.
            if (colourType < 0 || *length < needed)
                return std::nullopt;
            const auto sample = [data](int i) { return std::uint16_t(data[2 * i] << 8 | data[2 * i + 1]); };
            PngTransparentColour colour;
            colour.red = sample(0);
            colour.green = colourType == 2 ? sample(1) : colour.red;
            colour.blue = colourType == 2 ? sample(2) : colour.red;
            // With tRNS right after IHDR, chunkAt is 33 and the data starts at 41; 6 bytes of data
            // and the CRC end at 51, so 18 bytes go. Each CRC covers its own chunk only, so the
            // others stay valid.
            const std::size_t chunkEnd = in.position() + *length + 4;
            colour.withoutChunk = file.left(qsizetype(chunkAt)) + file.mid(qsizetype(chunkEnd));
            return colour;
        } else if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) {
            // tRNS must come before the image data, so the search ends here.
            return std::nullopt;
        }
        in.skip(std::size_t(*length) + 4);
    }
}

QImage withTransparentColour(const QImage& deep, const PngTransparentColour& colour)
{
    QImage image = deep.convertToFormat(QImage::Format_RGBA64);
    checkRasterAllocated(image, deep.width(), deep.height());
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgba64*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x].red() == colour.red && row[x].green() == colour.green && row[x].blue() == colour.blue)
                row[x].setAlpha(0);
    }
    return image;
}
