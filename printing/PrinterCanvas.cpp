#include "printing/PrinterCanvas.h"

#include <cfenv>
#include <cmath>

long long roundHalfEven(long double value)
{
    // llrint follows the current rounding mode, which is to-nearest-even
    // unless someone changed it; make it explicit for this one call.
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const long long result = std::llrint(value);
    if (mode != FE_TONEAREST)
        std::fesetround(mode);
    return result;
}

PrinterCanvas::PrinterCanvas(int dpiX, int dpiY, long double unprintableLeft, long double unprintableTop)
    : rx_(static_cast<long double>(dpiX) / 254.0L),
      ry_(static_cast<long double>(dpiY) / 254.0L),
      unprintableLeft_(unprintableLeft),
      unprintableTop_(unprintableTop)
{
}

int PrinterCanvas::positionX(long double v) const
{
    return static_cast<int>(roundHalfEven((v - unprintableLeft_) * rx_));
}

int PrinterCanvas::positionY(long double v) const
{
    return static_cast<int>(roundHalfEven((v - unprintableTop_) * ry_));
}

int PrinterCanvas::sizeX(long double v) const
{
    return static_cast<int>(roundHalfEven(v * rx_));
}

int PrinterCanvas::sizeY(long double v) const
{
    return static_cast<int>(roundHalfEven(v * ry_));
}
