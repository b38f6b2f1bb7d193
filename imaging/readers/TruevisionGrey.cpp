/*
 * Decodes Truevision pictures of 16-bit grey. Both public functions go through readHeader, and the
 * decoder repeats the format test itself. It first gathers the pixels in file order, unpacking
 * run-length packets if needed, then places them according to the descriptor's direction bits.
 */
#include "imaging/readers/TruevisionGrey.h"

#include "imaging/ByteCursor.h"
#include "imaging/plain/ReaderErrors.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr std::size_t kTruevisionHeaderSize = 18;

struct Header {
    int idLength, colourMapType, imageType, mapLength, mapDepth, width, height, pixelDepth, descriptor;
};

std::optional<Header> readHeader(const QByteArray& bytes)
{
    ByteCursor in(bytes.constData(), std::size_t(bytes.size()));
    // This one test covers the 18 bytes read below, so each value can be taken without a check.
    if (in.size() < kTruevisionHeaderSize)
        return std::nullopt;
    Header h;
    h.idLength = *in.u8();
    h.colourMapType = *in.u8();
    h.imageType = *in.u8();
    in.skip(2);
    h.mapLength = *in.u16le();
    h.mapDepth = *in.u8();
    in.skip(4); // origin
    h.width = *in.u16le();
    h.height = *in.u16le();
    h.pixelDepth = *in.u8();
    h.descriptor = *in.u8();
    return h;
}

} // namespace

bool isSixteenBitGreyTruevision(const QByteArray& bytes)
{
    const auto h = readHeader(bytes);
    return h && (h->imageType == 3 || h->imageType == 11) && h->pixelDepth == 16;
}

QImage decodeSixteenBitGreyTruevision(const QByteArray& bytes)
{
    const auto h = readHeader(bytes);
    if (!h || !isSixteenBitGreyTruevision(bytes) || h->colourMapType > 1)
        throwBadPicture();
    checkRasterDimensions(h->width, h->height, 4);

    ByteCursor in(bytes.constData(), std::size_t(bytes.size()));
    // The colour map is only stepped over. Its entries take whole bytes: 256 entries of 15 bits
    // make 512 bytes.
    const std::size_t mapBytes = h->colourMapType == 1 ? std::size_t(h->mapLength) * ((h->mapDepth + 7) / 8) : 0;
    if (!in.seek(kTruevisionHeaderSize) || !in.skip(std::size_t(h->idLength)) || !in.skip(mapBytes))
        throwBadPicture();

    // Pixels in file order, two bytes each; run-length packets may run over rows.
    const std::size_t count = std::size_t(h->width) * std::size_t(h->height);
    std::vector<std::uint8_t> pixels;
    if (h->imageType == 3) {
        // Dividing what remains, instead of doubling the count, keeps the comparison free of
        // overflow.
        if (in.remaining() / 2 < count)
            throwBadPicture();
        pixels.assign(in.here(), in.here() + 2 * count);
    } else {
        while (pixels.size() < 2 * count) {
            auto packet = in.u8();
            if (!packet)
                throwBadPicture();
            // The low seven bits hold the length less one: 0x83 repeats one pixel 4 times, 0x03 is
            // followed by 4 pixels. The length is cut to the pixels still wanted, so the buffer
            // ends at exactly 2 * count bytes.
            const std::size_t n = std::min<std::size_t>((*packet & 0x7F) + 1, count - pixels.size() / 2);
            if (*packet & 0x80) {
                if (in.remaining() < 2)
                    throwBadPicture();
                for (std::size_t i = 0; i < n; ++i)
                    pixels.insert(pixels.end(), in.here(), in.here() + 2);
                in.skip(2);
            } else {
                if (in.remaining() / 2 < n)
                    throwBadPicture();
                pixels.insert(pixels.end(), in.here(), in.here() + 2 * n);
                in.skip(2 * n);
            }
        }
    }

    const bool alpha = (h->descriptor & 0x0F) == 8;
    const bool topFirst = h->descriptor & 0x20;
    const bool rightFirst = h->descriptor & 0x10;
    QImage image(h->width, h->height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    checkRasterAllocated(image, h->width, h->height);
    for (int row = 0; row < h->height; ++row) {
        // Without bit 0x20 the file starts at the bottom: in a picture 10 high, file row 0 goes to
        // y = 9.
        const int y = topFirst ? row : h->height - 1 - row;
        const std::uint8_t* src = pixels.data() + std::size_t(row) * h->width * 2;
        std::uint8_t* out = image.scanLine(y);
        for (int column = 0; column < h->width; ++column, src += 2) {
            const int x = rightFirst ? h->width - 1 - column : column;
            // The second byte is dropped when the descriptor does not declare 8 alpha bits.
            if (alpha)
                reinterpret_cast<QRgb*>(out)[x] = qRgba(src[0], src[0], src[0], src[1]);
            else
                out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = src[0];
        }
    }
    return image;
}
