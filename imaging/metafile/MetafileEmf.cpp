// Enhanced metafiles: records of a 32-bit type and a 32-bit size in bytes,
// starting with the header record and ending with the end record.
#include "imaging/metafile/MetafileDib.h"
#include "imaging/metafile/MetafileFormats.h"
#include "imaging/metafile/MetafilePlayer.h"
#include "imaging/ByteCursor.h"
#include "imaging/plain/ReaderErrors.h"

#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace {

// The last field that layoutEnhancedMetafile reads, the device height in millimetres, ends at byte
// 88.
constexpr std::size_t kMinHeaderSize = 88;
// Set in an object index that names a stock object; the remaining bits are then its number.
constexpr std::uint32_t kStockObject = 0x80000000;

enum : std::uint32_t {
    EMR_HEADER = 1, EMR_POLYBEZIER = 2, EMR_POLYGON = 3, EMR_POLYLINE = 4, EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6, EMR_POLYPOLYLINE = 7, EMR_POLYPOLYGON = 8, EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10, EMR_SETVIEWPORTEXTEX = 11, EMR_SETVIEWPORTORGEX = 12, EMR_EOF = 14,
    EMR_SETPIXELV = 15, EMR_SETMAPMODE = 17, EMR_SETBKMODE = 18, EMR_SETPOLYFILLMODE = 19,
    EMR_SETTEXTALIGN = 22, EMR_SETTEXTCOLOR = 24, EMR_SETBKCOLOR = 25, EMR_OFFSETCLIPRGN = 26,
    EMR_MOVETOEX = 27, EMR_EXCLUDECLIPRECT = 29, EMR_INTERSECTCLIPRECT = 30, EMR_SCALEVIEWPORTEXTEX = 31,
    EMR_SCALEWINDOWEXTEX = 32, EMR_SAVEDC = 33, EMR_RESTOREDC = 34, EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36, EMR_SELECTOBJECT = 37, EMR_CREATEPEN = 38, EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40, EMR_ELLIPSE = 42, EMR_RECTANGLE = 43, EMR_ROUNDRECT = 44, EMR_ARC = 45,
    EMR_CHORD = 46, EMR_PIE = 47, EMR_CREATEPALETTE = 49, EMR_LINETO = 54, EMR_ARCTO = 55,
    EMR_SETARCDIRECTION = 57, EMR_SETMITERLIMIT = 58, EMR_BEGINPATH = 59, EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61, EMR_FILLPATH = 62, EMR_STROKEANDFILLPATH = 63, EMR_STROKEPATH = 64,
    EMR_SELECTCLIPPATH = 67, EMR_ABORTPATH = 68, EMR_EXTSELECTCLIPRGN = 75, EMR_BITBLT = 76,
    EMR_STRETCHBLT = 77, EMR_SETDIBITSTODEVICE = 80, EMR_STRETCHDIBITS = 81, EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83, EMR_EXTTEXTOUTW = 84, EMR_POLYBEZIER16 = 85, EMR_POLYGON16 = 86, EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88, EMR_POLYLINETO16 = 89, EMR_POLYPOLYLINE16 = 90, EMR_POLYPOLYGON16 = 91,
    EMR_CREATEMONOBRUSH = 93, EMR_CREATEDIBPATTERNBRUSHPT = 94, EMR_EXTCREATEPEN = 95, EMR_ALPHABLEND = 114,
};

// One record's bytes, read with bounds checks: a field past the end reads 0.
struct EmfRecord {
    std::uint32_t type;
    const std::uint8_t* data;
    std::size_t size;

    // Gives 0 unless all four bytes fit, so playRecord can read fixed offsets without checking the
    // length of each record first. The bytes are joined low byte first, which works for any
    // alignment of data and any byte order of the machine.
    std::uint32_t u32(std::size_t at) const
    {
        return at + 4 <= size ? std::uint32_t(data[at]) | (std::uint32_t(data[at + 1]) << 8)
                | (std::uint32_t(data[at + 2]) << 16) | (std::uint32_t(data[at + 3]) << 24)
                              : 0;
    }
    std::int32_t i32(std::size_t at) const { return std::int32_t(u32(at)); }
    std::int16_t i16(std::size_t at) const { return at + 2 <= size ? std::int16_t(data[at] | (data[at + 1] << 8)) : 0; }
    double d(std::size_t at) const { return i32(at); }
    // Copies the bit pattern, so the result may be infinite or not a number. Callers have to test
    // it before they use it.
    float f(std::size_t at) const
    {
        const std::uint32_t bits = u32(at);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    QPointF point(std::size_t at) const { return {d(at), d(at + 4)}; }
    QPointF point16(std::size_t at) const { return {double(i16(at)), double(i16(at + 2))}; }
    QSizeF sizeAt(std::size_t at) const { return {d(at), d(at + 4)}; }
    // Built from two corners: a right edge to the left of the left edge gives a negative width,
    // which the player's shape and clip methods normalise.
    QRectF rect(std::size_t at) const { return QRectF(point(at), point(at + 8)); }
    // A block of this record given by an offset and a size; null when outside the record.
    const std::uint8_t* block(std::uint32_t offset, std::uint32_t length) const
    {
        // The length is compared with what remains after the offset, because the 32-bit sum could
        // wrap: 0xFFFFFFF0 + 0x20 gives 0x10. A length of 0 gives null as well, so an absent block
        // looks the same as one outside the record.
        return length > 0 && offset <= size && length <= size - offset ? data + offset : nullptr;
    }
};

// Steps from record to record by their stated sizes and hands each to visit. The result is false
// only for a malformed record. Reaching the end record, running out of bytes and a visit that
// returns false all give true, so a caller can't tell these apart; the end record itself is not
// visited.
template <typename Visit>
bool walkRecords(const QByteArray& bytes, Visit visit)
{
    ByteCursor in(bytes.constData(), std::size_t(bytes.size()));
    while (in.remaining() > 0) {
        const std::size_t start = in.position();
        auto type = in.u32le();
        auto size = in.u32le();
        // A size below 8 would not even cover the type and size fields, and a size of 0 would keep
        // the loop on the same record for ever.
        if (!type || !size || *size < 8 || *size > in.size() - start)
            return false;
        // The record points into bytes and copies nothing, so visit must not keep it beyond the
        // life of that array.
        const EmfRecord record{*type, in.data() + start, *size};
        if (*type == EMR_EOF || !visit(record))
            return true;
        in.seek(start + *size);
    }
    return true;
}

// Reads six consecutive floats in the order QTransform's constructor takes them. A value that is
// not finite, or reaches 1e7 in size, gives nothing, and callers then leave the world transform as
// it is.
std::optional<QTransform> transformAt(const EmfRecord& r, std::size_t at)
{
    const QTransform t(r.f(at), r.f(at + 4), r.f(at + 8), r.f(at + 12), r.f(at + 16), r.f(at + 20));
    const double v[] = {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
    if (!std::all_of(std::begin(v), std::end(v), [](double x) { return std::isfinite(x) && std::fabs(x) < 1e7; }))
        return std::nullopt;
    return t;
}

std::vector<QPointF> points(const EmfRecord& r, std::size_t countAt, bool small)
{
    const std::size_t stride = small ? 4 : 8;
    const std::size_t first = countAt + 4;
    // The stated count is cut to the points that fit, which also bounds the memory reserved. A
    // 40-byte record with its count at 24 has room for (40 - 28) / 4 = 3 small points, even if it
    // claims a million. The test of first keeps the subtraction from wrapping in a record too
    // short to hold the count.
    const std::size_t count = std::min<std::size_t>(r.u32(countAt), first <= r.size ? (r.size - first) / stride : 0);
    std::vector<QPointF> result;
    result.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        result.push_back(small ? r.point16(first + i * stride) : r.point(first + i * stride));
    return result;
}

std::vector<std::vector<QPointF>> polyPoints(const EmfRecord& r, bool small)
{
    // bounds, number of polygons, total points, counts, points
    const std::size_t stride = small ? 4 : 8;
    // Each group needs a 4-byte count inside the record, so a record can't hold more groups than
    // size / 4.
    const std::size_t groups = std::min<std::size_t>(r.u32(24), r.size / 4);
    // The points of all groups follow the last count without gaps. With two groups of 3 and 4
    // small points, the counts lie at 32 and 36, the first run at 40 and the second at 40 + 3 * 4
    // = 52.
    std::size_t at = 32 + groups * 4;
    std::vector<std::vector<QPointF>> result;
    for (std::size_t k = 0; k < groups && at < r.size; ++k) {
        // The loop condition guarantees at < r.size, so the subtraction can't wrap. A run with too
        // few bytes left is shortened; the groups after it find little or nothing.
        const std::size_t count = std::min<std::size_t>(r.u32(32 + k * 4), (r.size - at) / stride);
        std::vector<QPointF> pts;
        pts.reserve(count);
        for (std::size_t i = 0; i < count; ++i, at += stride)
            pts.push_back(small ? r.point16(at) : r.point(at));
        result.push_back(std::move(pts));
    }
    return result;
}

// Bytes 8 to 11 hold the object slot and the font description starts at 12. The face name takes at
// most 32 UTF-16 units from byte 40, and ends earlier at a zero unit or at the end of the record.
GdiObject fontObject(const EmfRecord& r)
{
    GdiObject object;
    object.kind = GdiObject::Font;
    LogFont& f = object.font;
    f.height = r.d(12);
    f.escapement = r.d(20);
    f.weight = r.i32(28);
    f.italic = r.size > 32 && r.data[32];
    f.underline = r.size > 33 && r.data[33];
    f.strikeOut = r.size > 34 && r.data[34];
    for (std::size_t at = 40; at + 2 <= r.size && at < 40 + 64; at += 2) {
        const char16_t c = char16_t(r.i16(at));
        if (c == 0)
            break;
        f.face.append(QChar(c));
    }
    return object;
}

// A bitmap of the record, when the playback's budget pays for its decoding.
QImage bitmapOf(MetafilePlayer& player, const EmfRecord& r, std::size_t infoAt)
{
    // offBmi, cbBmi, offBits, cbBits
    const std::uint32_t offInfo = r.u32(infoAt), infoSize = r.u32(infoAt + 4);
    const std::uint32_t offBits = r.u32(infoAt + 8), bitsSize = r.u32(infoAt + 12);
    const std::uint8_t* info = r.block(offInfo, infoSize);
    // The order matters: the pixels are read from the header and charged to the budget before
    // anything is decoded, so a file with many huge bitmaps runs out of budget instead of time.
    // The charge stays even if the decoding then fails.
    if (!info || !player.affordBitmap(dibPixels(info, infoSize)))
        return {};
    return decodeMetafileDib(info, infoSize, r.block(offBits, bitsSize), bitsSize);
}

// Tells the blit cases whether to flip the source rectangle. infoAt is the position of the same
// offset and size fields that bitmapOf reads.
bool bottomUpAt(const EmfRecord& r, std::size_t infoAt)
{
    const std::uint8_t* info = r.block(r.u32(infoAt), r.u32(infoAt + 4));
    return info && dibBottomUp(info, r.u32(infoAt + 4));
}

void text(MetafilePlayer& player, const EmfRecord& r, bool wide)
{
    // bounds, graphics mode, scales, then the text: reference, count, string offset, options, rectangle, advances
    const QPointF reference = r.point(36);
    const std::uint32_t count = r.u32(44), offString = r.u32(48), options = r.u32(52), offDx = r.u32(72);
    const QRectF rect = r.rect(56);
    QString string;
    // The product count * 2 is 32-bit and can wrap: 0x80000001 doubles to 2, which block may well
    // accept. Comparing count itself with the record's size refuses such a count before the loop
    // runs. The advances below need the same test for count * 4.
    if (const std::uint8_t* s = r.block(offString, wide ? count * 2 : count); s && count < r.size) {
        if (wide) {
            for (std::uint32_t i = 0; i < count; ++i)
                string.append(QChar(char16_t(s[2 * i] | (s[2 * i + 1] << 8))));
        } else {
            QStringDecoder decoder("windows-1252");
            const QByteArrayView raw(reinterpret_cast<const char*>(s), qsizetype(count));
            // Qt can be built without this codec. Latin-1 then stands in for it, and differs only
            // for the bytes 0x80 to 0x9F.
            string = decoder.isValid() ? QString(decoder.decode(raw)) : QString::fromLatin1(raw);
        }
    }
    // An offset of 0 says there are no advances (the record's start is its header).
    std::vector<double> dx;
    if (offDx != 0 && count < r.size && r.block(offDx, count * 4))
        for (std::uint32_t i = 0; i < count; ++i)
            dx.push_back(r.i32(offDx + i * 4));
    player.text(reference, string, dx, options, rect);
}

void playRecord(MetafilePlayer& player, const EmfRecord& r)
{
    using Arc = MetafilePlayer::ArcKind;
    // Offsets count from the start of the record, so its own fields begin at 8, after type and
    // size. A type without a case, the header record among them, is passed over.
    switch (r.type) {
    case EMR_SETWINDOWEXTEX: player.setWindowExt(r.point(8)); break;
    case EMR_SETWINDOWORGEX: player.setWindowOrg(r.point(8)); break;
    case EMR_SETVIEWPORTEXTEX: player.setViewportExt(r.point(8)); break;
    case EMR_SETVIEWPORTORGEX: player.setViewportOrg(r.point(8)); break;
    case EMR_SCALEVIEWPORTEXTEX: case EMR_SCALEWINDOWEXTEX:
        // The fields are numerator and denominator for x, then for y. A zero denominator drops the
        // whole record. With an x extent of 1000 and the ratio 3/2 the new extent is 1500.
        if (r.i32(12) != 0 && r.i32(20) != 0) {
            const QPointF ext = r.type == EMR_SCALEWINDOWEXTEX ? player.windowExt() : player.viewportExt();
            const QPointF scaled(ext.x() * r.d(8) / r.d(12), ext.y() * r.d(16) / r.d(20));
            if (r.type == EMR_SCALEWINDOWEXTEX)
                player.setWindowExt(scaled);
            else
                player.setViewportExt(scaled);
        }
        break;
    case EMR_SETMAPMODE: player.setMapMode(r.i32(8)); break;
    case EMR_SETBKMODE: player.setBackgroundMode(r.i32(8)); break;
    case EMR_SETPOLYFILLMODE: player.setPolyFillMode(r.i32(8)); break;
    case EMR_SETTEXTALIGN: player.setTextAlign(r.u32(8)); break;
    case EMR_SETTEXTCOLOR: player.setTextColour(r.u32(8)); break;
    case EMR_SETBKCOLOR: player.setBackgroundColour(r.u32(8)); break;
    case EMR_SETARCDIRECTION: player.setArcClockwise(r.i32(8) == 2); break;
    case EMR_SETMITERLIMIT: {
        const float limit = r.f(8);
        // A limit outside this range, or one that is not a number, leaves the current limit in
        // force.
        if (std::isfinite(limit) && limit > 0 && limit < 1000)
            player.setMiterLimit(limit);
        break;
    }
    case EMR_SETWORLDTRANSFORM:
        if (auto t = transformAt(r, 8))
            player.setWorldTransform(*t);
        break;
    case EMR_MODIFYWORLDTRANSFORM: {
        // QTransform applies the left factor first. Mode 2 therefore puts the new matrix before
        // the current world transform and mode 3 puts it after. Mode 1 resets and needs no valid
        // matrix; in the other modes an unusable matrix changes nothing.
        auto t = transformAt(r, 8);
        switch (r.u32(32)) {
        case 1: player.setWorldTransform(QTransform()); break;
        case 2: if (t) player.setWorldTransform(*t * player.worldTransform()); break;
        case 3: if (t) player.setWorldTransform(player.worldTransform() * *t); break;
        case 4: if (t) player.setWorldTransform(*t); break;
        default: break;
        }
        break;
    }

    case EMR_SAVEDC: player.saveState(); break;
    case EMR_RESTOREDC: player.restoreState(r.i32(8)); break;

    case EMR_SELECTOBJECT: {
        const std::uint32_t index = r.u32(8);
        if (index & kStockObject)
            player.selectStockObject(index & ~kStockObject);
        else
            player.selectObject(int(index));
        break;
    }
    case EMR_DELETEOBJECT: player.deleteObject(int(r.u32(8))); break;
    case EMR_CREATEPEN: player.createObject(int(r.u32(8)), gdi::pen(r.u32(12), r.d(16), r.u32(24))); break;
    case EMR_EXTCREATEPEN: {
        const std::uint32_t style = r.u32(28);
        const bool geometric = (style & 0xF0000) != 0;
        // The width in the record counts only for a geometric pen; any other pen is passed on with
        // width 0.
        GdiObject pen = gdi::pen(style, geometric ? double(r.u32(32)) : 0, r.u32(40));
        if (r.u32(36) == 1) // hollow brush
            pen.nullPen = true;
        player.createObject(int(r.u32(8)), pen);
        break;
    }
    case EMR_CREATEBRUSHINDIRECT:
        player.createObject(int(r.u32(8)), gdi::brush(r.u32(12), r.u32(16), r.u32(20)));
        break;
    case EMR_CREATEDIBPATTERNBRUSHPT: case EMR_CREATEMONOBRUSH:
        // createObject runs even when bitmapOf gives a null image, so the slot is filled for the
        // select and delete records that refer to it later.
        player.createObject(int(r.u32(8)), gdi::patternBrush(bitmapOf(player, r, 16)));
        break;
    case EMR_EXTCREATEFONTINDIRECTW: player.createObject(int(r.u32(8)), fontObject(r)); break;
    case EMR_CREATEPALETTE: player.createObject(int(r.u32(8)), GdiObject{}); break;

    case EMR_EXCLUDECLIPRECT: player.excludeClipRect(r.rect(8)); break;
    case EMR_INTERSECTCLIPRECT: player.intersectClipRect(r.rect(8)); break;
    case EMR_OFFSETCLIPRGN: player.offsetClip(r.point(8)); break;
    case EMR_EXTSELECTCLIPRGN: {
        const std::uint32_t dataSize = r.u32(8);
        const int mode = r.i32(12);
        std::vector<QRectF> rects;
        // The region data starts at byte 16 with a 32-byte header of its own, whose rectangle
        // count lies at 24; the rectangles follow from byte 48. The count is limited by the data:
        // 64 bytes hold (64 - 32) / 16 = 2 rectangles. If the data is unusable, the list stays
        // empty and the mode decides what that means.
        if (dataSize >= 32 && r.block(16, dataSize)) {
            const std::size_t count = std::min<std::size_t>(r.u32(24), (dataSize - 32) / 16);
            for (std::size_t i = 0; i < count; ++i)
                rects.push_back(r.rect(48 + i * 16));
        }
        player.selectClipRects(rects, mode);
        break;
    }
    case EMR_SELECTCLIPPATH: player.selectClipPath(r.i32(8)); break;

    case EMR_MOVETOEX: player.moveTo(r.point(8)); break;
    case EMR_LINETO: player.lineTo(r.point(8)); break;
    case EMR_SETPIXELV: player.setPixel(r.point(8), r.u32(16)); break;
    case EMR_RECTANGLE: player.rectangle(r.rect(8)); break;
    case EMR_ELLIPSE: player.ellipse(r.rect(8)); break;
    case EMR_ROUNDRECT: player.roundRect(r.rect(8), r.sizeAt(24)); break;
    case EMR_ARC: player.arc(r.rect(8), r.point(24), r.point(32), Arc::Arc); break;
    case EMR_CHORD: player.arc(r.rect(8), r.point(24), r.point(32), Arc::Chord); break;
    case EMR_PIE: player.arc(r.rect(8), r.point(24), r.point(32), Arc::Pie); break;
    case EMR_ARCTO: player.arc(r.rect(8), r.point(24), r.point(32), Arc::ArcTo); break;

    case EMR_POLYGON: case EMR_POLYGON16: player.polygon(points(r, 24, r.type == EMR_POLYGON16)); break;
    case EMR_POLYLINE: case EMR_POLYLINE16: player.polyline(points(r, 24, r.type == EMR_POLYLINE16)); break;
    case EMR_POLYLINETO: case EMR_POLYLINETO16: player.polylineTo(points(r, 24, r.type == EMR_POLYLINETO16)); break;
    case EMR_POLYBEZIER: case EMR_POLYBEZIER16:
        player.polyBezier(points(r, 24, r.type == EMR_POLYBEZIER16), false);
        break;
    case EMR_POLYBEZIERTO: case EMR_POLYBEZIERTO16:
        player.polyBezier(points(r, 24, r.type == EMR_POLYBEZIERTO16), true);
        break;
    case EMR_POLYPOLYGON: case EMR_POLYPOLYGON16: player.polyPolygon(polyPoints(r, r.type == EMR_POLYPOLYGON16)); break;
    case EMR_POLYPOLYLINE: case EMR_POLYPOLYLINE16:
        player.polyPolyline(polyPoints(r, r.type == EMR_POLYPOLYLINE16));
        break;

    case EMR_BEGINPATH: player.beginPath(); break;
    case EMR_ENDPATH: player.endPath(); break;
    case EMR_CLOSEFIGURE: player.closeFigure(); break;
    case EMR_FILLPATH: player.fillPath(); break;
    case EMR_STROKEPATH: player.strokePath(); break;
    case EMR_STROKEANDFILLPATH: player.strokeAndFillPath(); break;
    case EMR_ABORTPATH: player.abortPath(); break;

    case EMR_EXTTEXTOUTW: text(player, r, true); break;
    case EMR_EXTTEXTOUTA: text(player, r, false); break;

    case EMR_BITBLT: case EMR_STRETCHBLT: case EMR_ALPHABLEND: {
        const QRectF dest(r.d(24), r.d(28), r.d(32), r.d(36));
        // An alpha blend record keeps its blend function at byte 40, where the other two keep the
        // raster operation, so that field must not be read as one.
        const std::uint32_t rop = r.type == EMR_ALPHABLEND ? gdi::SRCCOPY : r.u32(40);
        const QImage image = bitmapOf(player, r, 84);
        // These records may come without a bitmap and then only paint with the brush or with black
        // or white. A bitmap that was refused ends up here too; patternFill ignores the operations
        // that need a source.
        if (image.isNull()) {
            player.patternFill(dest, rop);
            break;
        }
        // A plain blit does not scale and has no source size of its own, so the size of the
        // destination serves for both.
        const QSizeF source = r.type == EMR_BITBLT ? dest.size() : r.sizeAt(100);
        player.bitmap(dest, image, QRectF(QPointF(r.d(44), r.d(48)), source), rop);
        break;
    }
    case EMR_STRETCHDIBITS: {
        const QImage image = bitmapOf(player, r, 48);
        QRectF src(r.d(32), r.d(36), r.d(40), r.d(44));
        // The source rectangle of a bottom-up bitmap is measured from its lowest row, but the
        // decoded image has its top row first. In an image 100 rows high, a source with top 10 and
        // height 20 moves to 100 - 10 - 20 = 70.
        if (!image.isNull() && bottomUpAt(r, 48))
            src.moveTop(image.height() - src.top() - src.height());
        player.bitmap(QRectF(r.d(24), r.d(28), r.d(72), r.d(76)), image, src, r.u32(68));
        break;
    }
    case EMR_SETDIBITSTODEVICE: {
        const QImage image = bitmapOf(player, r, 48);
        QRectF src(r.d(32), r.d(36), r.d(40), r.d(44));
        if (!image.isNull() && bottomUpAt(r, 48))
            src.moveTop(image.height() - src.top() - src.height());
        // This record has one size for source and destination, at 40 and 44, so the same fields
        // are read twice and the bitmap is not scaled in logical units.
        player.bitmap(QRectF(r.d(24), r.d(28), r.d(40), r.d(44)), image, src, gdi::SRCCOPY);
        break;
    }
    default: break;
    }
}

} // namespace

namespace {

// A size in pixels; sizes beyond any real picture become -1 and are refused later.
int pixelCount(double size)
{
    // Written so that a value that is not a number fails the comparison and gives -1 too. The
    // upper limit keeps the rounded value within an int.
    return size >= 0 && size < double(1 << 30) ? int(std::lround(size)) : -1;
}

} // namespace

MetafileLayout layoutEnhancedMetafile(const QByteArray& bytes)
{
    ByteCursor in(bytes.constData(), std::size_t(bytes.size()));
    auto type = in.u32le(), size = in.u32le();
    auto bl = in.i32le(), bt = in.i32le(), br = in.i32le(), bb = in.i32le();
    auto fl = in.i32le(), ft = in.i32le(), fr = in.i32le(), fb = in.i32le();
    auto signature = in.u32le();
    in.skip(4); // version
    auto totalBytes = in.u32le();
    in.skip(4); // records
    auto handles = in.u16le();
    in.seek(72);
    auto deviceW = in.i32le(), deviceH = in.i32le(), mmW = in.i32le(), mmH = in.i32le();
    // Each field is checked for presence before any is used; a header that is cut short is refused
    // here.
    if (!type || !size || !bl || !bt || !br || !bb || !fl || !ft || !fr || !fb || !signature || !totalBytes
        || !handles || !deviceW || !deviceH || !mmW || !mmH)
        throwBadPicture();
    if (*type != EMR_HEADER || *signature != kEmfSignature || *size < kMinHeaderSize || *size > in.size()
        || *totalBytes > in.size())
        throwBadPicture();
    // The visitor accepts everything, so only a malformed record can make the walk fail.
    if (!walkRecords(bytes, [](const EmfRecord&) { return true; }))
        throwBadPicture();

    MetafileLayout layout;
    layout.enhanced = true;
    layout.objectSlots = *handles;
    // The frame can be converted to pixels only if the reference device states a usable size in
    // both pixels and millimetres.
    const bool metric = *deviceW > 0 && *deviceH > 0 && *mmW > 0 && *mmH > 0;
    if (metric && *fr > *fl && *fb > *ft) {
        // The frame is in hundredths of a millimetre; the records in device pixels.
        const double px = double(*deviceW) / *mmW / 100, py = double(*deviceH) / *mmH / 100;
        layout.pixelsPerMm = double(*deviceW) / *mmW;
        // With a device of 1600 pixels on 400 mm, px is 1600 / 400 / 100 = 0.04, so a frame 10000
        // units wide covers 400 reference pixels. The differences are taken as doubles because
        // they could overflow 32 bits.
        layout.frame = QRectF(*fl * px, *ft * py, (double(*fr) - *fl) * px, (double(*fb) - *ft) * py);
        // There are 2540 hundredths of a millimetre to the inch and the picture is sized at 96
        // pixels per inch: a frame 10160 wide gives 10160 * 96 / 2540 = 384 pixels, whatever the
        // resolution of the reference device.
        layout.width = pixelCount((double(*fr) - *fl) * 96 / 2540);
        layout.height = pixelCount((double(*fb) - *ft) * 96 / 2540);
    } else if (*br >= *bl && *bb >= *bt) {
        if (metric)
            layout.pixelsPerMm = double(*deviceW) / *mmW;
        // The bounds include their last pixel, hence the + 1: from 0 to 99 is 100 pixels. This
        // branch serves files whose frame is empty or can't be converted.
        layout.frame = QRectF(*bl, *bt, double(*br) - *bl + 1, double(*bb) - *bt + 1);
        layout.width = pixelCount(layout.frame.width());
        layout.height = pixelCount(layout.frame.height());
    } else {
        throwBadPicture();
    }
    return layout;
}

void playEnhancedMetafile(const QByteArray& bytes, const MetafileLayout&, MetafilePlayer& player)
{
    walkRecords(bytes, [&](const EmfRecord& record) {
        // Asked before each record, so the playback stops at the first record after the record
        // limit or the work budget is exceeded. What was drawn until then stays.
        if (!player.nextRecord())
            return false;
        playRecord(player, record);
        return true;
    });
}
