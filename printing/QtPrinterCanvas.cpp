#include "printing/QtPrinterCanvas.h"

#include "imaging/Bitmap.h"
#include "imaging/Graphic.h"
#include "imaging/JpegImage.h"

#include <QPainter>
#include <optional>

namespace {

QRect toQRect(const Rect& r)
{
    return QRect(r.left, r.top, r.width(), r.height());
}

// What identifies a graphic's pixels across the copies that the slots hold:
// copies of a raster share its pixel buffer and with it the cache key; a JPEG
// picture without a raster yet is known by its shared coded data.
qint64 contentKey(const Graphic& graphic)
{
    switch (graphic.kind()) {
    case GraphicKind::Bitmap:
        return static_cast<const Bitmap&>(graphic).image().cacheKey();
    case GraphicKind::Jpeg: {
        const auto& jpeg = static_cast<const TJPEGImage&>(graphic);
        if (!jpeg.hasRaster() && jpeg.data())
            return static_cast<qint64>(reinterpret_cast<quintptr>(jpeg.data().get()));
        return graphic.toImage().cacheKey();
    }
    default:
        return graphic.toImage().cacheKey();
    }
}

}  // namespace

QImage scaledForPrinting(const QImage& image, const QSize& size)
{
    if (image.isNull() || size.isEmpty())
        return {};
    if (size.width() >= image.width() && size.height() >= image.height())
        return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QtPrinterCanvas::QtPrinterCanvas(QPainter& painter, int dpiX, int dpiY, long double unprintableLeft,
                                   long double unprintableTop)
    : PrinterCanvas(dpiX, dpiY, unprintableLeft, unprintableTop), painter_(painter)
{
}

void QtPrinterCanvas::setBrush(const QColor& color)
{
    brush_ = color;
}

void QtPrinterCanvas::fillRect(const Rect& rect)
{
    painter_.fillRect(toQRect(rect), brush_);
}

void QtPrinterCanvas::drawGraphic(const Graphic& graphic, const Rect& dest)
{
    const QRect target = toQRect(dest);
    if (graphic.empty() || target.isEmpty())
        return;
    // A drawing of lines scales without loss: it is drawn as it is.
    if (graphic.kind() == GraphicKind::Metafile) {
        graphic.draw(painter_, target);
        return;
    }
    const QImage& drawing = scaledDrawing(graphic, target.size());
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, drawing.size() != target.size());
    painter_.drawImage(target, drawing);
    painter_.restore();
}

const QImage& QtPrinterCanvas::scaledDrawing(const Graphic& graphic, const QSize& size)
{
    const auto key = std::make_tuple(static_cast<int>(graphic.kind()), contentKey(graphic), size.width(),
                                     size.height());
    auto found = drawings_.find(key);
    if (found == drawings_.end()) {
        found = drawings_.emplace(key, scaledForPrinting(graphic.toImage(), size)).first;
        ++drawingsMade_;
    }
    return found->second;
}

void QtPrinterCanvas::clipToRect(const Rect& rect)
{
    painter_.setClipRect(toQRect(rect));
}

void QtPrinterCanvas::removeClipping()
{
    painter_.setClipping(false);
}
