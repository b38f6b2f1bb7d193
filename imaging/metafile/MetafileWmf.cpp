// Windows metafiles: a placeable header (optional), the standard header, then
// records of a 32-bit size in 16-bit words, a 16-bit function and 16-bit
// parameters, most of them in reverse order.
#include "imaging/metafile/MetafileDib.h"
#include "imaging/metafile/MetafileFormats.h"
#include "imaging/metafile/MetafilePlayer.h"
#include "imaging/ByteCursor.h"
#include "imaging/plain/ReaderErrors.h"

#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace {

// Sizes in bytes. The placeable header comes before the standard one, so a placeable file has its
// first record at byte 40 and a plain file at byte 18.
constexpr std::size_t kPlaceableSize = 22;
constexpr std::size_t kHeaderSize = 18;
// Longest side, in pixels, given to a file without a placeable header; larger windows are scaled
// down to it.
constexpr int kMaxPlainSide = 2048;

// Functions missing from this list reach the default case of playRecord and are passed over
// without stopping the walk.
enum : std::uint16_t {
    META_EOF = 0x0000, META_SAVEDC = 0x001E, META_CREATEPALETTE = 0x00F7, META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103, META_SETPOLYFILLMODE = 0x0106, META_RESTOREDC = 0x0127,
    META_SELECTCLIPREGION = 0x012C, META_SELECTOBJECT = 0x012D, META_SETTEXTALIGN = 0x012E,
    META_DIBCREATEPATTERNBRUSH = 0x0142, META_DELETEOBJECT = 0x01F0, META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201, META_SETTEXTCOLOR = 0x0209, META_SETWINDOWORG = 0x020B, META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D, META_SETVIEWPORTEXT = 0x020E, META_OFFSETWINDOWORG = 0x020F,
    META_LINETO = 0x0213, META_MOVETO = 0x0214, META_OFFSETCLIPRGN = 0x0220, META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB, META_CREATEBRUSHINDIRECT = 0x02FC, META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325, META_SCALEWINDOWEXT = 0x0410, META_EXCLUDECLIPRECT = 0x0415,
    META_INTERSECTCLIPRECT = 0x0416, META_ELLIPSE = 0x0418, META_RECTANGLE = 0x041B, META_SETPIXEL = 0x041F,
    META_TEXTOUT = 0x0521, META_POLYPOLYGON = 0x0538, META_ROUNDRECT = 0x061C, META_PATBLT = 0x061D,
    META_CREATEREGION = 0x06FF, META_ARC = 0x0817, META_PIE = 0x081A, META_CHORD = 0x0830,
    META_BITBLT = 0x0922, META_DIBBITBLT = 0x0940, META_EXTTEXTOUT = 0x0A32, META_STRETCHBLT = 0x0B23,
    META_DIBSTRETCHBLT = 0x0B41, META_SETDIBTODEV = 0x0D33, META_STRETCHDIB = 0x0F43,
};

// The parameters of one record, read with bounds checks: a word past the end reads 0.
struct WmfParams {
    // Borrowed from the file's bytes: a record is usable only while that array lives unchanged.
    // The count covers the parameters alone, not the three words of size and function before them.
    const std::uint8_t* data;
    std::size_t words;

    // Low byte first, then sign: the bytes 9C FF give 0xFF9C, which is -100. A short record
    // therefore plays with zeros for its missing words.
    std::int16_t s(std::size_t i) const { return i < words ? std::int16_t(data[2 * i] | (data[2 * i + 1] << 8)) : 0; }
    std::uint16_t u(std::size_t i) const { return std::uint16_t(s(i)); }
    // Low word first. Each half is checked on its own, so a value cut in the middle keeps its low
    // word and reads 0 above it.
    std::uint32_t u32(std::size_t i) const { return std::uint32_t(u(i)) | (std::uint32_t(u(i + 1)) << 16); }
    double d(std::size_t i) const { return s(i); }
    // Points of polygons are stored x first, unlike the single points of other records.
    QPointF point(std::size_t xAt) const { return {d(xAt), d(xAt + 1)}; }
    // A rectangle stored bottom, right, top, left.
    QRectF reversedRect(std::size_t at) const { return QRectF(QPointF(d(at + 3), d(at + 2)), QPointF(d(at + 1), d(at))); }
    // Does no check of its own: a caller reads at most bytesFrom of the same word, which is 0 at
    // or past the end.
    const std::uint8_t* bytesAt(std::size_t word) const { return data + 2 * word; }
    std::size_t bytesFrom(std::size_t word) const { return word < words ? 2 * (words - word) : 0; }
};

struct WmfRecord {
    std::uint16_t function;
    WmfParams params;
};

// Walks the records from the first one; calls visit for each until the end record.
// Returns false when a record runs past the end of the file.
template <typename Visit>
bool walkRecords(const QByteArray& bytes, qsizetype first, Visit visit)
{
    ByteCursor in(bytes.constData(), std::size_t(bytes.size()));
    // The cursor must reach the first record before anything is read; an offset it refuses counts
    // as a broken file.
    if (!in.seek(std::size_t(first)))
        return false;
    while (in.remaining() > 0) {
        const std::size_t start = in.position();
        auto size = in.u32le();
        auto function = in.u16le();
        // The size counts its own two words and the function word, so less than 3 is impossible,
        // and a size of 0 would keep the walk on the same record for ever. The product is taken in
        // 64 bits because a 32-bit size doubled can overflow. A tail too short to hold size and
        // function fails here as well.
        if (!size || !function || *size < 3 || std::uint64_t(*size) * 2 > in.size() - start)
            return false;
        if (*function == META_EOF)
            return true;
        // The cursor now stands after six bytes, at the first parameter. A record of size 5 spans
        // 10 bytes and has 2 parameter words.
        const WmfRecord record{*function, {in.here(), std::size_t(*size) - 3}};
        // A visitor that has seen enough is not an error, so the result stays true.
        if (!visit(record))
            return true;
        // Counted from the record's start, so the step does not depend on what was read inside it.
        in.seek(start + std::size_t(*size) * 2);
    }
    return true; // no end record: the file simply stops after its last record
}

// Text ends at the first zero byte or at size, whichever comes first; no terminator is required.
// Where Qt has no decoder for the code page, Latin-1 is used, which differs only in the bytes 80
// to 9F.
QString ansiText(const std::uint8_t* data, std::size_t size)
{
    const auto* chars = reinterpret_cast<const char*>(data);
    const std::size_t length = std::find(chars, chars + size, '\0') - chars;
    QStringDecoder decoder("windows-1252");
    if (decoder.isValid())
        return decoder.decode(QByteArrayView(chars, qsizetype(length)));
    return QString::fromLatin1(chars, qsizetype(length));
}

// The record is a 16-bit LOGFONT: five words, eight single bytes, then the face name. Words 1 and
// 3, the width and the orientation, are not used. Whatever a short record lacks keeps the default
// of LogFont.
GdiObject fontObject(const WmfParams& p)
{
    GdiObject object;
    object.kind = GdiObject::Font;
    LogFont& f = object.font;
    f.height = p.d(0);
    f.escapement = p.d(2);
    f.weight = p.s(4);
    const std::uint8_t* b = p.bytesAt(5);
    const std::size_t available = p.bytesFrom(5);
    if (available >= 3) {
        f.italic = b[0] != 0;
        f.underline = b[1] != 0;
        f.strikeOut = b[2] != 0;
    }
    // The face name starts at byte 8 of the tail and takes at most 32 bytes; it may fill them
    // without a terminator.
    if (available > 8)
        f.face = ansiText(b + 8, std::min<std::size_t>(available - 8, 32));
    return object;
}

// A packed bitmap from the given word on; src in the bitmap's own pixels, top row first.
void drawDib(MetafilePlayer& player, const WmfParams& p, std::size_t dibAt, const QRectF& dest, QRectF src,
             std::uint32_t rop, bool sourceFromBottom)
{
    const std::uint8_t* dib = p.bytesAt(dibAt);
    const std::size_t size = p.bytesFrom(dibAt);
    // The player is asked before decoding, so a bitmap it refuses costs only a look at its header.
    if (!player.affordBitmap(dibPixels(dib, size)))
        return;
    const QImage image = decodePackedDib(dib, size);
    if (image.isNull())
        return;
    // Here the record measures the source from the bottom row, while the decoded image has its top
    // row first. With an image 100 high, a source at 10 with height 30 moves to 100 - 10 - 30 =
    // 60.
    if (sourceFromBottom && dibBottomUp(dib, size))
        src.moveTop(image.height() - src.top() - src.height());
    player.bitmap(dest, image, src, rop);
}

// Turns one record into calls on the player, which holds all drawing state. With parameters in
// reverse order, y comes before x, hence the many pairs of word 1 and word 0.
void playRecord(MetafilePlayer& player, const WmfRecord& record)
{
    const WmfParams& p = record.params;
    switch (record.function) {
    case META_SAVEDC: player.saveState(); break;
    case META_RESTOREDC: player.restoreState(p.s(0)); break;
    case META_SETBKMODE: player.setBackgroundMode(p.s(0)); break;
    case META_SETMAPMODE: player.setMapMode(p.s(0)); break;
    case META_SETPOLYFILLMODE: player.setPolyFillMode(p.s(0)); break;
    case META_SETTEXTALIGN: player.setTextAlign(p.u(0)); break;
    case META_SETBKCOLOR: player.setBackgroundColour(p.u32(0)); break;
    case META_SETTEXTCOLOR: player.setTextColour(p.u32(0)); break;
    case META_SETWINDOWORG: player.setWindowOrg({p.d(1), p.d(0)}); break;
    case META_SETWINDOWEXT: player.setWindowExt({p.d(1), p.d(0)}); break;
    case META_OFFSETWINDOWORG: player.setWindowOrg(player.windowOrg() + QPointF(p.d(1), p.d(0))); break;
    case META_SCALEWINDOWEXT:
        // The words are y divisor, y factor, x divisor, x factor. A zero divisor leaves the extent
        // alone. An x extent of 1000 with factor 1 and divisor 2 becomes 500.
        if (p.s(0) != 0 && p.s(2) != 0)
            player.setWindowExt({player.windowExt().x() * p.d(3) / p.d(2), player.windowExt().y() * p.d(1) / p.d(0)});
        break;
    // The player maps the window onto the picture's frame; the file's own viewport is not used.
    case META_SETVIEWPORTORG: case META_SETVIEWPORTEXT: break;

    case META_SELECTOBJECT: player.selectObject(p.u(0)); break;
    case META_DELETEOBJECT: player.deleteObject(p.u(0)); break;
    // The width is a point of which only x, word 1, counts; word 2 is passed over and the colour
    // starts at word 3.
    case META_CREATEPENINDIRECT: player.createObjectInFreeSlot(gdi::pen(p.u(0), p.d(1), p.u32(3))); break;
    case META_CREATEBRUSHINDIRECT: player.createObjectInFreeSlot(gdi::brush(p.u(0), p.u32(1), p.u(3))); break;
    case META_CREATEFONTINDIRECT: player.createObjectInFreeSlot(fontObject(p)); break;
    case META_DIBCREATEPATTERNBRUSH:
        if (player.affordBitmap(dibPixels(p.bytesAt(2), p.bytesFrom(2))))
            player.createObjectInFreeSlot(gdi::patternBrush(decodePackedDib(p.bytesAt(2), p.bytesFrom(2))));
        break;
    // The pattern in this record is not decoded; a plain grey brush takes its slot.
    case META_CREATEPATTERNBRUSH: player.createObjectInFreeSlot(gdi::brush(0, 0x808080, 0)); break;
    // Later records name objects by slot number, so even an object that is not interpreted has to
    // occupy one, or the following objects would get the wrong numbers.
    case META_CREATEPALETTE: case META_CREATEREGION: player.createObjectInFreeSlot(GdiObject{}); break;

    case META_INTERSECTCLIPRECT: player.intersectClipRect(p.reversedRect(0)); break;
    case META_EXCLUDECLIPRECT: player.excludeClipRect(p.reversedRect(0)); break;
    case META_OFFSETCLIPRGN: player.offsetClip({p.d(1), p.d(0)}); break;
    case META_SELECTCLIPREGION: break; // regions are not interpreted

    case META_MOVETO: player.moveTo({p.d(1), p.d(0)}); break;
    case META_LINETO: player.lineTo({p.d(1), p.d(0)}); break;
    case META_RECTANGLE: player.rectangle(p.reversedRect(0)); break;
    case META_ELLIPSE: player.ellipse(p.reversedRect(0)); break;
    // The first two words are the height and width of the corner ellipse; the rectangle follows
    // them.
    case META_ROUNDRECT: player.roundRect(p.reversedRect(2), QSizeF(p.d(1), p.d(0))); break;
    case META_ARC: case META_PIE: case META_CHORD: {
        const auto kind = record.function == META_ARC ? MetafilePlayer::ArcKind::Arc
            : record.function == META_PIE ? MetafilePlayer::ArcKind::Pie : MetafilePlayer::ArcKind::Chord;
        // The end point is stored first, then the start point, then the bounding rectangle; the
        // player gets the start before the end.
        player.arc(p.reversedRect(4), {p.d(3), p.d(2)}, {p.d(1), p.d(0)}, kind);
        break;
    }
    case META_POLYGON: case META_POLYLINE: {
        // A negative count is taken as 0, and the count never exceeds the points present: 9 words
        // hold the count and 4 points. In a record without parameters the count itself reads 0, so
        // the wrapped subtraction does not matter.
        const std::size_t count = std::min<std::size_t>(std::max<int>(p.s(0), 0), (p.words - 1) / 2);
        std::vector<QPointF> points;
        points.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            points.push_back(p.point(1 + 2 * i));
        if (record.function == META_POLYGON)
            player.polygon(points);
        else
            player.polyline(points);
        break;
    }
    case META_POLYPOLYGON: {
        // The counts of all polygons come first, then all their points. For 2 polygons of 3 and 4
        // points, the counts are words 1 and 2, the first polygon starts at word 3 and the second
        // at word 9.
        const std::size_t polygons = std::min<std::size_t>(p.u(0), p.words);
        std::size_t at = 1 + polygons;
        std::vector<std::vector<QPointF>> all;
        for (std::size_t k = 0; k < polygons && at < p.words; ++k) {
            // Limited to the points left in the record, so a stated count cannot make the reserve
            // larger than the data.
            const std::size_t count = std::min<std::size_t>(p.u(1 + k), (p.words - at) / 2);
            std::vector<QPointF> points;
            points.reserve(count);
            for (std::size_t i = 0; i < count; ++i, at += 2)
                points.push_back(p.point(at));
            all.push_back(std::move(points));
        }
        player.polyPolygon(all);
        break;
    }
    case META_SETPIXEL: player.setPixel({p.d(3), p.d(2)}, p.u32(0)); break;

    case META_TEXTOUT: {
        const std::size_t length = std::min<std::size_t>(std::max<int>(p.s(0), 0), p.bytesFrom(1));
        // The string is padded to whole words and the position follows it. A length of 5 takes
        // words 1 to 3, so y is word 4 and x is word 5.
        const std::size_t after = 1 + (length + 1) / 2;
        player.text({p.d(after + 1), p.d(after)}, ansiText(p.bytesAt(1), length), {}, 0, {});
        break;
    }
    case META_EXTTEXTOUT: {
        const unsigned options = p.u(3);
        std::size_t at = 4;
        QRectF rect;
        // The rectangle is present only with one of these options, and is stored left, top, right,
        // bottom. It pushes the string from word 4 to word 8.
        if (options & (gdi::ETO_OPAQUE | gdi::ETO_CLIPPED)) {
            rect = QRectF(QPointF(p.d(4), p.d(5)), QPointF(p.d(6), p.d(7)));
            at = 8;
        }
        const std::size_t length = std::min<std::size_t>(std::max<int>(p.s(2), 0), p.bytesFrom(at));
        const QString text = ansiText(p.bytesAt(at), length);
        std::vector<double> dx;
        const std::size_t dxAt = at + (length + 1) / 2;
        // The advances are optional and used only when there is one for every byte of the string.
        // With length 5 and no rectangle they start at word 7, so 12 words are needed. Text cut at
        // a zero byte takes only the first ones.
        if (p.words >= dxAt + length)
            for (std::size_t i = 0; i < std::size_t(text.size()) && i < length; ++i)
                dx.push_back(p.d(dxAt + i));
        player.text({p.d(1), p.d(0)}, text, dx, options, rect);
        break;
    }

    case META_PATBLT:
        player.patternFill(QRectF(p.d(5), p.d(4), p.d(3), p.d(2)), p.u32(0));
        break;
    case META_BITBLT: case META_DIBBITBLT:
        // This form has an unused word where the bitmap form has none, so the destination sits one
        // word later: height at 5 instead of 4. The length of the record is what tells the two
        // apart.
        if (p.words == 9) // without a bitmap: a pattern fill
            player.patternFill(QRectF(p.d(8), p.d(7), p.d(6), p.d(5)), p.u32(0));
        else if (record.function == META_DIBBITBLT)
            drawDib(player, p, 8, QRectF(p.d(7), p.d(6), p.d(5), p.d(4)), QRectF(p.d(3), p.d(2), p.d(5), p.d(4)),
                    p.u32(0), false);
        break;
    case META_STRETCHBLT: case META_DIBSTRETCHBLT:
        // As above, 11 words mean no bitmap, and the destination starts at word 7 rather than 6.
        if (p.words == 11)
            player.patternFill(QRectF(p.d(10), p.d(9), p.d(8), p.d(7)), p.u32(0));
        else if (record.function == META_DIBSTRETCHBLT)
            drawDib(player, p, 10, QRectF(p.d(9), p.d(8), p.d(7), p.d(6)), QRectF(p.d(5), p.d(4), p.d(3), p.d(2)),
                    p.u32(0), false);
        break;
    case META_STRETCHDIB:
        drawDib(player, p, 11, QRectF(p.d(10), p.d(9), p.d(8), p.d(7)), QRectF(p.d(6), p.d(5), p.d(4), p.d(3)),
                p.u32(0), true);
        break;
    // No raster operation is stored, so it is a plain copy, and the source takes the destination's
    // size because the record has only one.
    case META_SETDIBTODEV:
        drawDib(player, p, 9, QRectF(p.d(8), p.d(7), p.d(6), p.d(5)), QRectF(p.d(4), p.d(3), p.d(6), p.d(5)),
                gdi::SRCCOPY, true);
        break;
    default: break;
    }
}

} // namespace

// Checks both headers and walks every record before anything is drawn, so a damaged file fails
// here with throwBadPicture and not halfway through playback.
MetafileLayout layoutWindowsMetafile(const QByteArray& bytes)
{
    ByteCursor in(bytes.constData(), std::size_t(bytes.size()));
    MetafileLayout layout;
    auto key = in.u32le();
    if (!key)
        throwBadPicture();
    bool placeable = *key == kPlaceableKey;
    if (placeable) {
        in.skip(2); // handle
        // Declarators are evaluated from left to right, so the fields are read in file order; as
        // arguments of one call their order would not be certain.
        auto left = in.i16le(), top = in.i16le(), right = in.i16le(), bottom = in.i16le();
        auto inch = in.u16le();
        if (!left || !top || !right || !bottom || !inch || *inch == 0)
            throwBadPicture();
        // The corners are kept as given: a frame with right before left has a negative width,
        // which carries the mirroring into the window. Only the pixel sizes below use absolute
        // values.
        layout.frame = QRectF(QPointF(*left, *top), QPointF(*right, *bottom));
        layout.pixelsPerMm = *inch / 25.4;
        // 16-bit coordinates: at most 65535 * 96 pixels a side.
        layout.width = int(std::lround(std::fabs(layout.frame.width()) * 96.0 / *inch));
        // 96 pixels to the inch: 2880 units at 1440 to the inch are 2 inches, or 192 pixels.
        layout.height = int(std::lround(std::fabs(layout.frame.height()) * 96.0 / *inch));
        // The fields read so far end at byte 16; this steps over the last six bytes of the header.
        in.seek(kPlaceableSize);
    } else {
        // The four bytes tested as a key belong to the standard header, so it is read again from
        // the start.
        in.seek(0);
    }

    const std::size_t headerAt = in.position();
    auto type = in.u16le(), headerWords = in.u16le(), version = in.u16le();
    auto totalWords = in.u32le();
    auto objects = in.u16le();
    if (!type || !headerWords || !version || !totalWords || !objects || (*type != 1 && *type != 2)
        || *headerWords != 9)
        throwBadPicture();
    // A file shorter than its header says was cut. Vector editors count the
    // placeable header in the size too.
    const std::uint64_t statedBytes = std::uint64_t(*totalWords) * 2;
    // A placeable file of 1022 bytes may state 1000 bytes or the full 1022. Bytes beyond the
    // stated size are accepted.
    if (statedBytes > in.size() - headerAt && !(placeable && statedBytes <= in.size()))
        throwBadPicture();
    layout.objectSlots = *objects;
    layout.firstRecord = qsizetype(headerAt + kHeaderSize);

    // A plain file takes its frame from its window; logical units count as pixels.
    std::optional<QPointF> org, ext;
    // Only the first origin and extent count; later ones belong to the drawing. The visitor never
    // stops the walk, so a false result can only mean a broken record. Placeable files are walked
    // for that check alone.
    const bool whole = walkRecords(bytes, layout.firstRecord, [&](const WmfRecord& r) {
        if (r.function == META_SETWINDOWORG && !org)
            org = QPointF(r.params.d(1), r.params.d(0));
        if (r.function == META_SETWINDOWEXT && !ext)
            ext = QPointF(r.params.d(1), r.params.d(0));
        return true;
    });
    if (!whole)
        throwBadPicture();
    if (!placeable) {
        if (!ext || ext->x() == 0 || ext->y() == 0)
            throwBadPicture();
        const QPointF o = org.value_or(QPointF(0, 0));
        layout.frame = QRectF(o, QSizeF(ext->x(), ext->y()));
        double w = std::fabs(ext->x()), h = std::fabs(ext->y());
        // Never enlarges, and keeps the proportions: 4096 by 1024 is halved to 2048 by 512.
        const double shrink = std::min(1.0, kMaxPlainSide / std::max(w, h));
        // A very thin window could round to nothing: 5000 by 1 shrinks to a height of 0.41, which
        // becomes 1.
        layout.width = std::max(1, int(std::lround(w * shrink)));
        layout.height = std::max(1, int(std::lround(h * shrink)));
    }
    return layout;
}

// Needs the layout made from these same bytes, since it holds the offset of the first record.
// Window and viewport both start as the frame, so units map one to one; playRecord ignores
// viewport records, so only the window changes afterwards.
void playWindowsMetafile(const QByteArray& bytes, const MetafileLayout& layout, MetafilePlayer& player)
{
    // Logical units start as the frame's units: the window is the frame until the file sets its own.
    player.setMapMode(gdi::MM_ANISOTROPIC);
    player.setWindowOrg(layout.frame.topLeft());
    player.setWindowExt({layout.frame.width(), layout.frame.height()});
    player.setViewportOrg(layout.frame.topLeft());
    player.setViewportExt({layout.frame.width(), layout.frame.height()});
    // The result is not needed, as the layout's walk has already found every record whole. The
    // player can end the playback early through nextRecord; what was drawn until then stays.
    walkRecords(bytes, layout.firstRecord, [&](const WmfRecord& record) {
        if (!player.nextRecord())
            return false;
        playRecord(player, record);
        return true;
    });
}
