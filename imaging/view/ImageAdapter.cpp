#include "imaging/view/ImageAdapter.h"

#include "imaging/view/ImageAdapterAccessibility.h"
#include "imaging/view/RasterShrinking.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Whether the graphic is an opaque raster drawn smaller than its own size.
// Other graphics (drawings, icons with masks, transparent ones, enlargements)
// draw themselves.
bool shrinksRaster(const Graphic& graphic, const QSize& size)
{
    const GraphicKind kind = graphic.kind();
    const bool raster = kind == GraphicKind::Bitmap || kind == GraphicKind::Jpeg || kind == GraphicKind::Raster;
    return raster && !graphic.transparent() && size.width() > 0 && size.height() > 0
           && size.width() <= graphic.width() && size.height() <= graphic.height() && size != QSize(graphic.width(), graphic.height());
}

// The screen pixels that a size in the widget's units covers at the ratio.
QSize devicePixels(const QSize& size, qreal ratio)
{
    return QSize(qRound(size.width() * ratio), qRound(size.height() * ratio));
}

}  // namespace

TImageAdapter::TImageAdapter(QWidget* parent) : QWidget(parent)
{
    installImageAdapterAccessibility();
    picture_.onChange = [this]() { PictureChanged(); };
    resize(105, 105);
    setAccessibleDescription(pictureDescription(picture_));
}

void TImageAdapter::setPicture(const ::Picture* source)
{
    picture_.assign(source);
}

void TImageAdapter::setCenter(bool value)
{
    if (value == center_)
        return;
    center_ = value;
    PictureChanged();
}

void TImageAdapter::setProportional(bool value)
{
    if (value == proportional_)
        return;
    proportional_ = value;
    PictureChanged();
}

void TImageAdapter::setStretch(bool value)
{
    if (value == stretch_)
        return;
    stretch_ = value;
    PictureChanged();
}

void TImageAdapter::setTransparent(bool value)
{
    if (value == transparent_)
        return;
    transparent_ = value;
    PictureChanged();
}

void TImageAdapter::setZoomX(int value)
{
    if (value == zoomX_)
        return;
    zoomX_ = value;
    if (zoomEven_)
        zoomY_ = value;
    PictureChanged();
}

void TImageAdapter::setZoomY(int value)
{
    if (value == zoomY_)
        return;
    zoomY_ = value;
    if (zoomEven_)
        zoomX_ = value;
    PictureChanged();
}

void TImageAdapter::setZoomEven(bool value)
{
    if (value == zoomEven_)
        return;
    zoomEven_ = value;
    if (zoomEven_)
        zoomY_ = zoomX_;
    PictureChanged();
}

void TImageAdapter::setAutoSize(bool value)
{
    if (value == autoSize_)
        return;
    autoSize_ = value;
    if (autoSize_) {
        int proposedWidth = width();
        int proposedHeight = height();
        if (CanAutoSize(proposedWidth, proposedHeight))
            resize(proposedWidth, proposedHeight);
    }
}

bool TImageAdapter::CanAutoSize(int& newWidth, int& newHeight) const
{
    // The control is never aligned to a side of its parent, so both follow the picture.
    newWidth = picture_.width();
    newHeight = picture_.height();
    return true;
}

Rect TImageAdapter::DestinationRect() const
{
    ImagePlacement placement;
    placement.pictureWidth = picture_.width();
    placement.pictureHeight = picture_.height();
    placement.clientWidth = width();
    placement.clientHeight = height();
    placement.center = center_;
    placement.proportional = proportional_;
    placement.stretch = stretch_;
    placement.zoomX = zoomX_;
    placement.zoomY = zoomY_;
    return destinationRect(placement);
}

void TImageAdapter::setOpaque(bool value)
{
    opaque_ = value;
    setAttribute(Qt::WA_OpaquePaintEvent, value);
}

void TImageAdapter::PictureChanged()
{
    setAccessibleDescription(pictureDescription(picture_));
    if (autoSize_ && picture_.width() > 0 && picture_.height() > 0)
        setGeometry(x(), y(), picture_.width(), picture_.height());

    if (Graphic* graphic = picture_.graphic()) {
        if (graphic->kind() != GraphicKind::Metafile && graphic->kind() != GraphicKind::Icon)
            graphic->setTransparent(transparent_);
        setOpaque(!graphic->transparent() && stretch_ && !proportional_);
        // No palette-based displays here: there is never a palette to realize.
    } else {
        setOpaque(false);
    }

    if (!drawing_)
        update();
}

QRect TImageAdapter::visibleDestination() const
{
    const Rect dest = DestinationRect();
    return QRect(QPoint(dest.left, dest.top), QPoint(dest.right - 1, dest.bottom - 1)).intersected(rect());
}

const QImage& TImageAdapter::cachedDrawing()
{
    // The picture is drawn once at its destination size (the part inside the
    // control only); repaints reuse that drawing until the picture, its
    // transparency or the placement changes.
    const Graphic* graphic = picture_.graphic();
    const Rect dest = DestinationRect();
    const QRect visible = visibleDestination();
    const bool transparent = graphic && graphic->transparent();
    const qreal ratio = devicePixelRatioF();
    if (graphic == cacheGraphic_ && picture_.generation() == cacheGeneration_ && dest == cacheDest_
        && visible == cacheVisible_ && transparent == cacheTransparent_ && ratio == cacheRatio_)
        return cache_;

    cacheGraphic_ = graphic;
    cacheGeneration_ = picture_.generation();
    cacheDest_ = dest;
    cacheVisible_ = visible;
    cacheTransparent_ = transparent;
    cacheRatio_ = ratio;
    cache_ = QImage();
    if (!graphic || visible.isEmpty())
        return cache_;

    // Drawn in the screen's own pixels: at a ratio above 1 the drawing has
    // that many more pixels, one for each pixel of the screen.
    const QRect target(QPoint(dest.left, dest.top), QPoint(dest.right - 1, dest.bottom - 1));
    QImage drawing(devicePixels(visible.size(), ratio), QImage::Format_ARGB32_Premultiplied);
    drawing.setDevicePixelRatio(ratio);
    drawing.fill(Qt::transparent);
    {
        QPainter painter(&drawing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(-visible.topLeft());
        const QSize deviceTarget = devicePixels(target.size(), ratio);
        if (shrinksRaster(*graphic, deviceTarget)) {
            // A photo shrunk many times over: averaged, not sampled, so that
            // it shows no aliasing. Done once, then reused.
            QImage shrunk = shrinkRaster(graphic->toImage(), deviceTarget);
            shrunk.setDevicePixelRatio(ratio);
            painter.drawImage(target.topLeft(), shrunk);
        } else {
            graphic->draw(painter, target);
        }
    }
    cache_ = std::move(drawing);
    ++renderCount_;
    return cache_;
}

void TImageAdapter::paintEvent(QPaintEvent*)
{
    const bool wasDrawing = drawing_;
    drawing_ = true;
    try {
        const QImage& drawing = cachedDrawing();
        if (!drawing.isNull()) {
            QPainter painter(this);
            painter.drawImage(cacheVisible_.topLeft(), drawing);
        }
    } catch (const std::exception& error) {
        // Nothing may cross the event loop: the failure is reported once per
        // picture and placement (the cache key stays set, so no retry loop).
        cache_ = QImage();
        drawing_ = wasDrawing;
        emit drawingFailed(QString::fromUtf8(error.what()));
        return;
    }
    drawing_ = wasDrawing;
}

void TImageAdapter::enterEvent(QEnterEvent* event)
{
    if (OnMouseEnter)
        OnMouseEnter(this);
    QWidget::enterEvent(event);
}

void TImageAdapter::leaveEvent(QEvent* event)
{
    if (OnMouseExit)
        OnMouseExit(this);
    QWidget::leaveEvent(event);
}

void TImageAdapter::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    QWidget::mousePressEvent(event);
}

void TImageAdapter::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = pressed_ && event->button() == Qt::LeftButton;
    if (event->button() == Qt::LeftButton)
        pressed_ = false;
    QWidget::mouseReleaseEvent(event);
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit clicked();
}
