/*
 * Finds the embedded ICC profile by walking the container's own structure: the chunks of a PNG, or
 * the first directory of a TIFF. Each length or offset taken from the file is compared with the
 * bytes left before it is used, and a failed check gives an empty result. PNG profiles are
 * compressed and go through zlib under a size cap; TIFF profiles are copied as they stand under
 * the same cap.
 */
#include "imaging/readers/EmbeddedProfiles.h"

#include "imaging/ByteCursor.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// No photograph's profile comes near this; a bigger one is not read.
constexpr std::size_t kMaxProfileBytes = std::size_t(8) << 20;

// Inflates piece by piece and gives the result only when the stream reached its end within the
// cap, so a profile cut short is dropped whole.
QByteArray inflated(const std::uint8_t* data, std::size_t size)
{
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (inflateInit(&stream) != Z_OK)
        return {};
    QByteArray out;
    char buffer[16384];
    stream.next_in = const_cast<Bytef*>(data);
    // zlib counts its input in an unsigned int, so a larger size is clamped rather than wrapped.
    stream.avail_in = uInt(std::min<std::size_t>(size, 0xFFFFFFFFu));
    bool whole = false;
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        const int status = inflate(&stream, Z_NO_FLUSH);
        // Appended before the status is looked at, because the call that reports the end of the
        // stream can also deliver its last bytes.
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        if (status == Z_STREAM_END) {
            whole = true;
            break;
        }
        // Z_BUF_ERROR: the chunk ended inside the stream.
        if (status != Z_OK || std::size_t(out.size()) > kMaxProfileBytes)
            break;
    }
    inflateEnd(&stream);
    // The size is tested again since the stream may end in the very piece that passes the cap.
    return whole && std::size_t(out.size()) <= kMaxProfileBytes ? out : QByteArray();
}

// Unsigned integers of a TIFF file in its byte order.
struct TiffCursor {
    ByteCursor in;
    bool bigEndian;

    std::optional<std::uint16_t> u16() { return bigEndian ? in.u16be() : in.u16le(); }
    std::optional<std::uint32_t> u32() { return bigEndian ? in.u32be() : in.u32le(); }
    std::optional<std::uint64_t> u64()
    {
        // The two declarators are evaluated from left to right, so a is always the word that comes
        // first in the file.
        auto a = u32(), b = u32();
        if (!a || !b)
            return std::nullopt;
        return bigEndian ? (std::uint64_t(*a) << 32) | *b : (std::uint64_t(*b) << 32) | *a;
    }
    // Entry counts are 16 bits in TIFF, lengths and offsets 32; all are 64 in BigTIFF.
    std::optional<std::uint64_t> entryCount(bool big)
    {
        if (big)
            return u64();
        auto v = u16();
        return v ? std::optional<std::uint64_t>(*v) : std::nullopt;
    }
    std::optional<std::uint64_t> word(bool big)
    {
        if (big)
            return u64();
        auto v = u32();
        return v ? std::optional<std::uint64_t>(*v) : std::nullopt;
    }
};

} // namespace

QByteArray pngIccProfile(const QByteArray& file)
{
    static const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n'};
    ByteCursor in(file.constData(), std::size_t(file.size()));
    if (in.size() < 8 || std::memcmp(in.data(), kSignature, 8) != 0)
        return {};
    in.seek(8);
    QByteArray profile;
    for (;;) {
        auto length = in.u32be();
        // The test for 4 remaining bytes comes first, or the subtraction would wrap around.
        if (!length || in.remaining() < 4 || *length > in.remaining() - 4)
            return {};
        const char* type = reinterpret_cast<const char*>(in.here());
        in.skip(4);
        const std::uint8_t* chunk = in.here();
        // The search ends at the image data and not at the first profile, so that an sRGB chunk
        // standing after iCCP still overrides it.
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            return profile;
        if (std::memcmp(type, "sRGB", 4) == 0)
            return {};
        if (std::memcmp(type, "iCCP", 4) == 0 && profile.isEmpty()) {
            // A name of 1 to 79 bytes, its terminating zero, compression method 0, then the zlib stream.
            const void* end = std::memchr(chunk, 0, std::min<std::size_t>(*length, 80));
            const std::size_t nameLength = end ? std::size_t(static_cast<const std::uint8_t*>(end) - chunk) : 0;
            // The name, its zero and the method byte must all lie inside the chunk before the
            // method byte is read.
            if (end && nameLength > 0 && nameLength + 2 <= *length && chunk[nameLength + 1] == 0)
                profile = inflated(chunk + nameLength + 2, *length - nameLength - 2);
        }
        in.skip(std::size_t(*length) + 4); // data and CRC
    }
}

QByteArray tiffIccProfile(const QByteArray& file)
{
    if (file.size() < 8 || !(file.startsWith("II") || file.startsWith("MM")))
        return {};
    TiffCursor t{ByteCursor(file.constData(), std::size_t(file.size())), file.startsWith("MM")};
    t.in.seek(2);
    const auto version = t.u16();
    if (!version || (*version != 42 && *version != 43))
        return {};
    const bool big = *version == 43;
    // BigTIFF states its offset size, which must be 8, and a zero word before the directory
    // offset.
    if (big) {
        auto offsetSize = t.u16(), zero = t.u16();
        if (!offsetSize || *offsetSize != 8 || !zero || *zero != 0)
            return {};
    }
    const std::optional<std::uint64_t> directory = t.word(big);
    if (!directory || *directory > t.in.size() || !t.in.seek(std::size_t(*directory)))
        return {};

    const std::optional<std::uint64_t> count = t.entryCount(big);
    if (!count)
        return {};
    // Two 16-bit fields, then a count and a value field of 4 bytes each (12) or 8 bytes each (20).
    const std::size_t entrySize = big ? 20 : 12;
    // The remaining size bounds the loop as well, so a huge count ends with the file.
    for (std::uint64_t i = 0; i < *count && t.in.remaining() >= entrySize; ++i) {
        const std::size_t entryAt = t.in.position();
        auto tag = t.u16(), type = t.u16();
        auto length = t.word(big);
        if (!tag || !type || !length)
            return {};
        if (*tag != 34675) {
            // Seeks from the start of the entry, as the cursor has already passed its tag, type
            // and count.
            t.in.seek(entryAt + entrySize);
            continue;
        }
        // Both types have one-byte elements, so the count is also the size in bytes.
        if ((*type != 1 && *type != 7) || *length == 0 || *length > kMaxProfileBytes)
            return {};
        // Values that fit in the entry's last field are stored there.
        std::uint64_t at = t.in.position();
        if (*length > (big ? 8u : 4u)) {
            auto offset = t.word(big);
            if (!offset)
                return {};
            at = *offset;
        }
        // Compared by subtraction, since the sum of two 64-bit values from the file could wrap.
        if (at > t.in.size() || *length > t.in.size() - at)
            return {};
        return QByteArray(file.constData() + at, qsizetype(*length));
    }
    return {};
}
