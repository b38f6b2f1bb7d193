/*
 * Builds picture files in memory whose headers or records ask for far more work than their byte
 * count suggests. The PNG and TIFF makers share one routine that repeats a compressed block of
 * zeros, while the GIF maker writes its own LZW codes. The JPEG makers take a real file from
 * cjpeg, split it into segments, then repeat a scan or rewrite the frame size.
 */
#include "tests/support/HostileFiles.h"

#include "fixtures/ByteOrder.h"
#include "fixtures/WmfWriter.h"
#include "tests/support/JpegOracles.h"

#include <zlib.h>

#include <vector>

using namespace fixtures;

namespace hostile {

namespace {

// A zlib stream of `count` zero bytes: one megabyte compressed once, with a
// full flush so that it stands alone, then repeated. Zeros keep the Adler-32
// sum simple: a = 1, b = count.
QByteArray deflatedZeros(std::int64_t count)
{
    // Window bits of -15 give raw deflate without header or checksum, so a block can sit in the
    // middle of the stream built below. The flush also ends it on a byte boundary, which lets
    // copies be joined as plain bytes.
    auto compressed = [](std::int64_t size) {
        z_stream z{};
        deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        std::vector<unsigned char> in(std::size_t(size), 0), out(std::size_t(size) + 1024);
        z.next_in = in.data();
        z.avail_in = uInt(in.size());
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        deflate(&z, Z_FULL_FLUSH);
        const QByteArray block(reinterpret_cast<const char*>(out.data()), qsizetype(out.size() - z.avail_out));
        deflateEnd(&z);
        return block;
    };
    constexpr std::int64_t kBlock = 1 << 20;
    QByteArray stream("\x78\xDA", 2);
    const QByteArray block = compressed(kBlock);
    for (std::int64_t i = 0; i < count / kBlock; ++i)
        stream.append(block);
    // The remainder gets a block of its own: 2.5 MiB becomes two copies of the full block and one
    // block of 524288 zeros.
    if (count % kBlock)
        stream.append(compressed(count % kBlock));
    stream.append("\x03\x00", 2); // a final empty block
    // Adler-32 keeps b, modulo 65521, in the high half and a in the low half. For 1048576 zeros b
    // is 1048576 - 16 * 65521 = 240, so the sum is 0x00F00001.
    put32be(stream, std::uint32_t(((count % 65521) << 16) | 1));
    return stream;
}

QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray chunk;
    // The length counts the data alone, whereas the CRC covers type and data but not the length.
    put32be(chunk, std::uint32_t(data.size()));
    const QByteArray body = QByteArray(type, 4) + data;
    chunk.append(body);
    put32be(chunk, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
    return chunk;
}

// The segments of a JPEG file: offsets where each marker starts, a scan
// running on to the next marker that is not a restart.
struct Segment {
    int marker;
    // Offsets into the file; end is one past the segment's last byte.
    qsizetype begin, end;
};

std::vector<Segment> segmentsOf(const QByteArray& jpeg)
{
    std::vector<Segment> segments;
    // Starts after the two-byte start marker, which has no length field.
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF) {
        const int marker = uchar(jpeg[at + 1]);
        if (marker == 0xD9)
            break;
        const qsizetype length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
        // The length counts its own two bytes but not the marker's: a segment at 20 with length 67
        // ends at 89.
        qsizetype end = at + 2 + length;
        if (marker == 0xDA) {
            // Entropy-coded data follow the scan header without any length of their own. FF 00 is
            // a stuffed data byte and FF D0 to FF D7 are restarts, so neither ends the scan.
            while (end + 1 < jpeg.size()
                   && !(uchar(jpeg[end]) == 0xFF && uchar(jpeg[end + 1]) != 0
                        && (uchar(jpeg[end + 1]) < 0xD0 || uchar(jpeg[end + 1]) > 0xD7)))
                ++end;
        }
        segments.push_back({marker, at, end});
        at = end;
    }
    return segments;
}

QByteArray flatPicture(int width, int height, bool colour)
{
    QByteArray pnm = QByteArray(colour ? "P6\n" : "P5\n") + QByteArray::number(width) + ' '
                     + QByteArray::number(height) + "\n255\n";
    pnm.append(QByteArray(qsizetype(width) * height * (colour ? 3 : 1), char(0x80)));
    return pnm;
}

} // namespace

QByteArray dashedEllipsesMetafile(int count)
{
    WmfWriter w;
    w.record(0x020C, {1, 1});                            // SetWindowExt: one unit
    w.pen(1, 0, Qt::black).record(0x012D, {0});          // dashed pen
    // One unit covers 100 pixels, so 64000 units come to 6.4 million pixels.
    for (int i = 0; i < count; ++i)
        w.record(0x0418, {32000, 32000, -32000, -32000}); // Ellipse
    return w.bytes(1, true, QRect(0, 0, 100, 100));
}

QByteArray clipFloodMetafile(int count)
{
    WmfWriter w;
    for (int i = 0; i < count; ++i) {
        // Holes sit on even coordinates, so no two of them touch and merge. Record 123 gives x =
        // 46, y = 4; from record 2500 on, the 50 x 50 grid starts again at 0, 0.
        const int x = (i % 50) * 2, y = (i / 50) % 50 * 2;
        w.record(0x0415, {y + 1, x + 1, y, x});          // ExcludeClipRect
    }
    w.brush(0, Qt::red).record(0x012D, {0});
    w.record(0x041B, {100, 100, 0, 0});                   // Rectangle
    return w.bytes(1, true, QRect(0, 0, 100, 100));
}

QByteArray manyScanJpeg(int width, int height, int scans)
{
    const QByteArray jpeg = oracle::run("cjpeg", {"-progressive", "-quality", "75"}, flatPicture(width, height, false));
    const std::vector<Segment> segments = segmentsOf(jpeg);
    const Segment* last = nullptr;
    for (const Segment& s : segments)
        if (s.marker == 0xDA)
            last = &s;
    // Empty output from cjpeg has no segments, so it ends here with an empty result.
    if (!last)
        return {};
    // Keeps everything up to the end of the last scan but not the end marker, which must come
    // after the copies. The loop starts at 1 because the scan is already there once; the Huffman
    // tables ahead of it stay in force for the copies.
    QByteArray out = jpeg.left(last->end);
    const QByteArray scan = jpeg.mid(last->begin, last->end - last->begin);
    for (int i = 1; i < scans; ++i)
        out.append(scan);
    out.append("\xFF\xD9", 2);
    return out;
}

QByteArray progressiveJpegBomb(int width, int height)
{
    QByteArray jpeg = oracle::run("cjpeg", {"-progressive", "-sample", "1x1", "-quality", "75"}, flatPicture(16, 16, true));
    for (const Segment& s : segmentsOf(jpeg)) {
        if (s.marker == 0xC2) {
            // Marker, length and precision take five bytes before the height, and the width
            // follows it. Overwriting in place moves no offsets, and the scans still hold data for
            // 16 x 16 pixels only.
            set16be(jpeg, int(s.begin) + 5, height);
            set16be(jpeg, int(s.begin) + 7, width);
        }
    }
    return jpeg;
}

QByteArray pngBomb(int width, int height)
{
    QByteArray header;
    put32be(header, std::uint32_t(width));
    put32be(header, std::uint32_t(height));
    header.append(char(16)).append(char(6)).append(char(0)).append(char(0)).append(char(0));
    // A row is one filter byte plus four 16-bit samples a pixel: 1000 x 1000 takes 1000 * 8001 =
    // 8001000 bytes, counted in 64 bits because large sizes overflow an int. Filter byte 0 means
    // no filter, so zeros alone make valid rows.
    const std::int64_t rows = std::int64_t(height) * (1 + std::int64_t(width) * 8);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", deflatedZeros(rows))
           + pngChunk("IEND", {});
}

QByteArray tiffBomb(int width, int height)
{
    const QByteArray strip = deflatedZeros(std::int64_t(width) * height * 8);
    const int entries = 11;
    // The strip follows the 8-byte header. An odd length is padded by one byte, since the
    // directory must start at an even offset.
    const std::uint32_t ifdAt = std::uint32_t(8 + strip.size() + (strip.size() & 1));
    // Past the directory's 2-byte count, 11 entries of 12 bytes and 4-byte link, thus ifdAt + 138.
    // The constant must match the number of entry calls below, or this offset goes wrong.
    const std::uint32_t bitsAt = ifdAt + 2 + 12 * entries + 4;
    QByteArray b("II*\0", 4);
    put32le(b, ifdAt);
    b.append(strip);
    if (strip.size() & 1)
        b.append('\0');
    put16le(b, entries);
    auto entry = [&b](int tag, int type, std::uint32_t count, std::uint32_t value) {
        put16le(b, tag);
        put16le(b, type);
        put32le(b, count);
        // A single 16-bit value goes in the first two bytes of the four-byte field. Four of them
        // don't fit, so BitsPerSample passes an offset instead.
        if (type == 3 && count == 1) {
            put16le(b, int(value));
            put16le(b, 0);
        } else {
            put32le(b, value);
        }
    };
    entry(256, 4, 1, std::uint32_t(width));          // ImageWidth
    entry(257, 4, 1, std::uint32_t(height));         // ImageLength
    entry(258, 3, 4, bitsAt);                        // BitsPerSample 16, 16, 16, 16
    entry(259, 3, 1, 8);                             // Compression: deflate
    entry(262, 3, 1, 2);                             // Photometric: RGB
    entry(273, 4, 1, 8);                             // StripOffsets
    entry(277, 3, 1, 4);                             // SamplesPerPixel
    entry(278, 4, 1, std::uint32_t(height));         // RowsPerStrip
    entry(279, 4, 1, std::uint32_t(strip.size()));   // StripByteCounts
    entry(284, 3, 1, 1);                             // PlanarConfiguration: chunky
    entry(338, 3, 1, 2);                             // ExtraSamples: unassociated alpha
    // The link to a next directory is zero, as this is the last one.
    put32le(b, 0);
    for (int i = 0; i < 4; ++i)
        put16le(b, 16);
    return b;
}

QByteArray gifBomb(int width, int height, std::int64_t pixels)
{
    // LZW over pixels of one colour: each code stands for one pixel more than
    // the one before, until the table is full; then the longest is repeated.
    constexpr int kMinimumCodeSize = 2, kClear = 4, kEnd = 5;
    QByteArray data;
    std::uint32_t bits = 0;
    int held = 0, size = kMinimumCodeSize + 1, next = kEnd + 1;
    // Packs codes from the lowest bit up. At most 7 bits are left over between calls, so a 12-bit
    // code fits the 32-bit buffer.
    auto putCode = [&](int code) {
        bits |= std::uint32_t(code) << held;
        held += size;
        while (held >= 8) {
            data.append(char(bits & 0xFF));
            bits >>= 8;
            held -= 8;
        }
    };
    putCode(kClear);
    std::int64_t done = 0;
    std::int64_t length = 1;
    while (done < pixels) {
        const std::int64_t take = std::min(length, pixels - done);
        // A run of n pixels, from 2 up, has code n + 4, so the stream goes 0, 6, 7, 8 for runs of
        // 1, 2, 3, 4. A shorter last run uses a code defined earlier.
        putCode(take == 1 ? 0 : int(kEnd + 1 + take - 2));
        done += take;
        // From the first pixel code on, next is one ahead of the decoder's table, as that code
        // adds no entry there; hence next - 1 in the width test, which makes 8 the first code of 4
        // bits. At 4096 the run stays at 4091 pixels, code 4095.
        if (next < 4096) {
            ++next;
            if (next - 1 == (1 << size) && size < 12)
                ++size;
            length = next - 1 - (kEnd + 1) + 2;
        }
    }
    putCode(kEnd);
    if (held > 0)
        data.append(char(bits & 0xFF));

    QByteArray gif("GIF89a");
    put16le(gif, width);
    put16le(gif, height);
    gif.append(char(0x81)).append(char(0)).append(char(0));           // four colours
    gif.append(QByteArray("\x00\x00\x00\xFF\xFF\xFF\x00\x00\x00\x00\x00\x00", 12));
    gif.append(',');
    put16le(gif, 0);
    put16le(gif, 0);
    put16le(gif, width);
    put16le(gif, height);
    gif.append(char(0)).append(char(kMinimumCodeSize));
    // A block's length is a single byte: 600 bytes are split into 255, 255 and 90. The zero length
    // after the loop ends the data.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif.append(char(block.size())).append(block);
    }
    gif.append(char(0)).append(';');
    return gif;
}

QByteArray truevisionRow(int width)
{
    QByteArray b(12, '\0');
    b[2] = 2; // uncompressed true colour
    put16le(b, width);
    put16le(b, 1);
    b.append(char(24)).append(char(0x20)); // 24 bits, top row first
    // Samples are stored blue, green, red; blue rises with x and starts over every 256 pixels.
    for (int x = 0; x < width; ++x)
        b.append(char(x & 0xFF)).append(char(0x40)).append(char(0x80));
    return b;
}

} // namespace hostile
