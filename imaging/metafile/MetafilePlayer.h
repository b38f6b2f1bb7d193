#pragma once

#include "imaging/metafile/ClipArea.h"
#include "imaging/metafile/GdiObjects.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

// The drawing side of the metafile interpreter, shared by WMF and EMF: the
// device context (mapping, objects in use, colours, modes, clipping, path,
// saved states), the object table, and the drawing primitives in logical
// coordinates. The record decoders of each format translate records into calls
// of this class.
//
// Coordinates: logical units go through the world transform (EMF only) and
// the window/viewport mapping into reference-device units; the reference
// frame (the rectangle of the picture in reference-device units) is scaled
// onto the destination rectangle.
//
// Cost: each playback has a budget of records and of work, counted in device
// pixels (the area that fills, strokes, text and bitmaps may cover, the pixels
// of the bitmaps decoded, the rectangles of the clip computed), in proportion
// to the visible area of the destination. A drawing that has spent it ends
// there, as a malformed record ends it: whatever its records say, drawing a
// metafile costs what the area it is drawn on warrants. Shapes far bigger than
// the visible area are cut down to it before they are drawn.

class MetafilePlayer {
public:
    // frame: the picture's rectangle in reference-device units, drawn onto dest.
    // pixelsPerMm: reference-device units per millimetre (for the metric mapping modes).
    MetafilePlayer(QPainter& painter, const QRectF& frame, const QRect& dest, double pixelsPerMm, int objectSlots);
    ~MetafilePlayer();

    // Counts the next record; false once the budget is spent: the playback ends.
    bool nextRecord();
    // Counts the decoding of a bitmap of that many pixels; false when the
    // budget cannot pay for it: the bitmap is left out.
    bool affordBitmap(std::uint64_t pixels);

    // Mapping.
    void setMapMode(int mode);
    void setWindowOrg(QPointF org) { state_.windowOrg = org; }
    void setWindowExt(QPointF ext);
    void setViewportOrg(QPointF org) { state_.viewportOrg = org; }
    void setViewportExt(QPointF ext);
    QPointF windowOrg() const { return state_.windowOrg; }
    QPointF windowExt() const { return state_.windowExt; }
    QPointF viewportOrg() const { return state_.viewportOrg; }
    QPointF viewportExt() const { return state_.viewportExt; }
    void setWorldTransform(const QTransform& world) { state_.world = world; }
    const QTransform& worldTransform() const { return state_.world; }

    // Modes and colours.
    void setTextColour(std::uint32_t colorRef) { state_.textColour = gdi::colour(colorRef); }
    void setBackgroundColour(std::uint32_t colorRef) { state_.backgroundColour = gdi::colour(colorRef); }
    void setBackgroundMode(int mode) { state_.opaqueBackground = mode == 2; }
    void setPolyFillMode(int mode) { state_.fillRule = mode == 2 ? Qt::WindingFill : Qt::OddEvenFill; }
    void setTextAlign(unsigned align) { state_.textAlign = align; }
    void setArcClockwise(bool clockwise) { state_.clockwise = clockwise; }
    void setMiterLimit(double limit) { state_.miterLimit = limit; }

    // Objects: the table has a fixed number of slots; indices outside it are ignored.
    int objectSlots() const { return int(objects_.size()); }
    void createObject(int slot, GdiObject object);
    // Puts the object into the lowest free slot (WMF); returns false when the table is full.
    bool createObjectInFreeSlot(GdiObject object);
    void selectObject(int slot);
    void selectStockObject(std::uint32_t index);
    void deleteObject(int slot);

    // Saved states; level < 0 is relative to the current level, > 0 absolute.
    void saveState();
    void restoreState(int level);

    // Clipping, rectangles in logical units.
    void intersectClipRect(const QRectF& rect);
    void excludeClipRect(const QRectF& rect);
    void offsetClip(QPointF offset); // logical units
    // Region clipping with rectangles in reference-device units (EMF); mode 1 AND, 2 OR, 3 XOR, 4 DIFF, 5 COPY.
    void selectClipRects(const std::vector<QRectF>& rects, int mode);
    void resetClip();
    void selectClipPath(int mode);

    // Current position and lines.
    void moveTo(QPointF p);
    void lineTo(QPointF p);
    QPointF position() const { return state_.position; }

    // Shapes, in logical units.
    void rectangle(const QRectF& box);
    void roundRect(const QRectF& box, QSizeF corner);
    void ellipse(const QRectF& box);
    enum class ArcKind { Arc, Chord, Pie, ArcTo };
    void arc(const QRectF& box, QPointF start, QPointF end, ArcKind kind);
    void polygon(const std::vector<QPointF>& points);
    void polyline(const std::vector<QPointF>& points);
    void polylineTo(const std::vector<QPointF>& points);
    void polyBezier(const std::vector<QPointF>& points, bool fromCurrent);
    void polyPolygon(const std::vector<std::vector<QPointF>>& polygons);
    void polyPolyline(const std::vector<std::vector<QPointF>>& lines);
    void setPixel(QPointF p, std::uint32_t colorRef);

    // Paths.
    void beginPath();
    void endPath() { pathOpen_ = false; }
    void abortPath();
    void closeFigure();
    void fillPath();
    void strokePath();
    void strokeAndFillPath();

    // Text at p (logical units); dx: advances per character in logical units.
    void text(QPointF p, const QString& text, const std::vector<double>& dx, unsigned options, const QRectF& rect);

    // Bitmaps: source rectangle src of image drawn into dest (logical units).
    void bitmap(const QRectF& dest, const QImage& image, const QRectF& src, std::uint32_t rop);
    // Fills a rectangle by a raster operation without source (PatBlt).
    void patternFill(const QRectF& dest, std::uint32_t rop);

private:
    struct DrawingState {
        int mapMode = gdi::MM_TEXT;
        QPointF windowOrg{0, 0}, windowExt{1, 1}, viewportOrg{0, 0}, viewportExt{1, 1};
        QTransform world;
        GdiObject pen, brush, font;
        QColor textColour = Qt::black, backgroundColour = Qt::white;
        bool opaqueBackground = true;
        unsigned textAlign = 0;
        Qt::FillRule fillRule = Qt::OddEvenFill;
        QPointF position;
        bool clockwise = false;
        double miterLimit = 10;
        ClipArea clip;     // destination units
    };

    QTransform pageTransform() const;       // logical -> reference device (world included)
    QTransform logicalToDest() const;       // logical -> painter coordinates
    void applyClip();
    // Brings the painter's clip up to date before drawing; false once the budget is spent.
    bool prepareDrawing();
    void clipWithRect(const QRectF& rect, int mode);  // logical units
    void clipWithPath(const QPainterPath& path, int mode);  // destination units
    QPen effectivePen(const QTransform& logicalToDevice) const;
    void drawShape(const QPainterPath& path, bool fill, bool stroke);
    // Fills and strokes a path, mapped to the painter by toPainter; the pen's
    // width is in the path's units. Charges the budget; shapes far bigger
    // than the visible area are cut down to it first.
    void paintPath(const QPainterPath& path, const QTransform& toPainter, const QBrush* fill, const QPen* stroke);
    void paintLargePath(const QPainterPath& path, const QTransform& toDevice, const QBrush* fill, const QPen* stroke);
    // Charges the budget for that much work; false once it is spent.
    bool charge(double work);
    // The device area of a rectangle that the visible area holds.
    double visibleArea(const QRectF& deviceRect) const;
    void addToPath(const QPainterPath& path);
    // A line in logical units from the current position, which moves to its
    // end: it continues the open path, or is drawn.
    void lineFromPosition(const QPainterPath& line);
    void select(const GdiObject& object);
    QPainterPath arcPath(const QRectF& box, QPointF start, QPointF end, ArcKind kind) const;

    QPainter& painter_;
    QTransform base_;          // the painter's own transform on entry
    QTransform deviceToDest_;  // reference device -> painter coordinates (before base_)
    QPainterPath destClip_;    // the destination rectangle, with the painter's own clip
    QRect everything_;         // its bounds: the area of an inactive clip
    QRectF visible_;           // the part of the device that can show, in device pixels
    double pixelsPerMm_;
    std::uint64_t records_ = 0;
    double work_ = 0;
    double workBudget_ = 0;
    bool clipChanged_ = true;
    DrawingState state_;
    std::vector<DrawingState> saved_;
    std::vector<std::optional<GdiObject>> objects_;
    bool pathOpen_ = false;
    QPainterPath path_;        // reference-device units
};
