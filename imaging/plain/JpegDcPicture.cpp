/*
 * Makes a picture an eighth the size of a sequential Huffman-coded JPEG, one pixel for each 8 by 8
 * block, from the DC coefficients alone and without any inverse transform. parse fills a Frame
 * with the tables and the unstuffed scan, which is only read from then on. Threads then decode
 * shares of the bits from guessed starting points, and stitch joins their results along the true
 * MCU boundaries. Last, the DC differences are summed into planes and converted to RGB. Input that
 * parse does not handle, or a damaged scan, gives a default PlainRaster.
 */
#include "imaging/plain/JpegDcPicture.h"

#include "imaging/plain/RasterLimit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Codes up to this length are found with one table access; longer ones are searched length by
// length.
constexpr int kLookBits = 9;

// A canonical Huffman code in two forms: direct tables for short codes, and ranges of codes for
// each length from 1 to 16. The range arrays are indexed by the length itself, so entry 0 stays
// unused.
struct HuffmanTable {
    bool defined = false;
    // Indexed by the next 9 bits. A 3-bit code 101 fills the 64 entries from 320 to 383, all those
    // that begin with it. A length of 0 marks bits that no short code begins.
    std::array<std::uint8_t, 1 << kLookBits> lookLength{};
    std::array<std::uint8_t, 1 << kLookBits> lookSymbol{};
    // The last code of each length, or -1 when the length has none, so that no code compares as a
    // match there.
    std::array<std::int32_t, 18> maxCode{};
    std::array<std::int32_t, 17> minCode{};
    std::array<std::int32_t, 17> valueIndex{};
    std::array<std::uint8_t, 256> values{};
};

// Builds the table from the DHT counts and values; false for counts that
// overflow the code space.
bool buildTable(HuffmanTable& table, const std::uint8_t* counts, const std::uint8_t* values, int valueCount)
{
    table = HuffmanTable();
    std::memcpy(table.values.data(), values, std::size_t(valueCount));
    std::int32_t code = 0;
    int index = 0;
    for (int length = 1; length <= 16; ++length) {
        const int count = counts[length - 1];
        // The first code of a length and the place of its value. Codes of one length are
        // consecutive, so the value of a code is at valueIndex + code - minCode.
        table.valueIndex[length] = index;
        table.minCode[length] = code;
        for (int i = 0; i < count; ++i, ++code, ++index)
            if (length <= kLookBits) {
                const int shift = kLookBits - length;
                for (int fill = 0; fill < (1 << shift); ++fill) {
                    table.lookLength[std::size_t((code << shift) | fill)] = std::uint8_t(length);
                    table.lookSymbol[std::size_t((code << shift) | fill)] = values[index];
                }
            }
        table.maxCode[length] = count ? code - 1 : -1;
        if (code > (1 << length))
            return false;
        // The next length continues from the following code with a zero bit appended, which is the
        // rule for canonical codes.
        code <<= 1;
    }
    table.maxCode[17] = 0x7fffffff;
    table.defined = true;
    return true;
}

// The sampling factors and the quantisation slot come from the frame header, the two Huffman slots
// from the scan header.
struct Component {
    int id = 0;
    int h = 1;
    int v = 1;
    int quantTable = 0;
    int dcTable = 0;
    int acTable = 0;
};

// Filled by parse before any thread starts and constant afterwards, which is why the threads share
// it without a lock.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<Component> components;
    // Only the first entry of each quantisation table, the one for the DC coefficient; the AC
    // values are skipped, never scaled.
    std::array<int, 4> dcQuant{};
    std::array<bool, 4> quantDefined{};
    std::array<HuffmanTable, 4> dc;
    std::array<HuffmanTable, 4> ac;
    std::vector<std::uint8_t> bits;  // the entropy-coded data, stuffing removed, zeros after
    std::uint64_t bitCount = 0;
    // Blocks of an MCU: the component of each, in scan order.
    std::vector<int> blockComponent;
    int mcusX = 0;
    int mcusY = 0;
};

std::uint16_t be16(const std::uint8_t* p)
{
    return std::uint16_t((p[0] << 8) | p[1]);
}

// The bytes of the entropy-coded segment from start up to the next marker, without their stuffing.
std::size_t unstuff(const std::uint8_t* data, std::size_t size, std::size_t start, std::vector<std::uint8_t>& out)
{
    out.clear();
    // Room for the 4096 zero bytes that parse appends, so that adding them does not move the data.
    out.reserve(size - start + 4096);
    std::size_t i = start;
    while (i < size) {
        // Copies whole runs between FF bytes. FF 00 stands for one data byte FF; FF followed by
        // anything else is a marker and ends the segment, as does an FF at the very end.
        const void* found = std::memchr(data + i, 0xff, size - i);
        const std::size_t at = found ? std::size_t(static_cast<const std::uint8_t*>(found) - data) : size;
        out.insert(out.end(), data + i, data + at);
        if (at + 1 >= size || data[at + 1] != 0x00)
            return at;
        out.push_back(0xff);
        i = at + 2;
    }
    return size;
}

// Reads the markers up to the first scan; false for what is not read here.
bool parse(const std::uint8_t* data, std::size_t size, Frame& frame)
{
    if (size < 4 || data[0] != 0xff || data[1] != 0xd8)
        return false;
    std::size_t at = 2;
    bool frameSeen = false;
    for (;;) {
        if (at >= size || data[at] != 0xff)
            return false;
        // A marker may be preceded by several FF fill bytes.
        while (at < size && data[at] == 0xff)
            ++at;
        if (at + 2 >= size)
            return false;
        const int marker = data[at++];
        // These markers have no length field, so the next marker follows at once.
        if (marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01)
            continue;
        if (marker == 0xd9)
            return false;
        // The length includes its own two bytes, so less than 2 is invalid; the segment must also
        // lie wholly inside the data.
        const std::size_t length = be16(data + at);
        if (length < 2 || at + length > size)
            return false;
        const std::uint8_t* segment = data + at + 2;
        const std::size_t bytes = length - 2;
        at += length;
        if (marker == 0xc0 || marker == 0xc1) {
            // Only 8-bit samples and a single frame header are taken.
            if (frameSeen || bytes < 6 || segment[0] != 8)
                return false;
            frame.height = be16(segment + 1);
            frame.width = be16(segment + 3);
            const int count = segment[5];
            if (frame.width == 0 || frame.height == 0 || (count != 1 && count != 3) || bytes < 6 + 3 * std::size_t(count))
                return false;
            for (int c = 0; c < count; ++c) {
                Component component;
                component.id = segment[6 + 3 * c];
                component.h = segment[7 + 3 * c] >> 4;
                component.v = segment[7 + 3 * c] & 15;
                component.quantTable = segment[8 + 3 * c];
                if (component.h < 1 || component.h > 4 || component.v < 1 || component.v > 4 || component.quantTable > 3)
                    return false;
                frame.components.push_back(component);
            }
            frameSeen = true;
        } else if (marker >= 0xc2 && marker <= 0xcf && marker != 0xc4) {
            return false;  // progressive, lossless, hierarchical, arithmetic
        } else if (marker == 0xc4) {
            std::size_t i = 0;
            while (i < bytes) {
                // Checked before the counts are read, so the later subtraction of 17 cannot wrap.
                if (bytes - i < 17)
                    return false;
                const int kind = segment[i] >> 4, slot = segment[i] & 15;
                int total = 0;
                for (int k = 0; k < 16; ++k)
                    total += segment[i + 1 + std::size_t(k)];
                // The sum of the counts is the number of value bytes that follow; 256 is all that
                // the table's value array holds.
                if (kind > 1 || slot > 3 || total > 256 || bytes - i - 17 < std::size_t(total))
                    return false;
                HuffmanTable& table = kind == 0 ? frame.dc[std::size_t(slot)] : frame.ac[std::size_t(slot)];
                if (!buildTable(table, segment + i + 1, segment + i + 17, total))
                    return false;
                i += 17 + std::size_t(total);
            }
        } else if (marker == 0xdb) {
            std::size_t i = 0;
            while (i < bytes) {
                const int precision = segment[i] >> 4, slot = segment[i] & 15;
                const std::size_t room = precision == 0 ? 64 : 128;
                if (precision > 1 || slot > 3 || bytes - i - 1 < room)
                    return false;
                // The DC entry comes first in zigzag order, so only the first value is read, in
                // one byte or two according to the precision.
                frame.dcQuant[std::size_t(slot)] = precision == 0 ? segment[i + 1] : be16(segment + i + 1);
                frame.quantDefined[std::size_t(slot)] = true;
                i += 1 + room;
            }
        } else if (marker == 0xdd) {
            // A restart interval of 0 means none. Others are refused because unstuff would stop at
            // the first restart marker, and the DC sums would have to start again at each one.
            if (bytes < 2 || be16(segment) != 0)
                return false;
        } else if (marker == 0xe2 && bytes >= 12 && std::memcmp(segment, "ICC_PROFILE", 12) == 0) {
            return false;
        } else if (marker == 0xee && bytes >= 5 && std::memcmp(segment, "Adobe", 5) == 0) {
            return false;
        } else if (marker == 0xda) {
            if (!frameSeen || bytes < 1)
                return false;
            const int count = segment[0];
            // The one scan must hold every component, in the order of the frame header; a picture
            // split over several scans is refused.
            if (count != int(frame.components.size()) || bytes < 4 + 2 * std::size_t(count))
                return false;
            for (int c = 0; c < count; ++c) {
                Component& component = frame.components[std::size_t(c)];
                if (segment[1 + 2 * c] != component.id)
                    return false;
                component.dcTable = segment[2 + 2 * c] >> 4;
                component.acTable = segment[2 + 2 * c] & 15;
                // Each table used must have been defined before the scan, since decoding does not
                // check that again.
                if (component.dcTable > 3 || component.acTable > 3 || !frame.dc[std::size_t(component.dcTable)].defined
                    || !frame.ac[std::size_t(component.acTable)].defined
                    || !frame.quantDefined[std::size_t(component.quantTable)])
                    return false;
            }
            const std::uint8_t* tail = segment + 1 + 2 * count;
            // Coefficients 0 to 63 in full precision: the only values a sequential scan has.
            if (tail[0] != 0 || tail[1] != 63 || tail[2] != 0)
                return false;
            unstuff(data, size, at, frame.bits);
            frame.bitCount = std::uint64_t(frame.bits.size()) * 8;
            // The zeros let decoding run past the end without leaving the buffer. A block takes at
            // most 27 bits for DC and 63 times 26 for AC, so an MCU of 10 blocks needs under 2100
            // bytes. bitCount is taken before, so the overrun is still noticed.
            frame.bits.resize(frame.bits.size() + 4096, 0);
            break;
        }
    }
    if (frame.components.size() == 1) {
        // One component alone: an MCU is one block, the grid the picture's own.
        frame.components[0].h = frame.components[0].v = 1;
        // Rounded up, because a partly covered block is coded whole: a width of 100 gives 13
        // blocks.
        frame.mcusX = (frame.width + 7) / 8;
        frame.mcusY = (frame.height + 7) / 8;
    } else {
        int hMax = 1, vMax = 1;
        for (const Component& component : frame.components)
            hMax = std::max(hMax, component.h), vMax = std::max(vMax, component.v);
        // An MCU is 8 * hMax pixels wide: a width of 100 with hMax 2 gives 7 MCUs.
        frame.mcusX = (frame.width + 8 * hMax - 1) / (8 * hMax);
        frame.mcusY = (frame.height + 8 * vMax - 1) / (8 * vMax);
    }
    for (std::size_t c = 0; c < frame.components.size(); ++c)
        for (int b = 0; b < frame.components[c].h * frame.components[c].v; ++b)
            frame.blockComponent.push_back(int(c));
    // The format's limit for an interleaved MCU; the zeros after the data are sized for it.
    return frame.blockComponent.size() <= 10;
}

// Holds no position of its own: the caller passes it in, so a failed attempt can be retried from
// any bit.
class BitReader {
public:
    explicit BitReader(const Frame& frame) : bits_(frame.bits.data()) {}
    std::uint32_t peek16(std::uint64_t at) const
    {
        std::uint32_t word;
        // Four bytes, swapped to big-endian order, hold at least 25 bits after a shift of up to 7,
        // enough for the 16 wanted. It reads up to 3 bytes beyond the current one, which the zeros
        // after the data allow for.
        std::memcpy(&word, bits_ + (at >> 3), 4);
        word = __builtin_bswap32(word);
        return (word << (at & 7)) >> 16;
    }
    // The symbol at the position, moved past it; -1 for no code.
    int decode(const HuffmanTable& table, std::uint64_t& at) const
    {
        const std::uint32_t look = peek16(at);
        const int length = table.lookLength[look >> (16 - kLookBits)];
        if (length) {
            at += std::uint64_t(length);
            return table.lookSymbol[look >> (16 - kLookBits)];
        }
        // The first length whose last code is not below the bits read is the right one, as shorter
        // codes have been ruled out by then.
        for (int l = kLookBits + 1; l <= 16; ++l) {
            const std::int32_t code = std::int32_t(look >> (16 - l));
            if (code <= table.maxCode[std::size_t(l)]) {
                at += std::uint64_t(l);
                const int index = table.valueIndex[std::size_t(l)] + code - table.minCode[std::size_t(l)];
                return index < 256 ? table.values[std::size_t(index)] : -1;
            }
        }
        return -1;
    }
    // Reads the signed value of a size category; count must be at least 1. Values with a leading 0
    // are negative: with count 3, the bits 101 give 5 and the bits 010 give 2 - 8 + 1 = -5.
    int receive(int count, std::uint64_t& at) const
    {
        const int value = int(peek16(at) >> (16 - count));
        at += std::uint64_t(count);
        return value < (1 << (count - 1)) ? value - (1 << count) + 1 : value;
    }

private:
    const std::uint8_t* bits_;
};

// Reads one MCU from at: the DC difference of each block. False for no code
// or more than 64 coefficients in a block.
bool decodeMcu(const Frame& frame, const BitReader& reader, std::uint64_t& at, std::int16_t* differences)
{
    for (std::size_t b = 0; b < frame.blockComponent.size(); ++b) {
        const Component& component = frame.components[std::size_t(frame.blockComponent[b])];
        const int size = reader.decode(frame.dc[std::size_t(component.dcTable)], at);
        // With 8-bit samples a DC difference has at most 11 bits. This limit also helps to reject
        // false starting points.
        if (size < 0 || size > 11)
            return false;
        differences[b] = std::int16_t(size ? reader.receive(size, at) : 0);
        const HuffmanTable& ac = frame.ac[std::size_t(component.acTable)];
        for (int k = 1; k < 64;) {
            const int symbol = reader.decode(ac, at);
            if (symbol < 0)
                return false;
            const int run = symbol >> 4, bits = symbol & 15;
            if (bits) {
                k += run;
                if (k > 63 || bits > 10)
                    return false;
                // The AC value is stepped over unread; only its length matters for finding the
                // next code.
                at += std::uint64_t(bits);
                // Run of 15 without bits means 16 zeros; any other symbol without bits ends the
                // block.
                ++k;
            } else if (run == 15) {
                k += 16;
                if (k > 64)
                    return false;
            } else {
                break;
            }
        }
    }
    return true;
}

// The MCUs one thread read from its share of the bits, each with where it began and ended.
struct Share {
    // A share begins at an arbitrary bit, so its first MCUs may be false. The vectors run in
    // parallel, with one group of differences per MCU, and starts is strictly ascending.
    std::uint64_t begin = 0;
    std::vector<std::uint64_t> starts;
    std::vector<std::uint64_t> ends;
    std::vector<std::int16_t> differences;
};

void readShare(const Frame& frame, Share& share, std::uint64_t end)
{
    const BitReader reader(frame);
    const std::size_t blocks = frame.blockComponent.size();
    std::vector<std::int16_t> mcu(blocks);
    std::uint64_t at = share.begin;
    // Only the start has to lie before end: the last MCU may run on into the next share.
    while (at < end) {
        const std::uint64_t start = at;
        if (decodeMcu(frame, reader, at, mcu.data())) {
            share.starts.push_back(start);
            share.ends.push_back(at);
            share.differences.insert(share.differences.end(), mcu.begin(), mcu.end());
        } else {
            // Decoding has moved the position, so the retry goes from the saved start, one bit on.
            // Sooner or later the reading usually falls into step with the true codes.
            at = start + 1;
        }
    }
}

// The DC differences of every MCU in order: the shares' MCUs where the true
// boundaries meet them, read here from the true boundary elsewhere.
std::optional<std::vector<std::int16_t>> stitch(const Frame& frame, const std::vector<Share>& shares)
{
    const std::size_t blocks = frame.blockComponent.size();
    const std::size_t total = std::size_t(frame.mcusX) * std::size_t(frame.mcusY);
    std::vector<std::int16_t> out(total * blocks);
    const BitReader reader(frame);
    // The scan's first bit is a true boundary, and the end of each true MCU is the next one. An
    // MCU's differences depend only on its starting bit, so a share's result that starts at a true
    // boundary is exact.
    std::uint64_t at = 0;
    std::size_t done = 0;
    while (done < total) {
        if (at > frame.bitCount)
            return std::nullopt;
        // Picks the last share that begins at or before the position; share 0 begins at bit 0, so
        // there is always one.
        std::size_t k = shares.size() - 1;
        while (k > 0 && shares[k].begin > at)
            --k;
        const Share& share = shares[k];
        const auto found = std::lower_bound(share.starts.begin(), share.starts.end(), at);
        if (found != share.starts.end() && *found == at) {
            // Copies on while each MCU starts where the previous one ended. A gap, where the share
            // had to retry, ends the run and the search begins again.
            for (std::size_t i = std::size_t(found - share.starts.begin());
                 i < share.starts.size() && done < total && share.starts[i] == at; ++i, ++done) {
                std::copy_n(share.differences.begin() + std::ptrdiff_t(i * blocks), blocks,
                            out.begin() + std::ptrdiff_t(done * blocks));
                at = share.ends[i];
            }
            continue;
        }
        // The share never started an MCU here, so this one is decoded now, and the next boundary
        // is tried against the shares again.
        if (!decodeMcu(frame, reader, at, out.data() + done * blocks))
            return std::nullopt;
        ++done;
    }
    // The last MCU may have used the zeros after the data; then the scan was cut short and the
    // result is refused.
    return at <= frame.bitCount ? std::optional(std::move(out)) : std::nullopt;
}

std::uint8_t clampSample(int value)
{
    return std::uint8_t(std::clamp(value, 0, 255));
}

} // namespace

PlainRaster decodeJpegDcPicture(const std::uint8_t* data, std::size_t size, int threads)
{
    Frame frame;
    if (!parse(data, size, frame))
        return {};
    // One share for each full 1048576 bits, at least one and at most threads, itself held between
    // 1 and 16. A scan of 512 KiB gives 4 shares.
    const int count = int(std::clamp<std::uint64_t>(frame.bitCount / (1 << 20), 1, std::uint64_t(std::clamp(threads, 1, 16))));
    std::vector<Share> shares(static_cast<std::size_t>(count));
    // All starting points are set before the first thread runs, since each share's end is the
    // beginning of the next.
    for (int k = 0; k < count; ++k)
        shares[std::size_t(k)].begin = frame.bitCount * std::uint64_t(k) / std::uint64_t(count);
    {
        std::vector<std::thread> running;
        auto end = [&](int k) { return k + 1 < count ? shares[std::size_t(k) + 1].begin : frame.bitCount; };
        for (int k = 1; k < count; ++k)
            running.emplace_back(readShare, std::cref(frame), std::ref(shares[std::size_t(k)]), end(k));
        // This thread reads share 0 itself. Each thread writes only to its own share, and all are
        // joined before stitch reads them.
        readShare(frame, shares[0], end(0));
        for (std::thread& thread : running)
            thread.join();
    }
    const std::optional<std::vector<std::int16_t>> differences = stitch(frame, shares);
    if (!differences)
        return {};

    // Each block's DC value, in its component's plane of blocks.
    const std::size_t blocks = frame.blockComponent.size();
    std::vector<std::vector<std::uint8_t>> planes(frame.components.size());
    std::vector<int> planeWidth(frame.components.size());
    for (std::size_t c = 0; c < frame.components.size(); ++c) {
        // The planes cover whole MCUs, so they can be wider and higher than the picture; the
        // surplus is not shown.
        planeWidth[c] = frame.mcusX * frame.components[c].h;
        planes[c].resize(std::size_t(planeWidth[c]) * std::size_t(frame.mcusY * frame.components[c].v));
    }
    // Each component has its own running sum over the whole scan, so the blocks must be visited
    // exactly in scan order.
    std::vector<int> predictor(frame.components.size(), 0);
    for (int my = 0; my < frame.mcusY; ++my)
        for (int mx = 0; mx < frame.mcusX; ++mx) {
            const std::int16_t* mcu = differences->data() + (std::size_t(my) * std::size_t(frame.mcusX) + std::size_t(mx)) * blocks;
            std::size_t b = 0;
            for (std::size_t c = 0; c < frame.components.size(); ++c) {
                const Component& component = frame.components[c];
                const int quant = frame.dcQuant[std::size_t(component.quantTable)];
                for (int by = 0; by < component.v; ++by)
                    for (int bx = 0; bx < component.h; ++bx, ++b) {
                        predictor[c] += mcu[b];
                        // The blocks of one MCU form a small rectangle of h by v in the
                        // component's plane.
                        const int x = mx * component.h + bx, y = my * component.v + by;
                        // The DC coefficient is 8 times the block's mean, and samples are stored
                        // shifted by 128. A sum of 20 with a quantiser of 16 gives (320 + 4) >> 3
                        // = 40, so the sample is 168.
                        planes[c][std::size_t(y) * std::size_t(planeWidth[c]) + std::size_t(x)] =
                            clampSample(((predictor[c] * quant + 4) >> 3) + 128);
                    }
            }
        }

    // One pixel for each block begun in either direction.
    const int width = (frame.width + 7) / 8, height = (frame.height + 7) / 8;
    PlainRaster image;
    image.width = width;
    image.height = height;
    image.stride = std::ptrdiff_t(rgbRasterBytes(width, 1, 3));
    image.bits.resize(std::size_t(image.stride) * std::size_t(height));
    int hMax = 1, vMax = 1;
    for (const Component& component : frame.components)
        hMax = std::max(hMax, component.h), vMax = std::max(vMax, component.v);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.bits.data() + std::ptrdiff_t(y) * image.stride;
        // Scales the position to the component's own grid without interpolation: with hMax 2, a
        // chroma plane with h 1 serves pixels 4 and 5 from column 2.
        auto sample = [&](std::size_t c, int x) {
            const Component& component = frame.components[c];
            return int(planes[c][std::size_t(y * component.v / vMax) * std::size_t(planeWidth[c])
                                 + std::size_t(x * component.h / hMax)]);
        };
        for (int x = 0; x < width; ++x) {
            const int luma = sample(0, x);
            if (frame.components.size() == 1) {
                row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = std::uint8_t(luma);
                continue;
            }
            // The full-range YCbCr conversion of JFIF. Adding 0.5 before the cut rounds to
            // nearest, and negative results end at 0 in clampSample anyway. Luma 100 with cr 50
            // gives a red of 170.
            const double cb = sample(1, x) - 128.0, cr = sample(2, x) - 128.0;
            row[3 * x] = clampSample(int(luma + 1.402 * cr + 0.5));
            row[3 * x + 1] = clampSample(int(luma - 0.344136 * cb - 0.714136 * cr + 0.5));
            row[3 * x + 2] = clampSample(int(luma + 1.772 * cb + 0.5));
        }
    }
    return image;
}
