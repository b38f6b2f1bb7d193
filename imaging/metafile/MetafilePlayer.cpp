#include "imaging/metafile/MetafilePlayer.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kMaxSavedStates = 1024;
constexpr double kPi = 3.14159265358979323846;

bool finite(const QTransform& t)
{
    const double v[] = {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()};
    return std::all_of(std::begin(v), std::end(v), [](double x) { return std::isfinite(x) && std::fabs(x) < 1e9; });
}

double scaleOf(const QTransform& t)
{
    return std::sqrt(std::fabs(t.determinant()));
}

QPainterPath rectPath(const QRectF& rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

} // namespace

namespace gdi {

QColor colour(std::uint32_t colorRef)
{
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

GdiObject pen(std::uint32_t style, double width, std::uint32_t colorRef)
{
    GdiObject object;
    object.kind = GdiObject::Pen;
    QPen& p = object.pen;
    p.setColor(colour(colorRef));
    p.setWidthF(std::isfinite(width) ? std::min(std::fabs(width), 1e7) : 0);
    switch (style & 0x0F) {
    case 1: p.setStyle(Qt::DashLine); break;
    case 2: p.setStyle(Qt::DotLine); break;
    case 3: p.setStyle(Qt::DashDotLine); break;
    case 4: p.setStyle(Qt::DashDotDotLine); break;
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

MetafilePlayer::MetafilePlayer(QPainter& painter, const QRectF& frame, const QRect& dest, double pixelsPerMm,
                                 int objectSlots)
    : painter_(painter), pixelsPerMm_(pixelsPerMm > 0 ? pixelsPerMm : 96 / 25.4)
{
    painter_.save();
    base_ = painter_.transform();
    destClip_ = rectPath(QRectF(dest));
    if (painter_.hasClipping())
        destClip_ = destClip_.intersected(painter_.clipPath());

    const double fw = frame.width() != 0 ? frame.width() : 1;
    const double fh = frame.height() != 0 ? frame.height() : 1;
    deviceToDest_ = QTransform::fromTranslate(-frame.left(), -frame.top())
        * QTransform::fromScale(dest.width() / fw, dest.height() / fh)
        * QTransform::fromTranslate(dest.left(), dest.top());

    state_.pen = *gdi::stockObject(7);
    state_.brush = *gdi::stockObject(0);
    state_.font = *gdi::stockObject(13);
    objects_.resize(std::size_t(std::max(objectSlots, 0)));
    painter_.setRenderHint(QPainter::Antialiasing, true);
    applyClip();
}

MetafilePlayer::~MetafilePlayer()
{
    painter_.restore();
}

// ---- mapping --------------------------------------------------------------

void MetafilePlayer::setMapMode(int mode)
{
    if (mode >= gdi::MM_TEXT && mode <= gdi::MM_ANISOTROPIC)
        state_.mapMode = mode;
}

void MetafilePlayer::setWindowExt(QPointF ext)
{
    if (ext.x() != 0 && ext.y() != 0)
        state_.windowExt = ext;
}

void MetafilePlayer::setViewportExt(QPointF ext)
{
    if (ext.x() != 0 && ext.y() != 0)
        state_.viewportExt = ext;
}

QTransform MetafilePlayer::pageTransform() const
{
    const DrawingState& s = state_;
    double sx = 1, sy = 1;
    const double unitMm[] = {0, 0, 0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
    switch (s.mapMode) {
    case gdi::MM_TEXT:
        break;
    case gdi::MM_ISOTROPIC:
    case gdi::MM_ANISOTROPIC:
        sx = s.viewportExt.x() / s.windowExt.x();
        sy = s.viewportExt.y() / s.windowExt.y();
        if (s.mapMode == gdi::MM_ISOTROPIC) {
            const double m = std::min(std::fabs(sx), std::fabs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
        break;
    default:
        sx = unitMm[s.mapMode] * pixelsPerMm_;
        sy = -sx;
        break;
    }
    const QTransform page = QTransform::fromTranslate(-s.windowOrg.x(), -s.windowOrg.y())
        * QTransform::fromScale(sx, sy) * QTransform::fromTranslate(s.viewportOrg.x(), s.viewportOrg.y());
    return s.world * page;
}

QTransform MetafilePlayer::logicalToDest() const
{
    return pageTransform() * deviceToDest_;
}

// ---- objects --------------------------------------------------------------

void MetafilePlayer::createObject(int slot, GdiObject object)
{
    if (slot >= 0 && slot < objectSlots())
        objects_[std::size_t(slot)] = std::move(object);
}

bool MetafilePlayer::createObjectInFreeSlot(GdiObject object)
{
    for (auto& slot : objects_) {
        if (!slot) {
            slot = std::move(object);
            return true;
        }
    }
    return false;
}

void MetafilePlayer::selectObject(int slot)
{
    if (slot < 0 || slot >= objectSlots() || !objects_[std::size_t(slot)])
        return;
    const GdiObject& object = *objects_[std::size_t(slot)];
    switch (object.kind) {
    case GdiObject::Pen: state_.pen = object; break;
    case GdiObject::Brush: state_.brush = object; break;
    case GdiObject::Font: state_.font = object; break;
    case GdiObject::Other: break;
    }
}

void MetafilePlayer::selectStockObject(std::uint32_t index)
{
    auto object = gdi::stockObject(index);
    if (!object)
        return;
    switch (object->kind) {
    case GdiObject::Pen: state_.pen = *object; break;
    case GdiObject::Brush: state_.brush = *object; break;
    case GdiObject::Font: state_.font = *object; break;
    case GdiObject::Other: break;
    }
}

void MetafilePlayer::deleteObject(int slot)
{
    if (slot >= 0 && slot < objectSlots())
        objects_[std::size_t(slot)].reset();
}

// ---- saved states and clipping ---------------------------------------------

void MetafilePlayer::saveState()
{
    if (saved_.size() < kMaxSavedStates)
        saved_.push_back(state_);
}

void MetafilePlayer::restoreState(int level)
{
    std::size_t keep;
    if (level < 0) {
        if (std::size_t(-std::int64_t(level)) > saved_.size())
            return;
        keep = saved_.size() - std::size_t(-std::int64_t(level));
    } else if (level > 0 && std::size_t(level) <= saved_.size()) {
        keep = std::size_t(level) - 1;
    } else {
        return;
    }
    state_ = saved_[keep];
    saved_.resize(keep);
    applyClip();
}

void MetafilePlayer::applyClip()
{
    painter_.setTransform(base_);
    if (state_.clipped)
        painter_.setClipPath(destClip_.intersected(deviceToDest_.map(state_.clip)));
    else
        painter_.setClipPath(destClip_);
}

void MetafilePlayer::intersectClipRect(const QRectF& rect)
{
    const QPainterPath area = pageTransform().map(rectPath(rect.normalized()));
    state_.clip = state_.clipped ? state_.clip.intersected(area) : area;
    state_.clipped = true;
    applyClip();
}

void MetafilePlayer::excludeClipRect(const QRectF& rect)
{
    const QPainterPath area = pageTransform().map(rectPath(rect.normalized()));
    const QPainterPath current = state_.clipped ? state_.clip : deviceToDest_.inverted().map(destClip_);
    state_.clip = current.subtracted(area);
    state_.clipped = true;
    applyClip();
}

void MetafilePlayer::offsetClip(QPointF offset)
{
    if (!state_.clipped)
        return;
    const QTransform page = pageTransform();
    const QPointF d = page.map(offset) - page.map(QPointF(0, 0));
    state_.clip.translate(d);
    applyClip();
}

void MetafilePlayer::selectClipRects(const std::vector<QRectF>& rects, int mode)
{
    QPainterPath area;
    for (const QRectF& r : rects)
        area.addRect(r.normalized());
    area = area.simplified();
    const QPainterPath everything = deviceToDest_.inverted().map(destClip_);
    const QPainterPath current = state_.clipped ? state_.clip : everything;
    switch (mode) {
    case 1: state_.clip = current.intersected(area); break;
    case 2: state_.clip = current.united(area); break;
    case 3: state_.clip = current.subtracted(area).united(area.subtracted(current)); break;
    case 4: state_.clip = current.subtracted(area); break;
    case 5:
        if (rects.empty()) {
            resetClip();
            return;
        }
        state_.clip = area;
        break;
    default: return;
    }
    state_.clipped = true;
    applyClip();
}

void MetafilePlayer::resetClip()
{
    state_.clipped = false;
    state_.clip = QPainterPath();
    applyClip();
}

void MetafilePlayer::selectClipPath(int mode)
{
    QPainterPath area = path_;
    area.setFillRule(state_.fillRule);
    area = area.simplified();
    path_ = QPainterPath();
    pathOpen_ = false;
    const QPainterPath everything = deviceToDest_.inverted().map(destClip_);
    const QPainterPath current = state_.clipped ? state_.clip : everything;
    switch (mode) {
    case 1: state_.clip = current.intersected(area); break;
    case 2: state_.clip = current.united(area); break;
    case 3: state_.clip = current.subtracted(area).united(area.subtracted(current)); break;
    case 4: state_.clip = current.subtracted(area); break;
    case 5: state_.clip = area; break;
    default: return;
    }
    state_.clipped = true;
    applyClip();
}

// ---- drawing ----------------------------------------------------------------

QPen MetafilePlayer::effectivePen(const QTransform& toPainter) const
{
    if (state_.pen.nullPen)
        return Qt::NoPen;
    QPen pen = state_.pen.pen;
    // Lines are at least one pixel wide, whatever the scale.
    if (pen.widthF() * scaleOf(toPainter * base_) < 1.0) {
        pen.setWidthF(0);
        pen.setCosmetic(true);
    }
    pen.setMiterLimit(state_.miterLimit);
    return pen;
}

void MetafilePlayer::drawShape(const QPainterPath& shape, bool fill, bool stroke)
{
    if (pathOpen_) {
        addToPath(shape);
        return;
    }
    const QTransform toPainter = logicalToDest();
    if (!finite(toPainter) || shape.isEmpty())
        return;
    QPainterPath path = shape;
    path.setFillRule(state_.fillRule);
    painter_.setTransform(toPainter * base_);
    if (fill && state_.brush.brush.style() != Qt::NoBrush) {
        if (state_.opaqueBackground && state_.brush.brush.style() >= Qt::HorPattern
            && state_.brush.brush.style() <= Qt::DiagCrossPattern)
            painter_.fillPath(path, state_.backgroundColour);
        painter_.fillPath(path, state_.brush.brush);
    }
    if (stroke) {
        const QPen pen = effectivePen(toPainter);
        if (pen.style() != Qt::NoPen)
            painter_.strokePath(path, pen);
    }
}

void MetafilePlayer::addToPath(const QPainterPath& shape)
{
    const QTransform page = pageTransform();
    if (!finite(page))
        return;
    path_.addPath(page.map(shape));
}

void MetafilePlayer::moveTo(QPointF p)
{
    state_.position = p;
    if (pathOpen_) {
        const QTransform page = pageTransform();
        if (finite(page))
            path_.moveTo(page.map(p));
    }
}

void MetafilePlayer::lineTo(QPointF p)
{
    polylineTo({p});
}

void MetafilePlayer::polylineTo(const std::vector<QPointF>& points)
{
    if (points.empty())
        return;
    if (pathOpen_) {
        const QTransform page = pageTransform();
        if (!finite(page))
            return;
        if (path_.elementCount() == 0)
            path_.moveTo(page.map(state_.position));
        for (const QPointF& p : points)
            path_.lineTo(page.map(p));
    } else {
        QPainterPath line(state_.position);
        for (const QPointF& p : points)
            line.lineTo(p);
        drawShape(line, false, true);
    }
    state_.position = points.back();
}

void MetafilePlayer::rectangle(const QRectF& box)
{
    QPainterPath path;
    path.addRect(box.normalized());
    drawShape(path, true, true);
}

void MetafilePlayer::roundRect(const QRectF& box, QSizeF corner)
{
    QPainterPath path;
    path.addRoundedRect(box.normalized(), std::fabs(corner.width()) / 2, std::fabs(corner.height()) / 2);
    drawShape(path, true, true);
}

void MetafilePlayer::ellipse(const QRectF& box)
{
    QPainterPath path;
    path.addEllipse(box.normalized());
    drawShape(path, true, true);
}

QPainterPath MetafilePlayer::arcPath(const QRectF& box, QPointF start, QPointF end, ArcKind kind) const
{
    const QRectF r = box.normalized();
    const QPointF c = r.center();
    const double rx = std::max(r.width() / 2, 1e-9), ry = std::max(r.height() / 2, 1e-9);
    auto angleOf = [&](QPointF p) { return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180 / kPi; };
    const double a1 = angleOf(start), a2 = angleOf(end);
    double sweep = std::fmod(a2 - a1 + 720, 360);
    // The arc runs counter-clockwise on the device unless the arc direction says otherwise.
    bool clockwise = state_.clockwise;
    if (pageTransform().determinant() < 0)
        clockwise = !clockwise;
    if (clockwise)
        sweep = sweep - 360;
    if (sweep == 0 || sweep == -360)
        sweep = clockwise ? -360 : 360;

    QPainterPath path;
    if (kind == ArcKind::Pie)
        path.moveTo(c);
    else
        path.arcMoveTo(r, a1);
    path.arcTo(r, a1, sweep);
    if (kind == ArcKind::Pie || kind == ArcKind::Chord)
        path.closeSubpath();
    return path;
}

void MetafilePlayer::arc(const QRectF& box, QPointF start, QPointF end, ArcKind kind)
{
    QPainterPath path = arcPath(box, start, end, kind);
    if (kind == ArcKind::ArcTo) {
        QPainterPath joined(state_.position);
        joined.connectPath(path);
        path = joined;
        state_.position = path.currentPosition();
        if (pathOpen_) {
            const QTransform page = pageTransform();
            if (!finite(page))
                return;
            if (path_.elementCount() == 0)
                path_.moveTo(page.map(joined.elementAt(0)));
            path_.connectPath(page.map(path));
            return;
        }
    }
    const bool closed = kind == ArcKind::Pie || kind == ArcKind::Chord;
    drawShape(path, closed, true);
}

namespace {

// One subpath per run of points; runs of fewer than two points are skipped.
QPainterPath pathOfRuns(const std::vector<std::vector<QPointF>>& runs, bool closed)
{
    QPainterPath path;
    for (const auto& points : runs) {
        if (points.size() < 2)
            continue;
        path.moveTo(points.front());
        for (std::size_t i = 1; i < points.size(); ++i)
            path.lineTo(points[i]);
        if (closed)
            path.closeSubpath();
    }
    return path;
}

} // namespace

void MetafilePlayer::polygon(const std::vector<QPointF>& points)
{
    if (points.size() >= 2)
        drawShape(pathOfRuns({points}, true), true, true);
}

void MetafilePlayer::polyline(const std::vector<QPointF>& points)
{
    if (points.size() >= 2)
        drawShape(pathOfRuns({points}, false), false, true);
}

void MetafilePlayer::polyBezier(const std::vector<QPointF>& points, bool fromCurrent)
{
    std::size_t i = 0;
    QPainterPath path;
    if (fromCurrent) {
        path.moveTo(state_.position);
    } else {
        if (points.empty())
            return;
        path.moveTo(points[0]);
        i = 1;
    }
    for (; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    if (fromCurrent) {
        state_.position = path.currentPosition();
        if (pathOpen_) {
            const QTransform page = pageTransform();
            if (!finite(page))
                return;
            if (path_.elementCount() == 0)
                path_.moveTo(page.map(path.elementAt(0)));
            path_.connectPath(page.map(path));
            return;
        }
    }
    drawShape(path, false, true);
}

void MetafilePlayer::polyPolygon(const std::vector<std::vector<QPointF>>& polygons)
{
    drawShape(pathOfRuns(polygons, true), true, true);
}

void MetafilePlayer::polyPolyline(const std::vector<std::vector<QPointF>>& lines)
{
    drawShape(pathOfRuns(lines, false), false, true);
}

void MetafilePlayer::setPixel(QPointF p, std::uint32_t colorRef)
{
    if (pathOpen_)
        return;
    const QTransform toPainter = logicalToDest();
    if (!finite(toPainter))
        return;
    const QPointF at = toPainter.map(p);
    painter_.setTransform(base_);
    painter_.fillRect(QRectF(at, QSizeF(1, 1)), gdi::colour(colorRef));
}

// ---- paths ------------------------------------------------------------------

void MetafilePlayer::beginPath()
{
    path_ = QPainterPath();
    pathOpen_ = true;
}

void MetafilePlayer::abortPath()
{
    path_ = QPainterPath();
    pathOpen_ = false;
}

void MetafilePlayer::closeFigure()
{
    if (pathOpen_)
        path_.closeSubpath();
}

void MetafilePlayer::fillPath()
{
    pathOpen_ = false;
    QPainterPath path = path_;
    path_ = QPainterPath();
    if (path.isEmpty() || state_.brush.brush.style() == Qt::NoBrush || !finite(deviceToDest_))
        return;
    path.setFillRule(state_.fillRule);
    painter_.setTransform(deviceToDest_ * base_);
    painter_.fillPath(path, state_.brush.brush);
}

void MetafilePlayer::strokePath()
{
    pathOpen_ = false;
    QPainterPath path = path_;
    path_ = QPainterPath();
    const QTransform page = pageTransform();
    if (path.isEmpty() || !finite(page) || !finite(deviceToDest_))
        return;
    // The pen's width is in logical units; the path is in device units.
    QPen pen = effectivePen(logicalToDest());
    if (pen.style() == Qt::NoPen)
        return;
    if (!pen.isCosmetic()) {
        const double width = pen.widthF() * scaleOf(page);
        if (!std::isfinite(width) || width > 1e7)
            return;
        pen.setWidthF(width);
    }
    painter_.setTransform(deviceToDest_ * base_);
    painter_.strokePath(path, pen);
}

void MetafilePlayer::strokeAndFillPath()
{
    const QPainterPath path = path_;
    fillPath();
    path_ = path;
    strokePath();
}

// ---- text ---------------------------------------------------------------------

void MetafilePlayer::text(QPointF p, const QString& text, const std::vector<double>& dx, unsigned options,
                           const QRectF& rect)
{
    if (pathOpen_)
        return;
    const QTransform toPainter = logicalToDest();
    if (!finite(toPainter))
        return;
    const unsigned align = state_.textAlign;
    if (align & gdi::TA_UPDATECP)
        p = state_.position;

    if ((options & gdi::ETO_OPAQUE) && !rect.isEmpty()) {
        painter_.setTransform(toPainter * base_);
        painter_.fillRect(rect.normalized(), state_.backgroundColour);
    }
    if (text.isEmpty())
        return;

    const QPointF at = toPainter.map(p);
    const double sx = QLineF(at, toPainter.map(p + QPointF(1, 0))).length();
    const double sy = QLineF(at, toPainter.map(p + QPointF(0, 1))).length();
    const LogFont& lf = state_.font.font;

    // Font height: logical units to painter pixels; 0 means the default size.
    double size = lf.height != 0 ? std::fabs(lf.height) * sy : 16 * scaleOf(deviceToDest_);
    QFont font(lf.face.isEmpty() ? QStringLiteral("Liberation Sans") : lf.face);
    font.setWeight(QFont::Weight(std::clamp(lf.weight > 0 ? lf.weight : 400, 1, 1000)));
    font.setItalic(lf.italic);
    font.setUnderline(lf.underline);
    font.setStrikeOut(lf.strikeOut);
    font.setPixelSize(std::clamp(int(std::lround(size)), 1, 4096));
    if (lf.height > 0) {
        // A positive height is the cell height: ascent plus descent.
        const double cell = QFontMetricsF(font).height();
        if (cell > 0)
            font.setPixelSize(std::clamp(int(std::lround(size * size / cell)), 1, 4096));
    }
    if (size < 0.5)
        return;
    const QFontMetricsF metrics(font);

    // Advances of the characters, in painter pixels.
    std::vector<double> advances;
    double width = 0;
    if (!dx.empty()) {
        for (std::size_t i = 0; i < std::size_t(text.size()); ++i) {
            const double a = i < dx.size() ? dx[i] * sx : 0;
            advances.push_back(a);
            width += a;
        }
    } else {
        width = metrics.horizontalAdvance(text);
    }

    double x = 0, y = 0;
    if ((align & gdi::TA_CENTER) == gdi::TA_CENTER)
        x = -width / 2;
    else if (align & gdi::TA_RIGHT)
        x = -width;
    if ((align & gdi::TA_BASELINE) == gdi::TA_BASELINE)
        y = 0;
    else if (align & gdi::TA_BOTTOM)
        y = -metrics.descent();
    else
        y = metrics.ascent();

    painter_.save();
    if ((options & gdi::ETO_CLIPPED) && !rect.isEmpty()) {
        painter_.setTransform(toPainter * base_);
        painter_.setClipRect(rect.normalized(), Qt::IntersectClip);
    }
    QTransform local = QTransform::fromTranslate(at.x(), at.y());
    local.rotate(-lf.escapement / 10.0);
    painter_.setTransform(local * base_);
    painter_.setFont(font);
    if (state_.opaqueBackground && !(options & gdi::ETO_OPAQUE))
        painter_.fillRect(QRectF(x, y - metrics.ascent(), width, metrics.height()), state_.backgroundColour);
    painter_.setPen(state_.textColour);
    if (advances.empty()) {
        painter_.drawText(QPointF(x, y), text);
    } else {
        double pen = x;
        for (qsizetype i = 0; i < text.size(); ++i) {
            qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            painter_.drawText(QPointF(pen, y), text.mid(i, n));
            for (qsizetype k = 0; k < n; ++k)
                pen += advances[std::size_t(i + k)];
            i += n - 1;
        }
    }
    painter_.restore();

    if (align & gdi::TA_UPDATECP) {
        const QTransform inverse = toPainter.inverted();
        state_.position = inverse.map(at + QPointF(width, 0));
    }
}

// ---- bitmaps --------------------------------------------------------------------

void MetafilePlayer::patternFill(const QRectF& dest, std::uint32_t rop)
{
    const QTransform toPainter = logicalToDest();
    if (pathOpen_ || !finite(toPainter))
        return;
    QBrush fill;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (rop) {
    case gdi::BLACKNESS: fill = QBrush(Qt::black); break;
    case gdi::WHITENESS: fill = QBrush(Qt::white); break;
    case gdi::PATCOPY: fill = state_.brush.brush; break;
    case gdi::PATINVERT: fill = state_.brush.brush; mode = QPainter::CompositionMode_Difference; break;
    default: return;
    }
    if (fill.style() == Qt::NoBrush)
        return;
    painter_.save();
    painter_.setTransform(toPainter * base_);
    painter_.setCompositionMode(mode);
    painter_.fillRect(dest.normalized(), fill);
    painter_.restore();
}

void MetafilePlayer::bitmap(const QRectF& dest, const QImage& image, const QRectF& src, std::uint32_t rop)
{
    const QTransform toPainter = logicalToDest();
    if (pathOpen_ || !finite(toPainter) || image.isNull())
        return;
    QRectF source = src.isEmpty() ? QRectF(image.rect()) : src.intersected(QRectF(image.rect()));
    if (source.isEmpty() || dest.width() == 0 || dest.height() == 0)
        return;

    QImage picture = image;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (rop) {
    case gdi::SRCAND: mode = QPainter::CompositionMode_Multiply; break;
    case gdi::SRCPAINT: mode = QPainter::CompositionMode_Plus; break;
    case gdi::SRCINVERT: mode = QPainter::CompositionMode_Difference; break;
    case gdi::NOTSRCCOPY: picture = image.convertToFormat(QImage::Format_RGB32); picture.invertPixels(); break;
    case gdi::BLACKNESS:
    case gdi::WHITENESS:
    case gdi::PATCOPY:
    case gdi::PATINVERT: patternFill(dest, rop); return;
    case gdi::DSTINVERT: case 0x00AA0029: return; // leaves or inverts the background: nothing to draw on ours
    default: break;
    }

    // The source rectangle is stretched (and mirrored, for negative sizes) onto the destination.
    const QTransform place = QTransform::fromTranslate(-source.left(), -source.top())
        * QTransform::fromScale(dest.width() / source.width(), dest.height() / source.height())
        * QTransform::fromTranslate(dest.left(), dest.top());
    painter_.save();
    painter_.setTransform(place * toPainter * base_);
    painter_.setCompositionMode(mode);
    // Stretched pixels are repeated, not blended, as the default stretch mode does.
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_.drawImage(source.topLeft(), picture, source);
    painter_.restore();
}
