/*
 * Cuts polygons and polylines down to a rectangle before they are drawn. A filled polygon goes
 * through one pass for each side of the rectangle, and the points that one pass yields are the
 * input of the next. A polyline is cut segment by segment instead, and the visible parts are
 * joined into pieces that remember how far along the line they start.
 */
#include "imaging/metafile/DeviceClipping.h"

#include <QLineF>

#include <algorithm>

namespace {

// One edge of the rectangle: which side is inside and where it lies.
enum class Side { Left, Right, Top, Bottom };

// Points on the edge itself count as inside, so a polygon that coincides with the rectangle passes
// through unchanged.
bool inside(QPointF p, Side side, const QRectF& r)
{
    switch (side) {
    case Side::Left: return p.x() >= r.left();
    case Side::Right: return p.x() <= r.right();
    case Side::Top: return p.y() >= r.top();
    case Side::Bottom: return p.y() <= r.bottom();
    }
    return true;
}

QPointF crossing(QPointF a, QPointF b, Side side, const QRectF& r)
{
    const bool vertical = side == Side::Left || side == Side::Right;
    const double edge = side == Side::Left ? r.left() : side == Side::Right ? r.right()
                        : side == Side::Top ? r.top() : r.bottom();
    const double from = vertical ? a.x() : a.y(), to = vertical ? b.x() : b.y();
    // With a = (-10, 0), b = (30, 20) and a left edge at 0, t is 10 / 40 = 0.25 and the crossing
    // is (0, 5). The edge's own coordinate is returned as it is, so rounding cannot move the point
    // off the edge.
    const double t = to != from ? (edge - from) / (to - from) : 0;
    return vertical ? QPointF(edge, a.y() + t * (b.y() - a.y())) : QPointF(a.x() + t * (b.x() - a.x()), edge);
}

} // namespace

QPolygonF clipPolygonToRect(const QPolygonF& polygon, const QRectF& rect)
{
    QPolygonF current = polygon;
    for (const Side side : {Side::Left, Side::Right, Side::Top, Side::Bottom}) {
        if (current.isEmpty())
            break;
        QPolygonF next;
        next.reserve(current.size() + 4);
        // Starting from the last point covers the closing edge, whether or not the polygon repeats
        // its first point at the end.
        QPointF previous = current.last();
        bool previousInside = inside(previous, side, rect);
        for (const QPointF& point : current) {
            const bool pointInside = inside(point, side, rect);
            // The crossing has to go in before the point: on the way in it begins the visible
            // part, on the way out it ends it and the point itself is dropped.
            if (pointInside != previousInside)
                next.append(crossing(previous, point, side, rect));
            if (pointInside)
                next.append(point);
            previous = point;
            previousInside = pointInside;
        }
        current = std::move(next);
    }
    return current;
}

QPainterPath clippedFillPath(const QList<QPolygonF>& subpaths, Qt::FillRule rule, const QRectF& rect)
{
    QPainterPath clipped;
    clipped.setFillRule(rule);
    for (const QPolygonF& polygon : subpaths) {
        const QPolygonF piece = clipPolygonToRect(polygon, rect);
        // Fewer than three points enclose no area.
        if (piece.size() >= 3)
            clipped.addPolygon(piece);
    }
    return clipped;
}

std::vector<PolylinePiece> clipPolylineToRect(const QPolygonF& line, const QRectF& rect)
{
    std::vector<PolylinePiece> pieces;
    double length = 0;
    bool open = false;  // the last piece still grows
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QPointF a = line[i - 1], b = line[i];
        const double segment = QLineF(a, b).length();
        // Liang-Barsky: the part t0..t1 of a..b inside the rectangle.
        double t0 = 0, t1 = 1;
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        const double p[] = {-dx, dx, -dy, dy};
        const double q[] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(), rect.bottom() - a.y()};
        bool visible = true;
        for (int k = 0; k < 4 && visible; ++k) {
            // A segment parallel to this side never crosses it, so its position alone decides.
            if (p[k] == 0) {
                visible = q[k] >= 0;
            } else {
                const double t = q[k] / p[k];
                // A negative p means the segment enters across this side, a positive one that it
                // leaves. From (0, 0) to (100, 0), with sides at x = 20 and x = 60 and y = 0
                // within the rectangle, t0 becomes 0.2 and t1 becomes 0.6: the piece runs from
                // (20, 0) to (60, 0) with a length of 20 before it.
                if (p[k] < 0)
                    t0 = std::max(t0, t);
                else
                    t1 = std::min(t1, t);
                visible = t0 <= t1;
            }
        }
        if (!visible) {
            open = false;
        } else {
            const QPointF from = a + t0 * (b - a), to = a + t1 * (b - a);
            // If the last piece is still open and the segment starts inside, its start is already
            // that piece's last point and is not added again.
            if (!open || t0 > 0) {
                pieces.push_back({QPolygonF{from}, length + t0 * segment});
                open = true;
            }
            pieces.back().points.append(to);
            if (t1 < 1)
                open = false;
        }
        // Hidden segments count as well, otherwise a dash pattern would shift where the line comes
        // back into view.
        length += segment;
    }
    return pieces;
}
