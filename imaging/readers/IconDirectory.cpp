/*
 * Picks the entry of an icon or cursor directory whose picture has the most pixels, then the
 * deepest colours. bestIconImage walks the 16-byte entries, follows each offset and tries the data
 * there as PNG, then as a bitmap header; the directory's own fields serve when neither reads. The
 * result is an index into the directory.
 */
#include "imaging/readers/IconDirectory.h"

#include "imaging/ByteCursor.h"

#include <cstdint>
#include <cstring>

namespace {

// Sides beyond this are corrupt headers, not icons.
constexpr std::uint32_t kMaxSide = std::uint32_t(1) << 24;

struct IconImage {
    std::int64_t pixels = 0;
    int depth = 0;
};

// A PNG image: IHDR gives the size, the bit depth and the colour type.
bool readPngHeader(ByteCursor in, IconImage& image)
{
    static const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n'};
    // 26 bytes reach through the colour type: 16 to skip, two 4-byte sides, then two single bytes.
    if (in.remaining() < 26 || std::memcmp(in.here(), kSignature, 8) != 0)
        return false;
    in.skip(16);
    auto width = in.u32be(), height = in.u32be();
    auto bits = in.u8(), type = in.u8();
    if (*width == 0 || *height == 0 || *width > kMaxSide || *height > kMaxSide)
        return false;
    // Samples per pixel: 8-bit RGBA (type 6) gives a depth of 8 * 4 = 32; grey and palette images
    // count one.
    const int channels = *type == 2 ? 3 : *type == 4 ? 2 : *type == 6 ? 4 : 1;
    image.pixels = std::int64_t(*width) * *height;
    image.depth = *bits * channels;
    return true;
}

// A device-independent bitmap: its height counts the mask too.
bool readBitmapHeader(ByteCursor in, IconImage& image)
{
    auto size = in.u32le();
    auto width = in.i32le(), height = in.i32le();
    auto planes = in.u16le(), bits = in.u16le();
    if (!size || *size < 40 || !width || !height || !planes || !bits || *width <= 0 || *height <= 0
        || std::uint32_t(*width) > kMaxSide || std::uint32_t(*height) > kMaxSide)
        return false;
    // A width of 32 with a stated height of 64 counts 32 * 32 = 1024 pixels.
    image.pixels = std::int64_t(*width) * (*height / 2);
    image.depth = *bits;
    return true;
}

} // namespace

int bestIconImage(const QByteArray& bytes)
{
    ByteCursor in(bytes.constData(), std::size_t(bytes.size()));
    auto reserved = in.u16le(), type = in.u16le(), count = in.u16le();
    if (!reserved || !type || !count || *reserved != 0 || (*type != 1 && *type != 2))
        return 0;

    int best = 0;
    IconImage bestImage;
    for (int i = 0; i < *count; ++i) {
        // Entries follow the 6-byte header, so entry 2 starts at 6 + 2 * 16 = 38; a directory cut
        // short keeps the best entry found so far.
        if (!in.seek(6 + std::size_t(i) * 16) || in.remaining() < 16)
            break;
        auto width = in.u8(), height = in.u8(), colours = in.u8();
        in.skip(1);
        auto planes = in.u16le(), bits = in.u16le();
        auto length = in.u32le(), offset = in.u32le();
        (void)planes;
        (void)length;

        IconImage image;
        ByteCursor data(bytes.constData(), std::size_t(bytes.size()));
        // Both readers take the cursor by value, so a failed PNG try leaves it at the image's
        // start for the bitmap try.
        const bool own = data.seek(*offset) && (readPngHeader(data, image) || readBitmapHeader(data, image));
        if (!own) {
            // 0 stands for 256 pixels; a depth of 0 is told by the colour count.
            image.pixels = std::int64_t(*width ? *width : 256) * (*height ? *height : 256);
            image.depth = *bits ? *bits : *colours == 0 ? 8 : *colours <= 2 ? 1 : *colours <= 16 ? 4 : 8;
        }
        if (i == 0 || image.pixels > bestImage.pixels
            || (image.pixels == bestImage.pixels && image.depth > bestImage.depth)) {
            best = i;
            bestImage = image;
        }
    }
    return best;
}
