#include "printing/PrintImageAdapter.h"

#include "printing/PrinterCanvas.h"
#include "printing/Report.h"

#include <QPainter>
#include <cmath>
#include <cstdint>

Rect AspectFitRect(const Rect& dest, int pictureWidth, int pictureHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return dest;
    const int dw = dest.right - dest.left;
    const int dh = dest.bottom - dest.top;
    const double rx = static_cast<double>(pictureWidth) / dw;
    const double ry = static_cast<double>(pictureHeight) / dh;
    if (rx > ry) {
        const std::int64_t product = std::int64_t{pictureHeight} * dw;
        const int h = static_cast<int>(std::trunc(static_cast<long double>(product) / pictureWidth));
        const int off = static_cast<int>(std::trunc(static_cast<long double>(dh - h) / 2.0L));
        return {dest.left, dest.top + off, dest.left + dw, dest.top + off + h};
    }
    const std::int64_t product = std::int64_t{pictureWidth} * dh;
    const int w = static_cast<int>(std::trunc(static_cast<long double>(product) / pictureHeight));
    const int off = static_cast<int>(std::trunc(static_cast<long double>(dw - w) / 2.0L));
    return {dest.left + off, dest.top, dest.left + off + w, dest.top + dh};
}

TPrintImageAdapter::TPrintImageAdapter(TReport& report) : TReportPrintable(report)
{
    setBounds(0, 0, 105, 105);
    picture_.onChange = [this]() { PictureChanged(); };
}

void TPrintImageAdapter::setPicture(const ::Picture* source)
{
    picture_.assign(source);
}

void TPrintImageAdapter::setCenter(bool value)
{
    if (value != center_) {
        center_ = value;
        PictureChanged();
    }
}

void TPrintImageAdapter::setStretch(bool value)
{
    if (value != stretch_) {
        stretch_ = value;
        PictureChanged();
    }
}

void TPrintImageAdapter::setAutoSize(bool value)
{
    autoSize_ = value;
    PictureChanged();
}

void TPrintImageAdapter::PictureChanged()
{
    if (autoSize_ && picture_.width() > 0 && picture_.height() > 0)
        setBounds(left(), top(), picture_.width(), picture_.height());
    const Graphic* graphic = picture_.graphic();
    opaque_ = graphic && graphic->kind() == GraphicKind::Bitmap && graphic->width() >= width() &&
              graphic->height() >= height();
    // The slot is never on screen while a report prints, so there is nothing to repaint.
}

void TPrintImageAdapter::Print(int OX, int OY)
{
    PrinterCanvas* canvas = parentReport().printerCanvas();
    if (!canvas)
        return;
    canvas->setBrush(color());

    // The drawing reads the slot's graphic without changing it, so it needs
    // no private copy; a copy of a JPEG picture without its raster would
    // decode it again for nothing.
    const PrintableSize& s = Size();
    Rect dest{canvas->positionX(s.Left + OX), canvas->positionY(s.Top + OY),
               canvas->positionX((s.Width + OX) + s.Left), canvas->positionY((s.Height + OY) + s.Top)};

    const Graphic* graphic = picture_.graphic();
    if (!graphic || graphic->empty()) {
        canvas->fillRect(dest);
    } else if (stretch_ && (graphic->height() > height() || graphic->width() > width())) {
        canvas->drawGraphic(*graphic, AspectFitRect(dest, graphic->width(), graphic->height()));
    } else {
        canvas->clipToRect(dest);
        const long double ppi = parentReport().pixelsPerInch();
        const int pw = static_cast<int>(roundHalfEven(graphic->width() / ppi * 254.0L * canvas->RX()));
        const int ph = static_cast<int>(roundHalfEven(graphic->height() / ppi * 254.0L * canvas->RY()));
        Rect rect{dest.left, dest.top, dest.left + pw, dest.top + ph};
        if (center_) {
            const int dx = (canvas->sizeX(s.Width) - pw) / 2;
            const int dy = (canvas->sizeY(s.Height) - ph) / 2;
            rect = {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
        }
        struct Unclip {
            PrinterCanvas& canvas;
            ~Unclip() { canvas.removeClipping(); }
        } unclip{*canvas};
        canvas->drawGraphic(*graphic, rect);
    }
    TReportPrintable::Print(OX, OY);
}

void TPrintImageAdapter::DisplayRect(Rect& rect) const
{
    const Graphic* graphic = picture_.graphic();
    if (!graphic)
        return;
    int w = graphic->width();
    int h = graphic->height();
    if (w > width()) {
        h = static_cast<int>(roundHalfEven(static_cast<long double>(width()) / w * h));
        w = width();
    }
    if (h > height()) {
        w = static_cast<int>(roundHalfEven(static_cast<long double>(height()) / h * w));
        h = height();
    }
    rect = {0, 0, w, h};
    if (center_) {
        const int dx = (width() - w) / 2;
        const int dy = (height() - h) / 2;
        rect = {dx, dy, dx + w, dy + h};
    }
}

void TPrintImageAdapter::Paint(QPainter& painter, bool designView) const
{
    if (designView) {
        painter.save();
        painter.setPen(Qt::DashLine);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(0, 0, width() - 1, height() - 1);
        painter.restore();
    }
    Rect rect{0, 0, width(), height()};
    if (stretch_) {
        DisplayRect(rect);
    } else if (center_) {
        const int x = (width() - picture_.width()) / 2;
        const int y = (height() - picture_.height()) / 2;
        rect = {x, y, x + picture_.width(), y + picture_.height()};
    } else {
        rect = {0, 0, picture_.width(), picture_.height()};
    }
    picture_.draw(painter, QRect(rect.left, rect.top, rect.width(), rect.height()));
}
