#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPen>
#include <QString>

#include <cstdint>
#include <optional>

// The objects of a device context as the metafile records make them, and the
// GDI constants both record decoders use.

// A logical font as the records give it.
struct LogFont {
    double height = 0;       // < 0: character height, > 0: cell height, 0: default
    double escapement = 0;   // tenths of a degree, counter-clockwise
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QString face;
};

// A pen, a brush or a font; the other kinds (palettes, regions) only fill a slot.
struct GdiObject {
    enum Kind { Pen, Brush, Font, Other } kind = Other;
    QPen pen;             // width in logical units; width 0 is one device pixel
    bool nullPen = false;
    QBrush brush;         // Qt::NoBrush for the hollow brush
    LogFont font;
};

// GDI constants used by both decoders.
namespace gdi {
enum MapMode { MM_TEXT = 1, MM_LOMETRIC, MM_HIMETRIC, MM_LOENGLISH, MM_HIENGLISH, MM_TWIPS, MM_ISOTROPIC, MM_ANISOTROPIC };
enum TextAlign : unsigned { TA_UPDATECP = 1, TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8, TA_BASELINE = 24 };
enum ExtTextOption : unsigned { ETO_OPAQUE = 2, ETO_CLIPPED = 4 };
constexpr std::uint32_t SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
                        PATCOPY = 0x00F00021, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062, DSTINVERT = 0x00550009,
                        NOTSRCCOPY = 0x00330008, PATINVERT = 0x005A0049, MERGECOPY = 0x00C000CA;
QColor colour(std::uint32_t colorRef);
GdiObject pen(std::uint32_t style, double width, std::uint32_t colorRef);
GdiObject brush(std::uint32_t style, std::uint32_t colorRef, std::uint32_t hatch);
GdiObject patternBrush(const QImage& pattern);
std::optional<GdiObject> stockObject(std::uint32_t index);
} // namespace gdi
