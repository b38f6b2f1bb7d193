#include "imaging/metafile/ClipArea.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

template <typename Area>
bool combined(Area& current, const Area& shape, int mode)
{
    switch (mode) {
    case ClipArea::And: current = current.intersected(shape); return true;
    case ClipArea::Or: current = current.united(shape); return true;
    case ClipArea::Xor: current = current.subtracted(shape).united(shape.subtracted(current)); return true;
    case ClipArea::Diff: current = current.subtracted(shape); return true;
    case ClipArea::Copy: current = shape; return true;
    default: return false;
    }
}

} // namespace

void ClipArea::reset()
{
    active_ = false;
    isRegion_ = true;
    region_ = QRegion();
    path_ = QPainterPath();
}

QRegion ClipArea::pixelsOf(const QRectF& rect)
{
    const QRectF r = rect.normalized();
    // Far outside any raster: limited so that the integers hold them.
    static constexpr double kFar = 1 << 28;
    auto edge = [](double v) { return int(std::lround(std::clamp(v, -kFar, kFar))); };
    const int left = edge(r.left()), top = edge(r.top()), right = edge(r.right()), bottom = edge(r.bottom());
    if (right <= left || bottom <= top)
        return {};
    return QRegion(left, top, right - left, bottom - top);
}

void ClipArea::combine(const QRegion& shape, int mode, const QRect& everything)
{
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
    const QPoint whole(int(std::lround(offset.x())), int(std::lround(offset.y())));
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
    return isRegion_ ? std::int64_t(region_.rectCount()) + 1 : std::int64_t(path_.elementCount()) + 1;
}

QPainterPath ClipArea::asPath() const
{
    if (!isRegion_)
        return path_;
    QPainterPath path;
    path.addRegion(region_);
    return path;
}
