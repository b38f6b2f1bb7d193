#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QRegion>

#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

// The clipping area of a metafile's device context, in destination (painter)
// coordinates. Rectangles that arrive through a mapping without rotation are
// kept as a region of whole pixels; any other shape turns the area into a
// path. Rectangles intersected with it or excluded from it are gathered and
// combined only when the area is next needed, the excluded ones joined in
// halves: a run of thousands of them costs time about linear in their number,
// not in their number squared.
class ClipArea {
public:
    // How a new shape combines with the area, in the numbering of the records.
    enum Mode { And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5 };

    // Whether the records set a clip at all; without one, everything is inside.
    bool active() const { return active_; }
    void reset();

    // Everything is the area that an inactive clip stands for. Intersecting
    // and excluding give the work they took: little for a region, whose
    // rectangles are gathered, the elements handled for a path.
    std::int64_t intersect(const QRect& rect, const QRect& everything);
    std::int64_t exclude(const QRect& rect, const QRect& everything);
    void combine(const QRegion& shape, int mode, const QRect& everything);
    void combine(const QPainterPath& shape, int mode, const QRect& everything);
    void translate(QPointF offset);

    // Combines what was gathered; gives the rectangles handled, for the cost.
    std::int64_t settle();
    // Sets the painter's clip (in its current transform) to this area, settled, within bounds.
    void applyTo(QPainter& painter, const QPainterPath& bounds) const;

    // The rows of the region's rectangles (the spans the painter clips by), or
    // the elements of the path, and what is gathered: what setting the area
    // on the painter, or the next operation on it, costs.
    std::int64_t complexity() const;

    // A rectangle as the pixels whose centres it holds.
    static QRect pixelsOf(const QRectF& rect);
    // The union of many regions, joined in halves.
    static QRegion unionOf(const std::vector<QRegion>& parts);

private:
    void becomeActive(const QRect& everything);
    QPainterPath asPath() const;

    bool active_ = false;
    bool isRegion_ = true;
    QRegion region_;
    QPainterPath path_;
    std::optional<QRect> intersected_;   // gathered, not yet combined
    std::vector<QRegion> excluded_;
};
