#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QRegion>

#include <cstdint>

class QPainter;

// The clipping area of a metafile's device context, in destination (painter)
// coordinates. Rectangles that arrive through a mapping without rotation are
// kept as a region of whole pixels, whose arithmetic costs time linear in its
// rectangles, so that thousands of clip-rectangle records stay cheap; any
// other shape turns the area into a path.
class ClipArea {
public:
    // How a new shape combines with the area, in the numbering of the records.
    enum Mode { And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5 };

    // Whether the records set a clip at all; without one, everything is inside.
    bool active() const { return active_; }
    void reset();

    // Combines with a shape; everything is the area that an inactive clip stands for.
    void combine(const QRegion& shape, int mode, const QRect& everything);
    void combine(const QPainterPath& shape, int mode, const QRect& everything);
    void translate(QPointF offset);

    // Sets the painter's clip (in its current transform) to this area within bounds.
    void applyTo(QPainter& painter, const QPainterPath& bounds) const;

    // Rectangles of the region, or elements of the path: what the next
    // operation on the area costs.
    std::int64_t complexity() const;

    // A rectangle as the pixels whose centres it holds.
    static QRegion pixelsOf(const QRectF& rect);

private:
    QPainterPath asPath() const;

    bool active_ = false;
    bool isRegion_ = true;
    QRegion region_;
    QPainterPath path_;
};
