/*
 * Keeps a control's place both in units of 0.1 mm and in screen pixels, and prints its outline.
 * setSize derives the pixels from the units and setBounds the units from the pixels; printing uses
 * the units alone.
 */
#include "printing/ReportPrintable.h"

#include "printing/PrinterCanvas.h"
#include "printing/Report.h"

#include <cmath>

long double storedUnits(int pixels)
{
    // For 250 pixels, 250 * 254000 / 96 is 661458.33, which rounds to 661458 and gives 661.458.
    return std::round(static_cast<long double>(pixels) * 254 * 1000 / 96) / 1000;
}

TReportPrintable::TReportPrintable(TReport& report) : report_(report) {}

void TReportPrintable::setSize(const PrintableSize& size)
{
    size_ = size;
    const long double ppi = report_.pixelsPerInch();
    // At 96 ppi, 661.458 * 96 / 254 is 249.9999, which rounds back to pixel 250.
    left_ = static_cast<int>(roundHalfEven(size.Left * ppi / 254.0L));
    top_ = static_cast<int>(roundHalfEven(size.Top * ppi / 254.0L));
    width_ = static_cast<int>(roundHalfEven(size.Width * ppi / 254.0L));
    height_ = static_cast<int>(roundHalfEven(size.Height * ppi / 254.0L));
}

void TReportPrintable::setBounds(int left, int top, int width, int height)
{
    const long double unitsPerPixel = 254.0L / report_.pixelsPerInch();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // The order is height, left, top, width. Nothing is rounded here, unlike in storedUnits.
    size_ = {height * unitsPerPixel, left * unitsPerPixel, top * unitsPerPixel, width * unitsPerPixel};
}

void TReportPrintable::Print(int OX, int OY)
{
    printFrame(OX, OY);
}

void TReportPrintable::printFrame(int OX, int OY)
{
    if (!(Frame.drawTop || Frame.drawBottom || Frame.drawLeft || Frame.drawRight))
        return;
    PrinterCanvas* canvas = report_.printerCanvas();
    if (!canvas)
        return;
    const int left = canvas->positionX(size_.Left + OX);
    const int top = canvas->positionY(size_.Top + OY);
    // The far edges come from the summed position, so two controls that share an edge ask for the
    // same dot.
    const int right = canvas->positionX(size_.Left + size_.Width + OX);
    const int bottom = canvas->positionY(size_.Top + size_.Height + OY);
    canvas->setBrush(Qt::black);
    if (Frame.drawTop)
        canvas->fillRect({left, top, right, top + 1});
    if (Frame.drawBottom)
        canvas->fillRect({left, bottom - 1, right, bottom});
    if (Frame.drawLeft)
        canvas->fillRect({left, top, left + 1, bottom});
    if (Frame.drawRight)
        canvas->fillRect({right - 1, top, right, bottom});
}
