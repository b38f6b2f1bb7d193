/*
 * Reads bitmaps whose channels are described by masks. One header parser serves both the test for
 * such a file and the decoder, so the two agree on what is accepted. The decoder turns each mask
 * into a shift and a bit count, checks that all rows lie in the file, then cuts every pixel into
 * fields and widens them to 8 bits.
 */
#include "imaging/RasterLimits.h"
#include "imaging/readers/BitmapBitFields.h"

#include "imaging/ByteCursor.h"
#include "imaging/plain/ReaderErrors.h"

#include <array>
#include <bit>
#include <cstdint>
#include <optional>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;

struct BitFieldHeader {
    std::int64_t width = 0, height = 0;
    bool bottomUp = true;
    int bitsPerPixel = 0;
    std::uint32_t pixelsAt = 0;
    std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha
};

// The header of a Windows bitmap whose pixels are bit fields; none for any
// other bitmap (which Qt's reader reads).
std::optional<BitFieldHeader> readHeader(const QByteArray& bytes)
{
    ByteCursor in(bytes.constData(), std::size_t(bytes.size()));
    // The 54 bytes cover all the reads dereferenced below without a test, the last of which ends
    // at offset 34.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    BitFieldHeader h;
    in.seek(10);
    h.pixelsAt = *in.u32le();
    const std::uint32_t headerSize = *in.u32le();
    if (headerSize < 40)
        return std::nullopt;
    h.width = *in.i32le();
    const std::int32_t height = *in.i32le();
    in.skip(2);
    h.bitsPerPixel = *in.u16le();
    const std::uint32_t compression = *in.u32le();
    const bool sixteen = h.bitsPerPixel == 16, thirtyTwo = h.bitsPerPixel == 32;
    if (!(sixteen && compression == kRgb) && !((sixteen || thirtyTwo) && (compression == kBitFields
                                                                       || compression == kAlphaBitFields)))
        return std::nullopt;
    h.bottomUp = height > 0;
    // A negative height means rows stored top first. It is negated in 64 bits because -2^31 has no
    // positive counterpart in 32.
    h.height = height < 0 ? -std::int64_t(height) : height;

    if (compression == kRgb) {
        h.masks = {0x7C00, 0x03E0, 0x001F, 0};
        return h;
    }
    // The masks close the header when it holds them (52 bytes and more,
    // alpha from 56 on), else follow a 40-byte one.
    const std::size_t fields = compression == kAlphaBitFields || headerSize >= 56 ? 4 : 3;
    // Offset 54 is right in both cases: masks inside a longer header start exactly where those
    // following a 40-byte header do.
    if (!in.seek(kFileHeaderSize + 40))
        return std::nullopt;
    for (std::size_t i = 0; i < fields; ++i) {
        const auto mask = in.u32le();
        if (!mask)
            return std::nullopt;
        h.masks[i] = *mask;
    }
    return h;
}

struct Field {
    int shift = 0;
    int bits = 0;  // 0: the field is absent
};

Field fieldOf(std::uint32_t mask)
{
    if (mask == 0)
        return {};
    const int shift = std::countr_zero(mask);
    const std::uint32_t run = mask >> shift;
    // Adding one to an unbroken run carries past all its bits: 0x1F & 0x20 is 0. A mask with a gap
    // keeps a common bit, as 5 & 6 = 4, and is refused.
    if ((run & (run + 1)) != 0)
        throwBadPicture();
    return {shift, std::popcount(run)};
}

} // namespace

int widenField(std::uint32_t value, int bits)
{
    if (bits >= 8)
        return int(value >> (bits - 8)) & 0xFF;
    int wide = 0;
    // Copies of the value are laid side by side from the top bit down. For 5 bits, 22 gives 22 <<
    // 3 = 176, then 22 >> 2 = 5, together 181. With 0 bits the loop would never end, so callers
    // must leave out absent fields.
    for (int shift = 8 - bits; shift > -bits; shift -= bits)
        wide |= shift >= 0 ? int(value << shift) : int(value >> -shift);
    return wide & 0xFF;
}

bool hasBitFieldPixels(const QByteArray& bytes)
{
    return readHeader(bytes).has_value();
}

QImage decodeBitFieldBitmap(const QByteArray& bytes)
{
    const std::optional<BitFieldHeader> h = readHeader(bytes);
    if (!h)
        throwBadPicture();
    checkRasterDimensions(h->width, h->height, 4);
    const Field red = fieldOf(h->masks[0]), green = fieldOf(h->masks[1]), blue = fieldOf(h->masks[2]);
    const Field alpha = fieldOf(h->masks[3]);

    const int bytesPerPixel = h->bitsPerPixel / 8;
    // Rows are padded to 4 bytes: three 16-bit pixels are 48 bits, which take 8 bytes.
    const std::int64_t rowBytes = (h->width * h->bitsPerPixel + 31) / 32 * 4;
    // Counts the whole rows that fit after the pixel offset, padding included, instead of
    // multiplying row size by height.
    if (h->pixelsAt > std::size_t(bytes.size()) || (std::int64_t(bytes.size()) - h->pixelsAt) / rowBytes < h->height)
        throwBadPicture();

    const int width = int(h->width), height = int(h->height);
    QImage image(width, height, alpha.bits ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    checkRasterAllocated(image, width, height);
    const auto channel = [](std::uint32_t pixel, Field field) {
        // The one is 64 bits wide so that a field of 32 bits can be masked too; shifting a 32-bit
        // one by 32 is undefined.
        return widenField((pixel >> field.shift) & ((std::uint64_t(1) << field.bits) - 1), field.bits);
    };
    for (int row = 0; row < height; ++row) {
        const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.constData()) + h->pixelsAt + row * rowBytes;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(h->bottomUp ? height - 1 - row : row));
        for (int x = 0; x < width; ++x, in += bytesPerPixel) {
            std::uint32_t pixel = std::uint32_t(in[0]) | std::uint32_t(in[1]) << 8;
            if (bytesPerPixel == 4)
                pixel |= std::uint32_t(in[2]) << 16 | std::uint32_t(in[3]) << 24;
            // A missing colour field counts as 0, a missing alpha field as opaque.
            out[x] = qRgba(red.bits ? channel(pixel, red) : 0, green.bits ? channel(pixel, green) : 0,
                           blue.bits ? channel(pixel, blue) : 0, alpha.bits ? channel(pixel, alpha) : 255);
        }
    }
    return image;
}
