/*
 * Turns the numbers found in metafile records into Qt pens and brushes, each wrapped in a
 * GdiObject whose kind says which member counts. Stock objects are built through the same pen()
 * and brush() functions as recorded ones, so both follow the same rules for styles and colours.
 */
#include "imaging/metafile/GdiObjects.h"

#include <algorithm>
#include <cmath>

namespace gdi {

QColor colour(std::uint32_t colorRef)
{
    // Red sits in the lowest byte and the top byte is ignored: 0x00FF8040 gives red 64, green 128,
    // blue 255.
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

GdiObject pen(std::uint32_t style, double width, std::uint32_t colorRef)
{
    GdiObject object;
    object.kind = GdiObject::Pen;
    QPen& p = object.pen;
    p.setColor(colour(colorRef));
    // A negative width counts by its size, and one that is not finite becomes 0, the one-pixel
    // pen.
    p.setWidthF(std::isfinite(width) ? std::min(std::fabs(width), 1e7) : 0);
    // The style packs three choices into separate bits: 0x2201 is a dashed line (1) with flat caps
    // (0x0200) and mitred joins (0x2000). Values not listed fall back to solid, round and round.
    switch (style & 0x0F) {
    case 1: p.setStyle(Qt::DashLine); break;
    case 2: p.setStyle(Qt::DotLine); break;
    case 3: p.setStyle(Qt::DashDotLine); break;
    case 4: p.setStyle(Qt::DashDotDotLine); break;
    // Only the flag marks a null pen; the QPen keeps its default solid style, so drawing code has
    // to test nullPen.
    case 5: object.nullPen = true; break;
    default: p.setStyle(Qt::SolidLine); break;
    }
    switch (style & 0x0F00) {
    case 0x0100: p.setCapStyle(Qt::SquareCap); break;
    case 0x0200: p.setCapStyle(Qt::FlatCap); break;
    default: p.setCapStyle(Qt::RoundCap); break;
    }
    switch (style & 0xF000) {
    case 0x1000: p.setJoinStyle(Qt::BevelJoin); break;
    case 0x2000: p.setJoinStyle(Qt::MiterJoin); break;
    default: p.setJoinStyle(Qt::RoundJoin); break;
    }
    return object;
}

GdiObject brush(std::uint32_t style, std::uint32_t colorRef, std::uint32_t hatch)
{
    GdiObject object;
    object.kind = GdiObject::Brush;
    const QColor c = colour(colorRef);
    switch (style) {
    case 1: object.brush = QBrush(Qt::NoBrush); break;
    case 2: {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        // The bound protects the table: a hatch of 6 or more gives a solid brush in the same
        // colour.
        object.brush = QBrush(c, hatch < 6 ? hatches[hatch] : Qt::SolidPattern);
        break;
    }
    default: object.brush = QBrush(c); break;
    }
    return object;
}

GdiObject patternBrush(const QImage& pattern)
{
    GdiObject object;
    object.kind = GdiObject::Brush;
    object.brush = pattern.isNull() ? QBrush(Qt::gray) : QBrush(pattern);
    return object;
}

// Indices 9, 15 and those above 19 give nullopt, which the caller has to handle. The font entries
// all yield the same default LogFont.
std::optional<GdiObject> stockObject(std::uint32_t index)
{
    static const std::uint32_t greys[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
    if (index <= 4)
        return brush(0, greys[index], 0);
    switch (index) {
    case 5: return brush(1, 0, 0);
    case 6: return pen(0, 0, 0xFFFFFF);
    case 7: return pen(0, 0, 0);
    case 8: return pen(5, 0, 0);
    case 10: case 11: case 12: case 13: case 14: case 16: case 17: {
        GdiObject font;
        font.kind = GdiObject::Font;
        return font;
    }
    case 18: return brush(0, 0xFFFFFF, 0);
    case 19: return pen(0, 0, 0);
    default: return std::nullopt;
    }
}

} // namespace gdi
