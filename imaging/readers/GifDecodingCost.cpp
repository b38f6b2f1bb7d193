#include "imaging/readers/GifDecodingCost.h"

#include "imaging/ByteCursor.h"

#include <array>
#include <cstdint>

namespace {

// Pixels beyond a frame's own that its data may hold, and beyond twice the
// screen's that a frame may cover.
constexpr std::int64_t kSlackPixels = std::int64_t(1) << 20;

// The data of an image: the sub-blocks after the minimum code size, joined.
struct ImageData {
    int minimumCodeSize = 0;
    QByteArray codes;
};

bool skipSubBlocks(ByteCursor& in, QByteArray* joined = nullptr)
{
    for (;;) {
        auto size = in.u8();
        if (!size)
            return false;
        if (*size == 0)
            return true;
        if (in.remaining() < *size)
            return false;
        if (joined)
            joined->append(reinterpret_cast<const char*>(in.here()), *size);
        in.skip(*size);
    }
}

// The pixels that LZW codes stand for, counted from the lengths of the table
// entries as a decoder builds them; stops as soon as the count passes limit.
std::int64_t pixelsOf(const ImageData& image, std::int64_t limit)
{
    const int minimum = image.minimumCodeSize;
    const int clear = 1 << minimum;
    const int end = clear + 1;
    std::array<std::int64_t, 4096> length{};
    for (int i = 0; i < clear; ++i)
        length[std::size_t(i)] = 1;

    const auto* data = reinterpret_cast<const std::uint8_t*>(image.codes.constData());
    const std::int64_t bits = std::int64_t(image.codes.size()) * 8;
    std::int64_t at = 0, pixels = 0;
    int width = minimum + 1, next = clear + 2, previous = -1;
    while (at + width <= bits && pixels <= limit) {
        int code = 0;
        for (int i = 0; i < width; ++i, ++at)
            code |= ((data[at >> 3] >> (at & 7)) & 1) << i;
        if (code == clear) {
            width = minimum + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end)
            break;
        if (previous < 0) {
            if (code >= clear)
                break;
            pixels += 1;
            previous = code;
            continue;
        }
        if (code > next || (code == next && next >= 4096))
            break;
        const std::int64_t entry = length[std::size_t(previous)] + 1;
        const std::int64_t produced = code == next ? entry : length[std::size_t(code)];
        if (next < 4096) {
            length[std::size_t(next)] = entry;
            ++next;
            if (next == (1 << width) && width < 12)
                ++width;
        }
        pixels += produced;
        previous = code;
    }
    return pixels;
}

} // namespace

bool gifDecodingCostFitsPicture(const QByteArray& bytes)
{
    ByteCursor in(bytes.constData(), std::size_t(bytes.size()));
    if (!in.skip(6)) // signature and version
        return true;
    auto screenWidth = in.u16le(), screenHeight = in.u16le();
    auto flags = in.u8();
    if (!screenWidth || !screenHeight || !flags || !in.skip(2))
        return true;
    if ((*flags & 0x80) && !in.skip(3u << ((*flags & 7) + 1)))
        return true;

    for (;;) {
        auto introducer = in.u8();
        if (!introducer || *introducer == 0x3B)
            return true;
        if (*introducer == 0x21) {
            if (!in.u8() || !skipSubBlocks(in))
                return true;
            continue;
        }
        if (*introducer != 0x2C)
            return true;
        if (!in.skip(4)) // position
            return true;
        auto width = in.u16le(), height = in.u16le();
        auto imageFlags = in.u8();
        if (!width || !height || !imageFlags)
            return true;
        if ((*imageFlags & 0x80) && !in.skip(3u << ((*imageFlags & 7) + 1)))
            return true;
        ImageData image;
        auto minimum = in.u8();
        if (!minimum || *minimum < 1 || *minimum > 11)
            return true;
        image.minimumCodeSize = *minimum;
        skipSubBlocks(in, &image.codes);

        const std::int64_t screen = std::int64_t(*screenWidth) * *screenHeight;
        const std::int64_t frame = std::int64_t(*width) * *height;
        if (frame > 2 * screen + kSlackPixels)
            return false;
        return pixelsOf(image, frame + kSlackPixels) <= frame + kSlackPixels;
    }
}
