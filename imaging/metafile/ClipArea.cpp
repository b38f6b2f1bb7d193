/*
 * Keeps a clipping area either as a region of pixels or as a path, and combines new shapes with
 * it. While the area is a region, intersected and excluded rectangles are only noted in
 * intersected_ and excluded_, and settle() later folds them into region_. Combining with a path,
 * or shifting by a fraction of a pixel, moves the area into path_, and from there only reset()
 * leads back to a region. applyTo() and asPath() do not look at the noted rectangles, so settle()
 * has to run before them.
 */
#include "imaging/metafile/ClipArea.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// One body serves QRegion and QPainterPath, which share these method names. A mode outside 1 to 5
// gives false with current untouched, and the callers then keep the shape and the active state
// they had.
template <typename Area>
bool combined(Area& current, const Area& shape, int mode)
{
    switch (mode) {
    case ClipArea::And: current = current.intersected(shape); return true;
    case ClipArea::Or: current = current.united(shape); return true;
    // The right side is computed in full before the assignment, so both differences see the old
    // area.
    case ClipArea::Xor: current = current.subtracted(shape).united(shape.subtracted(current)); return true;
    case ClipArea::Diff: current = current.subtracted(shape); return true;
    case ClipArea::Copy: current = shape; return true;
    default: return false;
    }
}

QRegion unionOfRange(const std::vector<QRegion>& parts, std::size_t from, std::size_t to)
{
    if (to - from == 0)
        return {};
    if (to - from == 1)
        return parts[from];
    // Halving keeps the operands of each union similar in size, where adding the parts one by one
    // would walk the growing result again each time. Five parts split into 0..2 and 2..5.
    const std::size_t middle = from + (to - from) / 2;
    return unionOfRange(parts, from, middle).united(unionOfRange(parts, middle, to));
}

} // namespace

void ClipArea::reset()
{
    *this = ClipArea();
}

QRect ClipArea::pixelsOf(const QRectF& rect)
{
    const QRectF r = rect.normalized();
    // Far outside any raster: limited so that the integers hold them.
    static constexpr double kFar = 1 << 28;
    // The edges are rounded rather than the width, so rectangles that share an edge neither
    // overlap nor leave a gap. 0.4 to 2.6 becomes 0 to 3, which is pixels 0, 1 and 2; 0.1 to 0.4
    // becomes 0 to 0 and gives an empty rectangle.
    auto edge = [](double v) { return int(std::lround(std::clamp(v, -kFar, kFar))); };
    const int left = edge(r.left()), top = edge(r.top()), right = edge(r.right()), bottom = edge(r.bottom());
    if (right <= left || bottom <= top)
        return {};
    return QRect(left, top, right - left, bottom - top);
}

QRegion ClipArea::unionOf(const std::vector<QRegion>& parts)
{
    return unionOfRange(parts, 0, parts.size());
}

void ClipArea::becomeActive(const QRect& everything)
{
    if (!active_) {
        region_ = QRegion(everything);
        isRegion_ = true;
        active_ = true;
    }
}

std::int64_t ClipArea::intersect(const QRect& rect, const QRect& everything)
{
    if (!isRegion_) {
        QPainterPath shape;
        shape.addRect(QRectF(rect));
        // Measured before combine(), which replaces the path whose elements are counted here.
        const std::int64_t work = complexity();
        combine(shape, And, everything);
        return work;
    }
    becomeActive(everything);
    // One rectangle stands for a whole run of intersections. If two of them are disjoint it
    // becomes empty but stays set, so settle() still empties the region.
    intersected_ = intersected_ ? intersected_->intersected(rect) : rect;
    return 1;
}

std::int64_t ClipArea::exclude(const QRect& rect, const QRect& everything)
{
    if (!isRegion_) {
        QPainterPath shape;
        shape.addRect(QRectF(rect));
        const std::int64_t work = complexity();
        combine(shape, Diff, everything);
        return work;
    }
    becomeActive(everything);
    if (!rect.isEmpty())
        excluded_.emplace_back(rect);
    return 1;
}

std::int64_t ClipArea::settle()
{
    if (!intersected_ && excluded_.empty())
        return 0;
    std::int64_t work = std::int64_t(region_.rectCount()) + std::int64_t(excluded_.size());
    // Intersecting commutes with excluding: (A - B) & C = (A & C) - B.
    if (intersected_)
        region_ = region_.intersected(*intersected_);
    if (!excluded_.empty()) {
        const QRegion holes = unionOf(excluded_);
        work += std::int64_t(holes.rectCount()) * 2;
        region_ = region_.subtracted(holes);
    }
    // Cleared so that nothing is applied twice; a second settle() straight after this one returns
    // 0.
    intersected_.reset();
    excluded_.clear();
    return work + region_.rectCount();
}

void ClipArea::combine(const QRegion& shape, int mode, const QRect& everything)
{
    settle();
    if (!isRegion_) {
        QPainterPath path;
        path.addRegion(shape);
        combine(path, mode, everything);
        return;
    }
    QRegion current = active_ ? region_ : QRegion(everything);
    if (combined(current, shape, mode)) {
        region_ = current;
        active_ = true;
    }
}

void ClipArea::combine(const QPainterPath& shape, int mode, const QRect& everything)
{
    settle();
    QPainterPath current;
    if (active_)
        current = asPath();
    else
        current.addRect(QRectF(everything));
    if (combined(current, shape, mode)) {
        path_ = current;
        region_ = QRegion();
        isRegion_ = false;
        active_ = true;
    }
}

void ClipArea::translate(QPointF offset)
{
    if (!active_)
        return;
    settle();
    const QPoint whole(int(std::lround(offset.x())), int(std::lround(offset.y())));
    // An offset of (3, -2) keeps the region, while (0.5, 0) turns it into a path, because rounding
    // would move the clip by half a pixel.
    if (isRegion_ && QPointF(whole) == offset) {
        region_.translate(whole);
        return;
    }
    path_ = asPath().translated(offset);
    region_ = QRegion();
    isRegion_ = false;
}

void ClipArea::applyTo(QPainter& painter, const QPainterPath& bounds) const
{
    // This replaces the clip the painter had, and the area can then only narrow it.
    painter.setClipPath(bounds);
    if (!active_)
        return;
    if (isRegion_)
        painter.setClipRegion(region_, Qt::IntersectClip);
    else
        painter.setClipPath(path_, Qt::IntersectClip);
}

std::int64_t ClipArea::complexity() const
{
    if (!active_)
        return 1;
    // With nothing gathered, a region of two rectangles with 10 rows each costs 1 + 11 + 11 = 23.
    std::int64_t cost = std::int64_t(excluded_.size()) + (intersected_ ? 1 : 0) + 1;
    if (!isRegion_)
        return cost + path_.elementCount();
    // The painter clips by spans, one for each row of each rectangle.
    for (const QRect& r : region_)
        cost += 1 + r.height();
    return cost;
}

QPainterPath ClipArea::asPath() const
{
    if (!isRegion_)
        return path_;
    QPainterPath path;
    path.addRegion(region_);
    return path;
}
