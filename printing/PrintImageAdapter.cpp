/*
 * Holds one picture in a report slot and draws it on two surfaces: Print in printer dots on the
 * report's canvas, Paint in slot pixels on a screen painter. The setters and the picture's change
 * callback lead to PictureChanged, which refits the bounds and the opaque flag. Stretch here
 * shrinks a picture larger than the slot and does not enlarge a smaller one in print.
 */
#include "printing/PrintImageAdapter.h"

#include "common/Placement.h"
#include "common/Rounding.h"
#include "printing/PrinterCanvas.h"
#include "printing/Report.h"

#include <QPainter>

TPrintImageAdapter::TPrintImageAdapter(TReport& report) : TReportPrintable(report)
{
    setBounds(0, 0, 105, 105);
    // The callback captures this, so the slot must keep its address for as long as the picture can
    // call it.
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
    // An unchanged value is not filtered out here: setting true again refits the slot to its
    // picture.
    autoSize_ = value;
    PictureChanged();
}

void TPrintImageAdapter::PictureChanged()
{
    // A picture without a size leaves the bounds alone, so the slot does not collapse to nothing.
    if (autoSize_ && picture_.width() > 0 && picture_.height() > 0)
        setBounds(left(), top(), picture_.width(), picture_.height());
    const Graphic* graphic = picture_.graphic();
    // Compared after the resize above, since the flag depends on the slot's current bounds.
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
    // Right and bottom are converted from the summed coordinate, not from a rounded size, so edges
    // at the same page position fall on the same dot.
    const Rect dest{.left = canvas->positionX(s.Left + OX),
                    .top = canvas->positionY(s.Top + OY),
                    .right = canvas->positionX((s.Width + OX) + s.Left),
                    .bottom = canvas->positionY((s.Height + OY) + s.Top)};

    const Graphic* graphic = picture_.graphic();
    if (!graphic || graphic->empty()) {
        canvas->fillRect(dest);
    } else if (stretch_ && (graphic->height() > height() || graphic->width() > width())) {
        canvas->drawGraphic(*graphic, AspectFitRect(dest, graphic->width(), graphic->height()));
    } else {
        canvas->clipToRect(dest);
        const long double ppi = parentReport().pixelsPerInch();
        // Pixels / ppi * 254 gives units of 0.1 mm, and RX turns them into dots: 96 pixels at 96
        // ppi on a 300 dpi printer take 300 dots.
        const int pw = static_cast<int>(roundHalfEven(graphic->width() / ppi * 254.0L * canvas->RX()));
        const int ph = static_cast<int>(roundHalfEven(graphic->height() / ppi * 254.0L * canvas->RY()));
        Rect rect{dest.left, dest.top, dest.left + pw, dest.top + ph};
        if (center_) {
            // Negative when the picture is larger than the slot: 800 dots in 678 give -61, and the
            // clip cuts both sides.
            const int dx = (canvas->sizeX(s.Width) - pw) / 2;
            const int dy = (canvas->sizeY(s.Height) - ph) / 2;
            rect = {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
        }
        // The destructor lifts the clip even if drawGraphic throws, so it cannot cut off the slots
        // printed next.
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
    // Without a graphic the caller's rectangle stays as it was; Paint passes in the whole slot.
    if (!graphic)
        return;
    const PictureFit fit = fitPicture(graphic->width(), graphic->height(), width(), height());
    rect = center_ ? Rect{fit.dx, fit.dy, fit.dx + fit.width, fit.dy + fit.height} : Rect{0, 0, fit.width, fit.height};
}

void TPrintImageAdapter::Paint(QPainter& painter, bool designView) const
{
    if (designView) {
        painter.save();
        painter.setPen(Qt::DashLine);
        painter.setBrush(Qt::NoBrush);
        // The one-pixel outline falls on x + width, hence the - 1 to stay inside the slot.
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
