/*
 * Carries out metafile drawing on a QPainter while keeping the state of a device context: mapping,
 * selected objects, clip and current position. Logical points pass through the page transform into
 * reference-device units, then through deviceToDest_ to the destination and through base_ to
 * device pixels. Shapes meet in drawShape, which either adds them to the open path or paints them
 * through paintPath. Path data is stored in reference-device units, so finishing a path applies
 * only the later steps. Drawing, clipping and bitmaps are charged to one work budget, and drawing
 * stops once it is exceeded.
 */
#include "imaging/metafile/MetafilePlayer.h"

#include "imaging/metafile/DeviceClipping.h"
#include "imaging/metafile/PlayerMeasures.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

using namespace playback;

namespace {

// Saves beyond this depth are ignored, which bounds the memory that a run of save records can
// take.
constexpr std::size_t kMaxSavedStates = 1024;
constexpr double kPi = 3.14159265358979323846;
// A shape reaching this far past the visible area (in its own sizes, plus a
// margin) is cut down to it before it is drawn.
constexpr double kLargeFactor = 4;
constexpr double kLargeMargin = 4096;

QPainterPath rectPath(const QRectF& rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

bool axisAligned(const QTransform& t)
{
    // The types up to TxScale are identity, translation and scaling, mirrored scaling included. A
    // quarter turn does not count, although it too maps rectangles to rectangles.
    return t.type() <= QTransform::TxScale;
}

// The length of the path's control polygon through the transform: at least
// the length of the path itself.
double deviceLength(const QPainterPath& path, const QTransform& toDevice)
{
    // The control points of a curve are elements as well, so the sum follows the polygon around
    // it. The jump to the start of a subpath adds nothing.
    double length = 0;
    QPointF previous;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p = toDevice.map(QPointF(e.x, e.y));
        if (!e.isMoveTo())
            length += QLineF(previous, p).length();
        previous = p;
    }
    return length;
}

// How far a stroke of this pen reaches from its line, in device pixels.
double strokeReach(const QPen& pen, double deviceWidth)
{
    // A mitred corner can stick out by half the width times the miter limit. The factor is at
    // least 2, which also covers square caps, and 2 pixels are added as a margin: width 10 with
    // limit 10 reaches 5 * 10 + 2 = 52.
    const double width = pen.isCosmetic() ? std::max(pen.widthF(), 1.0) : deviceWidth;
    return width / 2 * std::max(pen.miterLimit(), 2.0) + 2;
}

QRectF around(const QRectF& rect, double reach)
{
    return rect.adjusted(-reach, -reach, reach, reach);
}

} // namespace

MetafilePlayer::MetafilePlayer(QPainter& painter, const QRectF& frame, const QRect& dest, double pixelsPerMm,
                                 int objectSlots)
    : painter_(painter), pixelsPerMm_(pixelsPerMm > 0 ? pixelsPerMm : 96 / 25.4)
{
    // Paired with the restore in the destructor, so the caller gets the painter back with its own
    // transform, clip and hints.
    painter_.save();
    base_ = painter_.transform();
    destClip_ = rectPath(QRectF(dest));
    // A clip that the caller has set stays in force: it becomes part of destClip_, with which each
    // later clip is applied.
    if (painter_.hasClipping())
        destClip_ = destClip_.intersected(painter_.clipPath());
    everything_ = destClip_.boundingRect().toAlignedRect();
    // In device pixels, unlike destClip_ and everything_, which are in the coordinates the painter
    // had on entry. Costs and culling are measured against this rectangle.
    visible_ = base_.mapRect(destClip_.boundingRect());
    const QPaintDevice* device = painter_.device();
    if (device && device->width() > 0 && device->height() > 0)
        visible_ = visible_.intersected(QRectF(0, 0, device->width(), device->height()));
    // The budget grows with the visible area, down to a fixed minimum, so a small or hidden
    // destination still allows some work.
    workBudget_ = std::max(kWorkPerVisiblePixel * std::max(visible_.width(), 0.0) * std::max(visible_.height(), 0.0),
                           kMinWork);

    const double fw = frame.width() != 0 ? frame.width() : 1;
    const double fh = frame.height() != 0 ? frame.height() : 1;
    // Moves the frame's corner to the origin, scales, then moves to the destination. For a frame
    // of 200 by 100 at the origin and a destination of 400 by 200 at (10, 20), the point (50, 50)
    // lands on (110, 120). An empty frame side counts as 1 to avoid dividing by zero.
    deviceToDest_ = QTransform::fromTranslate(-frame.left(), -frame.top())
        * QTransform::fromScale(dest.width() / fw, dest.height() / fh)
        * QTransform::fromTranslate(dest.left(), dest.top());

    // These serve drawing records that come before any selection. They are dereferenced without a
    // test, so gdi::stockObject has to know the three numbers.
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

// ---- budget -----------------------------------------------------------------

bool MetafilePlayer::nextRecord()
{
    // Also sees work charged by calls whose result was ignored, such as those for clipping, so
    // these still end the playback at the next record.
    return ++records_ <= kMaxRecords && work_ <= workBudget_;
}

bool MetafilePlayer::charge(double work)
{
    // The negated test catches a value that is not a number as well as a negative one. Either is
    // charged as the whole budget; added as it is, it would spoil the sum or give work back.
    if (!(work >= 0))
        work = workBudget_;
    work_ += work;
    return work_ <= workBudget_;
}

bool MetafilePlayer::affordBitmap(std::uint64_t pixels)
{
    return charge(double(pixels));
}

double MetafilePlayer::visibleArea(const QRectF& deviceRect) const
{
    // Normalised first because a mirrored rectangle has negative sizes. Without an overlap the
    // area is 0.
    const QRectF shown = deviceRect.normalized().intersected(visible_);
    return shown.isEmpty() ? 0 : shown.width() * shown.height();
}

// ---- mapping --------------------------------------------------------------

void MetafilePlayer::setMapMode(int mode)
{
    if (mode >= gdi::MM_TEXT && mode <= gdi::MM_ANISOTROPIC)
        state_.mapMode = mode;
}

void MetafilePlayer::setWindowExt(QPointF ext)
{
    // A zero extent is ignored and the old one kept, because pageTransform divides by both values.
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
    // Millimetres per logical unit, indexed by map mode. The first two entries are only there to
    // keep the index right; MM_TEXT does not use the table.
    const double unitMm[] = {0, 0, 0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
    switch (s.mapMode) {
    case gdi::MM_TEXT:
        break;
    case gdi::MM_ISOTROPIC:
    case gdi::MM_ANISOTROPIC:
        sx = s.viewportExt.x() / s.windowExt.x();
        sy = s.viewportExt.y() / s.windowExt.y();
        if (s.mapMode == gdi::MM_ISOTROPIC) {
            // The smaller scale is used for both axes, each keeping its own sign so that mirroring
            // survives. With scales of 0.2 and -0.1 the result is 0.1 and -0.1.
            const double m = std::min(std::fabs(sx), std::fabs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
        break;
    default:
        // The metric modes have their y axis pointing up, hence the opposite sign. At 0.1 mm per
        // unit and 4 pixels per mm, (100, 100) maps to (40, -40) before the origins are applied.
        sx = unitMm[s.mapMode] * pixelsPerMm_;
        sy = -sx;
        break;
    }
    const QTransform page = QTransform::fromTranslate(-s.windowOrg.x(), -s.windowOrg.y())
        * QTransform::fromScale(sx, sy) * QTransform::fromTranslate(s.viewportOrg.x(), s.viewportOrg.y());
    // The left factor is applied first: the world transform acts on logical points, then the page
    // mapping on its result.
    return s.world * page;
}

QTransform MetafilePlayer::logicalToDest() const
{
    return pageTransform() * deviceToDest_;
}

// ---- objects --------------------------------------------------------------

void MetafilePlayer::createObject(int slot, GdiObject object)
{
    // A slot outside the table drops the object. The table keeps the size it got in the
    // constructor, so a file can't make it grow.
    if (slot >= 0 && slot < objectSlots())
        objects_[std::size_t(slot)] = std::move(object);
}

bool MetafilePlayer::createObjectInFreeSlot(GdiObject object)
{
    // Takes the lowest free slot, so the number an object gets depends on the earlier creations
    // and deletions. A full table gives false and leaves everything as it was.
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
    // The selected object is copied into the state. Deleting or replacing its slot afterwards does
    // not change what the drawing uses, and a saved state keeps its own copy too.
    select(*objects_[std::size_t(slot)]);
}

void MetafilePlayer::selectStockObject(std::uint32_t index)
{
    if (const auto object = gdi::stockObject(index))
        select(*object);
}

void MetafilePlayer::select(const GdiObject& object)
{
    switch (object.kind) {
    case GdiObject::Pen: state_.pen = object; break;
    case GdiObject::Brush: state_.brush = object; break;
    case GdiObject::Font: state_.font = object; break;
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
    if (saved_.size() >= kMaxSavedStates)
        return;
    // A saved state keeps its clip combined, not the rectangles gathered for it.
    charge(kElementCost * double(state_.clip.settle()));
    saved_.push_back(state_);
}

void MetafilePlayer::restoreState(int level)
{
    std::size_t keep;
    // A negative level counts back from the newest save, a positive one counts from the oldest,
    // and 0 does nothing. With three saved states, -1 restores the third and keeps two; 1 restores
    // the first and keeps none. The 64-bit negation is there for the lowest int, which has no
    // positive counterpart.
    if (level < 0) {
        if (std::size_t(-std::int64_t(level)) > saved_.size())
            return;
        keep = saved_.size() - std::size_t(-std::int64_t(level));
    } else if (level > 0 && std::size_t(level) <= saved_.size()) {
        keep = std::size_t(level) - 1;
    } else {
        return;
    }
    // Copied before the resize, which destroys this entry and those saved after it.
    state_ = saved_[keep];
    saved_.resize(keep);
    applyClip();
}

// The painter's clip follows the device context's only when something is
// drawn: a run of clip records in between is combined once.
void MetafilePlayer::applyClip()
{
    clipChanged_ = true;
}

bool MetafilePlayer::prepareDrawing()
{
    if (clipChanged_) {
        clipChanged_ = false;
        charge(kElementCost * double(state_.clip.settle() + state_.clip.complexity()));
        // destClip_ is in the coordinates of base_, so that transform has to be set when the clip
        // is applied. Callers set their own transform afterwards.
        painter_.setTransform(base_);
        state_.clip.applyTo(painter_, destClip_);
    }
    return work_ <= workBudget_;
}

void MetafilePlayer::clipWithRect(const QRectF& rect, int mode)
{
    const QTransform toDest = logicalToDest();
    if (!finite(toDest))
        return;
    // An upright rectangle stays one after mapping and can be clipped in whole pixels; any other
    // becomes a path, whose combination is charged by the complexity of the present clip.
    if (axisAligned(toDest)) {
        const QRect pixels = ClipArea::pixelsOf(toDest.mapRect(rect.normalized()));
        charge(kElementCost * double(mode == ClipArea::And ? state_.clip.intersect(pixels, everything_)
                                                           : state_.clip.exclude(pixels, everything_)));
    } else {
        charge(kElementCost * double(state_.clip.complexity()));
        state_.clip.combine(toDest.map(rectPath(rect.normalized())), mode, everything_);
    }
    applyClip();
}

void MetafilePlayer::clipWithPath(const QPainterPath& path, int mode)
{
    charge(kElementCost * double(state_.clip.complexity() + path.elementCount()));
    state_.clip.combine(path, mode, everything_);
    applyClip();
}

void MetafilePlayer::intersectClipRect(const QRectF& rect)
{
    clipWithRect(rect, ClipArea::And);
}

void MetafilePlayer::excludeClipRect(const QRectF& rect)
{
    clipWithRect(rect, ClipArea::Diff);
}

void MetafilePlayer::offsetClip(QPointF offset)
{
    // Without a clip there is nothing to move, and an unlimited area stays unlimited.
    if (!state_.clip.active())
        return;
    const QTransform toDest = logicalToDest();
    if (!finite(toDest))
        return;
    charge(kElementCost * double(state_.clip.complexity()));
    // Subtracting the mapped origin removes the translation from the mapping and leaves the offset
    // alone: at scale 2, an offset of (5, 0) moves the clip by 10.
    state_.clip.translate(toDest.map(offset) - toDest.map(QPointF(0, 0)));
    applyClip();
}

void MetafilePlayer::selectClipRects(const std::vector<QRectF>& rects, int mode)
{
    // Replacing the clip with no rectangles removes the clip instead of hiding everything. In the
    // other modes an empty list is combined as an empty area.
    if (mode == ClipArea::Copy && rects.empty()) {
        resetClip();
        return;
    }
    std::vector<QRegion> parts;
    parts.reserve(rects.size());
    // Region rectangles are in device units, not logical ones, so neither the world transform nor
    // the map mode applies to them.
    for (const QRectF& r : rects)
        parts.emplace_back(ClipArea::pixelsOf(deviceToDest_.mapRect(r.normalized())));
    const QRegion area = ClipArea::unionOf(parts);
    charge(kElementCost * double(state_.clip.complexity() + std::int64_t(rects.size()) + area.rectCount()));
    state_.clip.combine(area, mode, everything_);
    applyClip();
}

void MetafilePlayer::resetClip()
{
    state_.clip.reset();
    applyClip();
}

void MetafilePlayer::selectClipPath(int mode)
{
    // The path is used up even if the checks below refuse it, so a later record can't meet it
    // again.
    QPainterPath area = path_;
    area.setFillRule(state_.fillRule);
    path_ = QPainterPath();
    pathOpen_ = false;
    if (!finite(deviceToDest_) || !charge(kElementCost * double(area.elementCount())))
        return;
    // The points already went through the page transform when they were collected, so only the
    // last mapping remains. The charge above comes first because simplifying is expensive for
    // paths with many elements.
    area = deviceToDest_.map(area).simplified();
    clipWithPath(area, mode);
}

// ---- drawing ----------------------------------------------------------------

QPen MetafilePlayer::effectivePen(const QTransform& toPainter) const
{
    if (state_.pen.nullPen)
        return Qt::NoPen;
    QPen pen = state_.pen.pen;
    // Lines are at least one pixel wide, whatever the scale.
    if (pen.widthF() * scaleOf(toPainter * base_) < 1.0) {
        // Cosmetic width 0 is Qt's one-pixel line. A pen of width 3 at a scale of 0.25 would be
        // 0.75 pixels wide and is replaced by it. The scale includes base_, so the zoom of the
        // caller counts too.
        pen.setWidthF(0);
        pen.setCosmetic(true);
    }
    pen.setMiterLimit(state_.miterLimit);
    return pen;
}

void MetafilePlayer::drawShape(const QPainterPath& shape, bool fill, bool stroke)
{
    // While a path is open nothing is painted; fill and stroke are decided by the record that
    // finishes the path.
    if (pathOpen_) {
        addToPath(shape);
        return;
    }
    const QTransform toPainter = logicalToDest();
    if (!finite(toPainter) || shape.isEmpty())
        return;
    QPainterPath path = shape;
    path.setFillRule(state_.fillRule);
    const QBrush& brush = state_.brush.brush;
    if (fill && brush.style() != Qt::NoBrush) {
        // Qt leaves the gaps between hatch lines untouched, so with an opaque background the shape
        // is filled with the background colour first and the hatch goes on top.
        if (state_.opaqueBackground && brush.style() >= Qt::HorPattern && brush.style() <= Qt::DiagCrossPattern) {
            const QBrush background(state_.backgroundColour);
            paintPath(path, toPainter, &background, nullptr);
        }
        paintPath(path, toPainter, &brush, nullptr);
    }
    if (stroke) {
        const QPen pen = effectivePen(toPainter);
        if (pen.style() != Qt::NoPen)
            paintPath(path, toPainter, nullptr, &pen);
    }
}

void MetafilePlayer::paintPath(const QPainterPath& path, const QTransform& toPainter, const QBrush* fill,
                               const QPen* stroke)
{
    // Estimates the work from the bounding box and the length of the line, charges it, and only
    // then paints. Anything whose reach misses the visible area is dropped after the charge.
    const QTransform toDevice = toPainter * base_;
    if (!finite(toDevice) || path.isEmpty() || !prepareDrawing())
        return;
    const QRectF box = toDevice.mapRect(path.controlPointRect());
    double work = kElementCost * path.elementCount();
    QRectF reach = box;
    if (fill)
        work += visibleArea(box);
    if (stroke) {
        // A line costs what of it can show: each segment at most the visible diagonal.
        const double width = stroke->isCosmetic() ? std::max(stroke->widthF(), 1.0)
                                                  : stroke->widthF() * scaleOf(toDevice);
        reach = around(box, strokeReach(*stroke, width));
        const double diagonal = std::hypot(visible_.width(), visible_.height());
        // The polygon length can be huge for lines that run far outside, so it is capped at one
        // visible diagonal per element.
        const double length = std::min(deviceLength(path, toDevice), path.elementCount() * diagonal);
        const double perPixel = stroke->style() == Qt::SolidLine ? kLinePixelCost : kDashPixelCost;
        work += length * perPixel + std::min(visibleArea(reach), length * width);
    }
    // A level line has a box without height, but its reach adds at least 3 pixels on each side, so
    // it is not taken for invisible. A fill without area is dropped.
    if (!charge(work) || visibleArea(reach) <= 0)
        return;

    const double slackX = kLargeFactor * visible_.width() + kLargeMargin;
    const double slackY = kLargeFactor * visible_.height() + kLargeMargin;
    // With 800 visible pixels across, slackX is 4 * 800 + 4096 = 7296. Shapes reaching further
    // than that on any side are cut down before the painter sees them.
    if (!visible_.adjusted(-slackX, -slackY, slackX, slackY).contains(reach)) {
        paintLargePath(path, toDevice, fill, stroke);
        return;
    }
    // This replaces the painter's transform instead of adding to it, which is why toDevice already
    // contains base_.
    painter_.setTransform(toDevice);
    if (fill)
        painter_.fillPath(path, *fill);
    if (stroke)
        painter_.strokePath(path, *stroke);
}

void MetafilePlayer::paintLargePath(const QPainterPath& path, const QTransform& toDevice, const QBrush* fill,
                                    const QPen* stroke)
{
    const QRectF shown = around(visible_, 2);
    const QList<QPolygonF> lines = path.toSubpathPolygons(toDevice);
    double points = 0;
    for (const QPolygonF& line : lines)
        points += double(line.size());
    const bool outlined = stroke && !stroke->isCosmetic();
    // Charged on top of what paintPath took, because turning curves into lines can give many more
    // points than the path had elements.
    if (!charge(points * (kElementCost + (outlined ? kOutlinePointCost : 0))))
        return;
    // The lines are in device pixels already, so the painter must not transform them again.
    painter_.setTransform(QTransform());
    if (fill) {
        const QPainterPath area = clippedFillPath(lines, path.fillRule(), shown);
        QBrush brush = *fill;
        // A texture follows the drawing; the other patterns lie on device pixels.
        if (brush.style() == Qt::TexturePattern)
            brush.setTransform(brush.transform() * toDevice);
        if (!area.isEmpty())
            painter_.fillPath(area, brush);
    }
    if (!stroke)
        return;

    // The line is cut to the reach of the pen around the visible area, each
    // run keeping the phase of the dashes where it starts; a wide pen's
    // outline is cut down once more before it is filled. The outline is made
    // here rather than by the painter, whose pens are at most 32767 wide.
    const bool cosmetic = stroke->isCosmetic();
    const double width = cosmetic ? std::max(stroke->widthF(), 1.0) : stroke->widthF() * scaleOf(toDevice);
    const bool dashed = stroke->style() != Qt::SolidLine;
    QPainterPathStroker outliner;
    outliner.setWidth(width);
    outliner.setCapStyle(stroke->capStyle());
    outliner.setJoinStyle(stroke->joinStyle());
    outliner.setMiterLimit(stroke->miterLimit());
    if (dashed)
        outliner.setDashPattern(stroke->dashPattern());
    // Wider than the visible area by the reach of the pen, so the caps on the cut ends fall
    // outside what can be seen.
    const QRectF cut = around(visible_, strokeReach(*stroke, width));
    for (const QPolygonF& line : lines) {
        const bool closed = line.size() > 2 && line.first() == line.last();
        for (const PolylinePiece& piece : clipPolylineToRect(line, cut)) {
            QPainterPath run;
            run.addPolygon(piece.points);
            // Only a ring that came through whole is closed. Closing a cut piece would draw a line
            // between its two cut ends.
            if (closed && piece.points.size() == line.size())
                run.closeSubpath();
            const double offset = stroke->dashOffset() + piece.lengthBefore / width;
            if (cosmetic) {
                QPen pen = *stroke;
                if (dashed)
                    pen.setDashOffset(offset);
                painter_.strokePath(run, pen);
                continue;
            }
            if (dashed)
                outliner.setDashOffset(offset);
            const QPainterPath outline = outliner.createStroke(run);
            const QPainterPath area = clippedFillPath(outline.toSubpathPolygons(), Qt::WindingFill, shown);
            if (!area.isEmpty())
                painter_.fillPath(area, stroke->brush());
        }
    }
}

void MetafilePlayer::addToPath(const QPainterPath& shape)
{
    // The page transform is applied now, so later changes of the mapping do not move points that
    // are already in the path.
    const QTransform page = pageTransform();
    if (!finite(page))
        return;
    path_.addPath(page.map(shape));
}

void MetafilePlayer::lineFromPosition(const QPainterPath& line)
{
    // The position moves to the end of the line even if nothing gets drawn, for instance with a
    // null pen, as the next record may continue from there.
    state_.position = line.currentPosition();
    if (!pathOpen_) {
        drawShape(line, false, true);
        return;
    }
    const QTransform page = pageTransform();
    if (!finite(page))
        return;
    // connectPath joins onto an existing last point. An empty path first gets the start of the
    // line, so that it doesn't begin at the origin.
    if (path_.elementCount() == 0)
        path_.moveTo(page.map(line.elementAt(0)));
    path_.connectPath(page.map(line));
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
    QPainterPath line(state_.position);
    for (const QPointF& p : points)
        line.lineTo(p);
    lineFromPosition(line);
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
    // The corner gives the full width and height of the rounding ellipse, Qt wants radii: 20 by 10
    // becomes 10 and 5.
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
    // The lower limit avoids a division by zero for a box without width or height.
    const double rx = std::max(r.width() / 2, 1e-9), ry = std::max(r.height() / 2, 1e-9);
    // Dividing by the radii turns the ellipse into a circle, which gives the angles arcTo expects.
    // The minus is there because y points down while Qt's angles run counter-clockwise.
    auto angleOf = [&](QPointF p) { return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180 / kPi; };
    const double a1 = angleOf(start), a2 = angleOf(end);
    // The difference lies between -360 and 360, so adding 720 keeps fmod's argument positive and
    // the result from 0 up to 360. From 0 to 90 degrees the sweep is 90; clockwise it becomes 90 -
    // 360 = -270.
    double sweep = std::fmod(a2 - a1 + 720, 360);
    // The arc runs counter-clockwise on the device unless the arc direction says otherwise.
    bool clockwise = state_.clockwise;
    // The direction is meant as seen on the device. A mapping that mirrors one axis reverses it,
    // so the direction in logical units is swapped to make up for that.
    if (pageTransform().determinant() < 0)
        clockwise = !clockwise;
    if (clockwise)
        sweep = sweep - 360;
    // Start and end at the same angle mean the full ellipse, not an empty arc.
    if (sweep == 0 || sweep == -360)
        sweep = clockwise ? -360 : 360;

    QPainterPath path;
    // From the centre, arcTo adds the first radius itself and closing the subpath adds the second.
    // The other kinds start on the ellipse, so no extra line appears.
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
    const QPainterPath path = arcPath(box, start, end, kind);
    if (kind == ArcKind::ArcTo) {
        // A line leads from the current position to the start of the arc, and the end of the arc
        // becomes the new position.
        QPainterPath joined(state_.position);
        joined.connectPath(path);
        lineFromPosition(joined);
        return;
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
    // Each curve takes two control points and an end point; what is left over is ignored. Eight
    // points without a current position give a start and two curves, and the last point goes
    // unused.
    for (; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    if (fromCurrent)
        lineFromPosition(path);
    else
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
    // A pixel has no outline to add, so it is skipped while a path is being collected.
    if (pathOpen_)
        return;
    const QTransform toPainter = logicalToDest();
    if (!finite(toPainter))
        return;
    const QPointF at = toPainter.map(p);
    if (!prepareDrawing() || !charge(kElementCost))
        return;
    // Only the position goes through the logical mapping. The size is one unit in the caller's
    // coordinates, whatever the map mode.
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
    // The path is taken out before any check, so it is gone afterwards whether it was painted or
    // not.
    QPainterPath path = path_;
    path_ = QPainterPath();
    if (path.isEmpty() || state_.brush.brush.style() == Qt::NoBrush || !finite(deviceToDest_))
        return;
    path.setFillRule(state_.fillRule);
    paintPath(path, deviceToDest_, &state_.brush.brush, nullptr);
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
    // The page scale is applied to the width here, because paintPath gets a transform that lacks
    // it: width 20 at a page scale of 0.5 becomes 10. A cosmetic pen does not scale and stays as
    // it is.
    if (!pen.isCosmetic()) {
        const double width = pen.widthF() * scaleOf(page);
        if (!std::isfinite(width) || width > 1e7)
            return;
        pen.setWidthF(width);
    }
    paintPath(path, deviceToDest_, nullptr, &pen);
}

void MetafilePlayer::strokeAndFillPath()
{
    // fillPath empties path_, so a copy is put back for the stroke, which empties it again.
    const QPainterPath path = path_;
    fillPath();
    path_ = path;
    strokePath();
}

// ---- bitmaps --------------------------------------------------------------------

void MetafilePlayer::patternFill(const QRectF& dest, std::uint32_t rop)
{
    const QTransform toPainter = logicalToDest();
    if (pathOpen_ || !finite(toPainter))
        return;
    QBrush fill;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    // Handles the raster operations that need no source. Any other paints nothing, so callers can
    // pass on whatever the record holds.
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
    painter_.setCompositionMode(mode);
    paintPath(rectPath(dest.normalized()), toPainter, &fill, nullptr);
    painter_.restore();
}

void MetafilePlayer::bitmap(const QRectF& dest, const QImage& image, const QRectF& src, std::uint32_t rop)
{
    const QTransform toPainter = logicalToDest();
    if (pathOpen_ || !finite(toPainter) || image.isNull())
        return;
    // An empty source rectangle stands for the whole image, while one that lies beside the image
    // draws nothing.
    QRectF source = src.isEmpty() ? QRectF(image.rect()) : src.intersected(QRectF(image.rect()));
    if (source.isEmpty() || dest.width() == 0 || dest.height() == 0)
        return;

    QImage picture = image;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (rop) {
    // Composition modes stand in for the bitwise operations. For pure black and white they agree:
    // multiplying by white or adding black leaves the background as it is, which is what masked
    // pictures rely on.
    case gdi::SRCAND: mode = QPainter::CompositionMode_Multiply; break;
    case gdi::SRCPAINT: mode = QPainter::CompositionMode_Plus; break;
    case gdi::SRCINVERT: mode = QPainter::CompositionMode_Difference; break;
    // Converted first because inverting an indexed image would flip its indices and not its
    // colours.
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
    // A negative destination size gives a negative scale: a source 10 wide drawn to left 100 with
    // width -20 maps x to 100 - 2x, so it runs mirrored from 100 to 80.
    const QTransform toDevice = place * toPainter * base_;
    // The clip has to be brought up to date before the save below; set after it, the clip would be
    // undone by the restore while clipChanged_ already says it is in place.
    if (!finite(toDevice) || !prepareDrawing() || !charge(visibleArea(toDevice.mapRect(source)) + kElementCost))
        return;
    painter_.save();
    painter_.setTransform(place * toPainter * base_);
    painter_.setCompositionMode(mode);
    // Stretched pixels are repeated, not blended, as the default stretch mode does.
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_.drawImage(source.topLeft(), picture, source);
    painter_.restore();
}
