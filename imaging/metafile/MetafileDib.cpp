/*
 * Decodes the device-independent bitmaps of metafile records into QImages and reads their
 * dimensions from the header alone. Both decoders end in decodeAsBmpFile, which checks the
 * dimensions, builds a .bmp file in memory and gives it to Qt's reader; for a packed bitmap the
 * place where the colour table ends and the bits begin has to be worked out first. A refused
 * bitmap gives a null image. dibPixels applies the same size check as the decoders, so a caller
 * can learn the cost of a bitmap before decoding it.
 */
#include "imaging/metafile/MetafileDib.h"

#include "imaging/ByteCursor.h"
#include "imaging/ColourTables.h"
#include "imaging/plain/ReaderErrors.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <optional>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
// A bitmap inside a drawing has no business being bigger than this.
constexpr std::uint64_t kMaxDibPixels = std::uint64_t(1) << 26;

// The size of a bitmap from its info header; nothing when malformed or too big.
std::optional<QSize> dibSize(const std::uint8_t* info, std::size_t infoSize)
{
    ByteCursor in(info, infoSize);
    auto headerSize = in.u32le();
    if (!headerSize || *headerSize > infoSize || (*headerSize != 12 && *headerSize < 40))
        return {};
    std::int64_t width = 0, height = 0;
    // The 12-byte header holds unsigned 16-bit dimensions, the longer ones signed 32-bit
    // dimensions. The header is known to fit in infoSize here, so the two unchecked reads at bytes
    // 4 to 7 stay inside it.
    if (*headerSize == 12) {
        width = *in.u16le();
        height = *in.u16le();
    } else {
        auto w = in.i32le(), h = in.i32le();
        if (!w || !h)
            return {};
        width = *w;
        // Widened before the sign changes, because -2147483648 has no positive 32-bit counterpart.
        height = *h < 0 ? -std::int64_t(*h) : *h;
    }
    // The product is taken in 64 bits, so it can't wrap. 8192 by 8192 is exactly the limit and
    // still passes.
    if (width <= 0 || height <= 0 || std::uint64_t(width) * std::uint64_t(height) > kMaxDibPixels)
        return {};
    return QSize(int(width), int(height));
}

// Qt's BMP reader does the decoding: the bitmap gets the file header that a
// .bmp file would carry in front of it. An indexed bitmap comes with a colour
// table that covers every index.
QImage decodeAsBmpFile(const std::uint8_t* info, std::size_t infoSize, const std::uint8_t* bits, std::size_t bitsSize)
{
    if (!dibSize(info, infoSize))
        return {};

    const std::size_t total = kFileHeaderSize + infoSize + bitsSize;
    if (total > std::size_t(INT32_MAX))
        return {};
    QByteArray file(qsizetype(total), '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(file.data());
    auto put32 = [out](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = std::uint8_t(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, std::uint32_t(total));
    // Where the bits start: a 40-byte header with 256 colours of 4 bytes makes infoSize 1064, so
    // they start at 14 + 1064 = 1078.
    put32(10, std::uint32_t(kFileHeaderSize + infoSize));
    std::memcpy(out + kFileHeaderSize, info, infoSize);
    if (bitsSize > 0)
        std::memcpy(out + kFileHeaderSize + infoSize, bits, bitsSize);

    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    QImage image;
    if (!reader.read(&image))
        return {};
    return withCompleteColourTable(std::move(image));
}

} // namespace

QImage decodeMetafileDib(const std::uint8_t* info, std::size_t infoSize, const std::uint8_t* bits, std::size_t bitsSize)
{
    if (!info || infoSize < 12)
        return {};
    // Without bits the size counts as 0, whatever the caller passed, so nothing is copied from the
    // null pointer.
    return decodeAsBmpFile(info, infoSize, bits, bits ? bitsSize : 0);
}

QImage decodePackedDib(const std::uint8_t* dib, std::size_t size)
{
    ByteCursor in(dib, size);
    auto headerSize = in.u32le();
    if (!headerSize || *headerSize > size)
        return {};
    std::size_t colours = 0, entrySize = 4, masks = 0;
    if (*headerSize == 12) {
        in.skip(6);
        auto bitCount = in.u16le();
        if (!bitCount)
            return {};
        entrySize = 3;
        colours = *bitCount <= 8 ? std::size_t(1) << *bitCount : 0;
    } else if (*headerSize >= 40) {
        in.skip(10);
        auto bitCount = in.u16le();
        auto compression = in.u32le();
        in.skip(12);
        auto used = in.u32le();
        if (!bitCount || !compression || !used)
            return {};
        if (*used > 0 && *used <= 256)
            colours = *used;
        else if (*bitCount <= 8)
            colours = std::size_t(1) << *bitCount;
        if (*headerSize == 40 && *compression == 3) // BI_BITFIELDS: three masks after the header
            masks = 12;
        if (*bitCount > 8 && *used > 0 && *used <= 256)
            colours = *used;
    } else {
        return {};
    }
    // For a 40-byte header at 4 bits per pixel with no colour count given, this is 40 + 0 + 16 * 4
    // = 104; what follows byte 104 is taken as the bits.
    const std::size_t infoSize = *headerSize + masks + colours * entrySize;
    if (infoSize > size)
        return {};
    return decodeAsBmpFile(dib, infoSize, dib + infoSize, size - infoSize);
}

std::uint64_t dibPixels(const std::uint8_t* info, std::size_t infoSize)
{
    const std::optional<QSize> size = info ? dibSize(info, infoSize) : std::nullopt;
    return size ? std::uint64_t(size->width()) * std::uint64_t(size->height()) : 0;
}

bool dibBottomUp(const std::uint8_t* info, std::size_t infoSize)
{
    ByteCursor in(info, infoSize);
    auto headerSize = in.u32le();
    // The short header has no signed height, so its rows can't be marked top-down.
    if (!headerSize || *headerSize < 40)
        return true;
    in.skip(4);
    auto height = in.i32le();
    return !height || *height > 0;
}
