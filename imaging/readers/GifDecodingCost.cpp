#include "imaging/readers/GifDecodingCost.h"

#include "imaging/readers/GifImageData.h"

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

// The pixels that LZW codes stand for, counted from the lengths of the table
// entries as a decoder builds them; stops as soon as the count passes limit.
std::int64_t pixelsOf(const ImageData& image, std::int64_t limit)
{
    std::array<std::int64_t, 4096> length{};
    for (int i = 0; i < (1 << image.minimumCodeSize); ++i)
        length[std::size_t(i)] = 1;
    std::int64_t pixels = 0;
    walkLzwCodes(image.codes, image.minimumCodeSize, [&](int code, int previous, int next) {
        if (previous < 0) {
            pixels += 1;
        } else {
            const std::int64_t entry = length[std::size_t(previous)] + 1;
            pixels += code == next ? entry : length[std::size_t(code)];
            if (next < 4096)
                length[std::size_t(next)] = entry;
        }
        return pixels <= limit;
    });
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
            if (!in.u8() || !joinSubBlocks(in, nullptr))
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
        joinSubBlocks(in, &image.codes);

        const std::int64_t screen = std::int64_t(*screenWidth) * *screenHeight;
        const std::int64_t frame = std::int64_t(*width) * *height;
        if (frame > 2 * screen + kSlackPixels)
            return false;
        return pixelsOf(image, frame + kSlackPixels) <= frame + kSlackPixels;
    }
}
