#pragma once

#include "common/Geometry.h"
#include "common/Rounding.h"

#include <QColor>

class Graphic;

// The drawing surface of the page being printed, in printer dots. Lengths of
// the report are in units of 0.1 mm; RX and RY are the printer's dots per
// unit, and the unprintable offsets the paper's edges that the printer cannot
// reach, in units.
class PrinterCanvas {
public:
    PrinterCanvas(int dpiX, int dpiY, long double unprintableLeft = 0, long double unprintableTop = 0);
    virtual ~PrinterCanvas() = default;

    // A solid brush of the given colour, used by fillRect.
    virtual void setBrush(const QColor& color) = 0;
    virtual void fillRect(const Rect& rect) = 0;
    // Draws the graphic scaled into dest.
    virtual void drawGraphic(const Graphic& graphic, const Rect& dest) = 0;
    virtual void clipToRect(const Rect& rect) = 0;
    virtual void removeClipping() = 0;

    long double RX() const { return rx_; }
    long double RY() const { return ry_; }
    long double unprintableLeft() const { return unprintableLeft_; }
    long double unprintableTop() const { return unprintableTop_; }

    // A page coordinate in units, measured from the paper's top-left edge, in dots.
    int positionX(long double v) const;
    int positionY(long double v) const;
    // A length in units, in dots.
    int sizeX(long double v) const;
    int sizeY(long double v) const;

private:
    long double rx_;
    long double ry_;
    long double unprintableLeft_;
    long double unprintableTop_;
};
