/*
 * Converts report units to whole printer dots, at dpi / 254 dots per unit.
 */
#include "printing/PrinterCanvas.h"

PrinterCanvas::PrinterCanvas(int dpiX, int dpiY, long double unprintableLeft, long double unprintableTop)
    : rx_(static_cast<long double>(dpiX) / 254.0L),
      ry_(static_cast<long double>(dpiY) / 254.0L),
      unprintableLeft_(unprintableLeft),
      unprintableTop_(unprintableTop)
{
}

int PrinterCanvas::positionX(long double v) const
{
    // The offset comes off before scaling: at 300 dpi with offset 42, 203.729 gives dot 191.
    return static_cast<int>(roundHalfEven((v - unprintableLeft_) * rx_));
}

int PrinterCanvas::positionY(long double v) const
{
    return static_cast<int>(roundHalfEven((v - unprintableTop_) * ry_));
}

int PrinterCanvas::sizeX(long double v) const
{
    // A length has no origin, so no offset applies.
    return static_cast<int>(roundHalfEven(v * rx_));
}

int PrinterCanvas::sizeY(long double v) const
{
    return static_cast<int>(roundHalfEven(v * ry_));
}
