/*
 * Builds whole picture files in memory as byte arrays. The Animator, RLA and CUT writers turn an
 * image or its indices into a complete file in one call. WmfWriter and EmfWriter instead collect
 * records: their drawing calls go through raw(), which frames and pads the record and updates the
 * totals, and bytes() comes last because the file header states those totals. Both embed bitmaps
 * as the output of dibInfo24() followed by that of dibBits24(), which must describe the same size.
 */
#pragma once

// Small writers of the formats that no tool here writes: Autodesk Animator
// pictures, Wavefront RLA, Dr. Halo CUT, Windows and enhanced metafiles. The
// tests make their fixtures with them, and the fuzzers their seeds.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace fixtures {

// Keeps just the low 16 bits, so a negative value is stored in two's complement: -30 is 0xFFE2 and
// becomes the bytes E2 FF.
inline void put16le(QByteArray& b, int v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
inline void put32le(QByteArray& b, std::uint32_t v) { put16le(b, int(v & 0xFFFF)); put16le(b, int(v >> 16)); }
inline void put16be(QByteArray& b, int v) { b.append(char((v >> 8) & 0xFF)).append(char(v & 0xFF)); }
inline void put32be(QByteArray& b, std::uint32_t v) { put16be(b, int(v >> 16)); put16be(b, int(v & 0xFFFF)); }
inline void set32le(QByteArray& b, int at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}
// Overwrites two bytes in place, so the array must already reach past them; wavefrontPicture()
// sizes its header first.
inline void set16be(QByteArray& b, int at, int v)
{
    b[at] = char((v >> 8) & 0xFF);
    b[at + 1] = char(v & 0xFF);
}
// Packs red into the lowest byte, where QRgb has blue: (0, 160, 0) gives 0x0000A000.
inline std::uint32_t colorRef(QColor c) { return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16); }

// ---- Autodesk Animator picture: palette levels 0..63, one index a pixel ----
struct AnimatorPictureWriter {
    int width = 0, height = 0;
    std::vector<std::uint8_t> palette = std::vector<std::uint8_t>(768, 0); // RGB triples, 0..63
    // One entry for each pixel. bytes() declares width * height as the data size but appends
    // whatever is here, so the caller must keep the two equal.
    std::vector<std::uint8_t> indices;                                   // top row first

    // The fixed fields add up to 32 bytes, followed by the palette and the pixels. The palette
    // must hold at least 768 entries, as the append reads that many from its pointer.
    QByteArray bytes() const
    {
        QByteArray b;
        put16le(b, 0x9119);
        put16le(b, width);
        put16le(b, height);
        put16le(b, 0);
        put16le(b, 0);
        b.append(char(8)).append(char(0));
        put32le(b, std::uint32_t(width * height));
        b.append(QByteArray(16, '\0'));
        b.append(reinterpret_cast<const char*>(palette.data()), 768);
        b.append(reinterpret_cast<const char*>(indices.data()), qsizetype(indices.size()));
        return b;
    }
    // The colour a palette entry stands for once read.
    QColor colour(int index) const
    {
        // Widens 6 bits to 8 by repeating the top two bits at the bottom, so that both ends of the
        // range map exactly: 0 stays 0, 32 becomes 128 | 2 = 130 and 63 becomes 252 | 3 = 255.
        auto level = [](int v) { return (v << 2) | (v >> 4); };
        return QColor(level(palette[3 * index]), level(palette[3 * index + 1]), level(palette[3 * index + 2]));
    }
};

// ---- Wavefront RLA ----------------------------------------------------------
// Run-length codes one channel: runs of equal bytes and literal stretches.
inline QByteArray rlaEncode(const std::vector<std::uint8_t>& s)
{
    // A count byte of 0 to 127 means that the next byte occurs count + 1 times; a negative count
    // -n means that n literal bytes follow. The samples 5 5 5 5 7 8 become 03 05 FE 07 08.
    QByteArray out;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t run = 1;
        while (i + run < s.size() && s[i + run] == s[i] && run < 128)
            ++run;
        // A pair is left to the literal branch, since coding it as a run saves nothing and would
        // split the stretch.
        if (run >= 3) {
            out.append(char(run - 1)).append(char(s[i]));
            i += run;
            continue;
        }
        // Stops where three equal bytes begin, to leave them to the run branch. At least one byte
        // is taken, because a run of three at i was handled above, so the outer loop cannot stall.
        std::size_t lit = 0;
        while (i + lit < s.size() && lit < 128
               && !(i + lit + 2 < s.size() && s[i + lit] == s[i + lit + 1] && s[i + lit] == s[i + lit + 2]))
            ++lit;
        // 128 is the longest stretch whose negative still fits a signed byte.
        out.append(char(-int(lit)));
        for (std::size_t k = 0; k < lit; ++k)
            out.append(char(s[i + k]));
        i += lit;
    }
    return out;
}

// An RLA file of the image: three colour channels, plus a matte when asked.
inline QByteArray wavefrontPicture(const QImage& source, bool matte, bool grey = false)
{
    // Pixels without premultiplied alpha, so that rows can be read as QRgb and the colour samples
    // are not scaled by the matte.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    QByteArray b(740, '\0');
    // The edges are inclusive, hence w - 1 and h - 1.
    set16be(b, 0, 0); set16be(b, 2, w - 1); set16be(b, 4, 0); set16be(b, 6, h - 1);   // window
    set16be(b, 8, 0); set16be(b, 10, w - 1); set16be(b, 12, 0); set16be(b, 14, h - 1); // active area
    set16be(b, 18, 0);                      // storage type
    set16be(b, 20, grey ? 1 : 3);           // colour channels
    set16be(b, 22, matte ? 1 : 0);          // matte channels
    set16be(b, 26, 0xFFFE);                 // revision
    b.replace(580, 3, "rgb", 3);      // channel kind
    set16be(b, 658, 8);                     // bits per colour channel
    set16be(b, 662, 8);                     // bits per matte channel
    const int table = 740;
    // Reserves one 32-bit offset per row, which the loop fills in once it knows where the row
    // starts. With h = 2 the table takes bytes 740 to 747 and the first offset is 748, stored as
    // 00 00 02 EC.
    b.append(QByteArray(4 * h, '\0'));
    for (int k = 0; k < h; ++k) {
        const int y = h - 1 - k; // bottom row first
        const quint32 at = quint32(b.size());
        for (int i = 0; i < 4; ++i)
            b[table + 4 * k + i] = char((at >> (8 * (3 - i))) & 0xFF);
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const int channels = (grey ? 1 : 3) + (matte ? 1 : 0);
        for (int c = 0; c < channels; ++c) {
            std::vector<std::uint8_t> samples(static_cast<std::size_t>(w));
            for (int x = 0; x < w; ++x) {
                const QRgb p = row[x];
                // A grey file takes its one colour channel from red, and its channel 1, the matte,
                // is mapped to alpha. Otherwise the channel number is used as it is.
                const int colourIndex = grey ? (c == 0 ? 0 : 3) : c;
                samples[std::size_t(x)] = std::uint8_t(colourIndex == 0 ? qRed(p) : colourIndex == 1 ? qGreen(p)
                                                     : colourIndex == 2 ? qBlue(p) : qAlpha(p));
            }
            const QByteArray coded = rlaEncode(samples);
            // The coded length goes ahead of the data, not the sample count.
            put16be(b, int(coded.size()));
            b.append(coded);
        }
    }
    return b;
}

// ---- Dr. Halo CUT: width, height, reserved, then per row a byte count and runs --
inline QByteArray drHaloPicture(int w, int h, const std::vector<std::uint8_t>& indices)
{
    QByteArray b;
    put16le(b, w);
    put16le(b, h);
    put16le(b, 0);
    for (int y = 0; y < h; ++y) {
        QByteArray line;
        int x = 0;
        while (x < w) {
            int run = 1;
            // Runs end with the row or at 127, since the count shares its byte with the flag 0x80.
            // The row 4 4 9 becomes 82 04 01 09 00.
            while (x + run < w && run < 127 && indices[std::size_t(y * w + x + run)] == indices[std::size_t(y * w + x)])
                ++run;
            if (run >= 2) {
                line.append(char(0x80 | run)).append(char(indices[std::size_t(y * w + x)]));
            } else {
                line.append(char(1)).append(char(indices[std::size_t(y * w + x)]));
            }
            x += run;
        }
        // A zero count ends the row and is included in the byte count stored ahead of it.
        line.append(char(0));
        put16le(b, int(line.size()));
        b.append(line);
    }
    return b;
}

// ---- device-independent bitmaps -----------------------------------------------
// A 24-bit bottom-up bitmap: the info header, then the rows.
inline QByteArray dibInfo24(int w, int h)
{
    // The fields add up to the 40 bytes stated in the first one. The positive height marks the
    // rows as bottom-up, the order in which dibBits24() writes them.
    QByteArray b;
    put32le(b, 40);
    put32le(b, std::uint32_t(w));
    put32le(b, std::uint32_t(h));
    put16le(b, 1);
    put16le(b, 24);
    put32le(b, 0);
    put32le(b, 0);
    put32le(b, 2835);
    put32le(b, 2835);
    put32le(b, 0);
    put32le(b, 0);
    return b;
}
inline QByteArray dibBits24(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    QByteArray b;
    // Rows are padded to a multiple of four bytes: a width of 4 needs exactly 12, while a width of
    // 5 needs 15 and takes 16.
    const int stride = (image.width() * 3 + 3) & ~3;
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        const uchar* src = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            // Swaps red and blue, as a 24-bit bitmap stores blue first.
            row[3 * x] = char(src[3 * x + 2]);
            row[3 * x + 1] = char(src[3 * x + 1]);
            row[3 * x + 2] = char(src[3 * x]);
        }
        b.append(row);
    }
    return b;
}

// ---- Windows metafiles -----------------------------------------------------------
class WmfWriter {
public:
    // Parameters as 16-bit words, in the order they are stored.
    WmfWriter& record(int function, std::initializer_list<int> words)
    {
        QByteArray params;
        for (int w : words)
            put16le(params, w);
        return raw(function, params);
    }
    WmfWriter& raw(int function, QByteArray params)
    {
        // Sizes are counted in 16-bit words, so an odd byte count needs padding.
        if (params.size() % 2)
            params.append('\0');
        QByteArray r;
        // The size includes its own two words and the one of the function: a record with one
        // parameter has size 4.
        put32le(r, std::uint32_t(3 + params.size() / 2));
        put16le(r, function);
        r.append(params);
        maxRecord_ = std::max<std::uint32_t>(maxRecord_, std::uint32_t(r.size() / 2));
        records_.append(r);
        return *this;
    }
    static QByteArray colourWords(QColor c)
    {
        QByteArray b;
        put32le(b, colorRef(c));
        return b;
    }
    WmfWriter& pen(int style, int width, QColor c)
    {
        QByteArray p;
        put16le(p, style); put16le(p, width); put16le(p, 0); p.append(colourWords(c));
        return raw(0x02FA, p);
    }
    WmfWriter& brush(int style, QColor c, int hatch = 0)
    {
        QByteArray p;
        put16le(p, style); p.append(colourWords(c)); put16le(p, hatch);
        return raw(0x02FC, p);
    }
    WmfWriter& font(int height, const QByteArray& face, int weight = 400)
    {
        QByteArray p;
        put16le(p, height); put16le(p, 0); put16le(p, 0); put16le(p, 0); put16le(p, weight);
        p.append(QByteArray(8, '\0'));
        // The name field has a fixed 32 bytes; cutting at 31 leaves at least one zero to end it.
        QByteArray name = face.left(31);
        name.append(QByteArray(32 - name.size(), '\0'));
        p.append(name);
        return raw(0x02FB, p);
    }
    WmfWriter& colour(int function, QColor c) { return raw(function, colourWords(c)); }
    WmfWriter& textOut(int x, int y, const QByteArray& text)
    {
        QByteArray p;
        // The count is the length before padding, so "Abc" is stored as 03 00 41 62 63 00, and
        // then y before x.
        put16le(p, int(text.size()));
        p.append(text);
        if (text.size() % 2)
            p.append('\0');
        put16le(p, y);
        put16le(p, x);
        return raw(0x0521, p);
    }
    WmfWriter& stretchDib(const QRect& dest, const QImage& image)
    {
        QByteArray p;
        put32le(p, 0x00CC0020);
        put16le(p, 0); // colours as RGB
        // Source first, then destination, each as height, width, y, x.
        put16le(p, image.height()); put16le(p, image.width()); put16le(p, 0); put16le(p, 0);
        put16le(p, dest.height()); put16le(p, dest.width()); put16le(p, dest.y()); put16le(p, dest.x());
        p.append(dibInfo24(image.width(), image.height()));
        p.append(dibBits24(image));
        return raw(0x0F43, p);
    }

    // The whole file: an optional placeable header, the header, the records and the end record.
    QByteArray bytes(int objects, bool placeable, QRect box = {}, int inch = 96) const
    {
        QByteArray out;
        if (placeable) {
            put32le(out, 0x9AC6CDD7);
            put16le(out, 0);
            // QRect::right() and bottom() name the last pixel inside, so adding 1 gives the outer
            // edge: a box 240 wide from 0 is stored with right 240.
            put16le(out, box.left()); put16le(out, box.top()); put16le(out, box.right() + 1); put16le(out, box.bottom() + 1);
            put16le(out, inch);
            put32le(out, 0);
            int sum = 0;
            // The checksum is the exclusive or of the ten words written so far, so it has to be
            // computed before it is appended.
            for (int i = 0; i < out.size(); i += 2)
                sum ^= (uchar(out[i]) | (uchar(out[i + 1]) << 8));
            put16le(out, sum);
        }
        // The length is given because the data holds zero bytes, at which a plain string would
        // end.
        const QByteArray end = QByteArray("\x03\x00\x00\x00\x00\x00", 6);
        // The file length in words: 9 for the header, then the records and the end record. The
        // placeable header is not counted.
        const std::uint32_t words = std::uint32_t(9 + (records_.size() + end.size()) / 2);
        put16le(out, 1);
        put16le(out, 9);
        put16le(out, 0x0300);
        put32le(out, words);
        put16le(out, objects);
        put32le(out, std::max<std::uint32_t>(maxRecord_, 3));
        put16le(out, 0);
        out.append(records_);
        out.append(end);
        return out;
    }

private:
    QByteArray records_;
    // In words. Starts at the size of the end record, which bytes() adds without raw().
    std::uint32_t maxRecord_ = 3;
};

// ---- enhanced metafiles -----------------------------------------------------------
class EmfWriter {
public:
    // The record's contents after its type and size, as 32-bit values.
    EmfWriter& record(std::uint32_t type, std::initializer_list<std::int64_t> values)
    {
        // The 64-bit type lets negative ints and unsigned colours share a list without narrowing.
        // The cast keeps the low 32 bits, so -30 is stored as 0xFFFFFFE2.
        QByteArray payload;
        for (auto v : values)
            put32le(payload, std::uint32_t(v));
        return raw(type, payload);
    }
    EmfWriter& raw(std::uint32_t type, QByteArray payload)
    {
        // Unlike in WmfWriter, sizes are in bytes, records are aligned to four, and the size
        // includes the 8 bytes of type and size.
        while (payload.size() % 4)
            payload.append('\0');
        QByteArray r;
        put32le(r, type);
        put32le(r, std::uint32_t(8 + payload.size()));
        r.append(payload);
        records_.append(r);
        ++count_;
        return *this;
    }
    EmfWriter& font(int slot, int height, const QString& face, int weight = 400)
    {
        QByteArray p;
        put32le(p, std::uint32_t(slot));
        put32le(p, std::uint32_t(height)); put32le(p, 0); put32le(p, 0); put32le(p, 0); put32le(p, std::uint32_t(weight));
        p.append(QByteArray(8, '\0'));
        for (int i = 0; i < 32; ++i)
            put16le(p, i < face.size() ? face[i].unicode() : 0);
        return raw(82, p);
    }
    EmfWriter& textOut(int x, int y, const QString& text)
    {
        QByteArray p;
        put32le(p, 0); put32le(p, 0); put32le(p, 0); put32le(p, 0); // bounds
        put32le(p, 1);                                             // graphics mode
        put32le(p, 0); put32le(p, 0);                              // scales
        put32le(p, std::uint32_t(x)); put32le(p, std::uint32_t(y));
        put32le(p, std::uint32_t(text.size()));
        // Counted from the start of the record: 8 bytes of type and size plus 68 of fields. Adding
        // a field above or below moves the string and changes this number.
        put32le(p, 76);                                            // string after the fixed part
        put32le(p, 0);                                             // options
        put32le(p, 0); put32le(p, 0); put32le(p, 0); put32le(p, 0); // rectangle
        put32le(p, 0);                                             // no advances
        for (QChar c : text)
            put16le(p, c.unicode());
        return raw(84, p);
    }
    EmfWriter& stretchDib(const QRect& dest, const QImage& image)
    {
        const QByteArray info = dibInfo24(image.width(), image.height());
        const QByteArray bits = dibBits24(image);
        QByteArray p;
        put32le(p, 0); put32le(p, 0); put32le(p, 0); put32le(p, 0); // bounds
        put32le(p, std::uint32_t(dest.x())); put32le(p, std::uint32_t(dest.y()));
        put32le(p, 0); put32le(p, 0);
        put32le(p, std::uint32_t(image.width())); put32le(p, std::uint32_t(image.height()));
        // Offsets from the start of the record: the fixed part takes 80 bytes, type and size
        // included, the bitmap header follows it, and the pixels start at 80 + 40 = 120.
        put32le(p, 80); put32le(p, std::uint32_t(info.size()));
        put32le(p, std::uint32_t(80 + info.size())); put32le(p, std::uint32_t(bits.size()));
        put32le(p, 0);          // colours as RGB
        put32le(p, 0x00CC0020); // SRCCOPY
        put32le(p, std::uint32_t(dest.width())); put32le(p, std::uint32_t(dest.height()));
        p.append(info);
        p.append(bits);
        return raw(81, p);
    }

    // bounds in device pixels, frame in 0.01 mm; the device is 96 dpi.
    QByteArray bytes(int handles, QRect bounds, QRect frame) const
    {
        QByteArray end;
        // The end record repeats its size of 20 as its last field.
        put32le(end, 14); put32le(end, 20); put32le(end, 0); put32le(end, 16); put32le(end, 20);
        QByteArray h;
        put32le(h, 1);
        put32le(h, 108);
        for (int v : {bounds.left(), bounds.top(), bounds.right(), bounds.bottom(), frame.left(), frame.top(),
                      frame.right(), frame.bottom()})
            put32le(h, std::uint32_t(v));
        put32le(h, 0x464D4520);
        put32le(h, 0x10000);
        put32le(h, std::uint32_t(108 + records_.size() + end.size()));
        // The header and the end record count too, though neither passes through raw().
        put32le(h, std::uint32_t(count_ + 2));
        put16le(h, handles);
        put16le(h, 0);
        put32le(h, 0); put32le(h, 0); put32le(h, 0); // description, palette
        put32le(h, 960); put32le(h, 960);             // device in pixels
        put32le(h, 254); put32le(h, 254);             // and in millimetres (96 dpi)
        put32le(h, 0); put32le(h, 0); put32le(h, 0);  // pixel format, OpenGL
        put32le(h, 254000); put32le(h, 254000);       // micrometres
        return h + records_ + end;
    }

private:
    QByteArray records_;
    int count_ = 0;
};

} // namespace fixtures
