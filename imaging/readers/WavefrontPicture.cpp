/*
 * Decodes Wavefront pictures of 8-bit grey or RGB, with or without a matte channel. readLayout
 * checks the header, then a table gives the file offset of each row. For each row decodeChannel
 * unpacks the channels one after another into planes, which are then interleaved into the raster.
 */
#include "imaging/readers/WavefrontPicture.h"

#include "imaging/ByteCursor.h"
#include "imaging/plain/ReaderErrors.h"

#include <vector>

namespace {

constexpr std::size_t kWavefrontHeaderSize = 740;
constexpr std::size_t kChannelBitsOffset = 658;

struct RlaLayout {
    int width = 0;
    int height = 0;
    int colourChannels = 0;
    int matteChannels = 0;
};

RlaLayout readLayout(ByteCursor& in)
{
    in.seek(8); // the window; the picture is the active area
    // The fields are read first and tested together below, before any is used.
    auto left = in.i16be(), right = in.i16be(), bottom = in.i16be(), top = in.i16be();
    in.skip(4); // frame, storage type
    auto channels = in.i16be(), mattes = in.i16be();
    in.seek(kChannelBitsOffset);
    auto channelBits = in.i16be();
    in.skip(2); // matte type
    auto matteBits = in.i16be();
    if (!left || !right || !bottom || !top || !channels || !mattes || !channelBits || !matteBits)
        throwBadPicture();
    if (*channels != 1 && *channels != 3)
        throwBadPicture();
    // The matte's depth matters only when there is a matte channel.
    if (*mattes < 0 || *mattes > 1 || *channelBits != 8 || (*mattes == 1 && *matteBits != 8))
        throwBadPicture();

    RlaLayout layout;
    // Both edges belong to the picture: left 0 and right 639 make 640 columns.
    layout.width = int(*right) - int(*left) + 1;
    layout.height = int(*top) - int(*bottom) + 1;
    layout.colourChannels = *channels;
    layout.matteChannels = *mattes;
    checkRasterDimensions(layout.width, layout.height, 4);
    return layout;
}

// Decodes one channel of one scanline: a signed count n >= 0 repeats the next
// byte n + 1 times, n < 0 is followed by -n literal bytes. The run must lie in
// the file; decoding stops at the width, so a row costs no more than its pixels.
void decodeChannel(ByteCursor& in, std::uint8_t* samples, int width)
{
    auto length = in.u16be();
    if (!length || *length > in.remaining())
        throwBadPicture();
    ByteCursor run(in.here(), *length);
    // The outer cursor passes the whole run before it is decoded, so the next channel starts at
    // its own length even when decoding stops early.
    in.skip(*length);

    int x = 0;
    while (run.remaining() > 0 && x < width) {
        // The byte 0x02 repeats the next one 3 times; 0xFD is -3 and is followed by 3 literal
        // bytes.
        const auto count = static_cast<std::int8_t>(*run.u8());
        if (count >= 0) {
            auto value = run.u8();
            if (!value)
                throwBadPicture();
            for (int i = 0; i <= count && x < width; ++i)
                samples[x++] = *value;
        } else {
            if (std::size_t(-count) > run.remaining())
                throwBadPicture();
            for (int i = 0; i < -count && x < width; ++i)
                samples[x++] = *run.u8();
        }
    }
}

} // namespace

QImage decodeWavefrontPicture(const QByteArray& bytes)
{
    ByteCursor in(bytes.constData(), std::size_t(bytes.size()));
    if (in.size() < kWavefrontHeaderSize)
        throwBadPicture();
    const RlaLayout layout = readLayout(in);

    in.seek(kWavefrontHeaderSize);
    // The table takes 4 bytes a row; checking it whole first lets each offset be read without a
    // test.
    if (std::size_t(layout.height) * 4 > in.remaining())
        throwBadPicture();
    std::vector<std::uint32_t> offsets(std::size_t(layout.height));
    for (auto& offset : offsets)
        offset = *in.u32be();

    const bool matte = layout.matteChannels > 0;
    QImage image(layout.width, layout.height, matte ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    checkRasterAllocated(image, layout.width, layout.height);

    const int channelCount = layout.colourChannels + layout.matteChannels;
    std::vector<std::uint8_t> planes(std::size_t(layout.width) * channelCount);
    for (int k = 0; k < layout.height; ++k) {
        // Offsets count from the start of the file, so rows may be stored in any order.
        if (!in.seek(offsets[std::size_t(k)]))
            throwBadPicture();
        // The buffer serves every row. A run may end before the width, and the rest of the row
        // must then be zero, not the previous row's samples.
        std::fill(planes.begin(), planes.end(), 0);
        for (int c = 0; c < channelCount; ++c)
            decodeChannel(in, planes.data() + std::size_t(c) * layout.width, layout.width);

        // The table runs from the bottom row up.
        std::uint8_t* row = image.scanLine(layout.height - 1 - k);
        const std::uint8_t* r = planes.data();
        // A grey picture has one colour plane, which serves as red, green and blue.
        const std::uint8_t* g = layout.colourChannels == 3 ? r + layout.width : r;
        const std::uint8_t* b = layout.colourChannels == 3 ? g + layout.width : r;
        if (matte) {
            // The matte plane follows the colour planes: it is the second for grey, the fourth for
            // RGB.
            const std::uint8_t* a = planes.data() + std::size_t(layout.colourChannels) * layout.width;
            auto* out = reinterpret_cast<QRgb*>(row);
            for (int x = 0; x < layout.width; ++x)
                out[x] = qRgba(r[x], g[x], b[x], a[x]);
        } else {
            for (int x = 0; x < layout.width; ++x) {
                row[3 * x] = r[x];
                row[3 * x + 1] = g[x];
                row[3 * x + 2] = b[x];
            }
        }
    }
    return image;
}
