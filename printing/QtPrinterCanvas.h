#pragma once

#include "printing/PrinterCanvas.h"

#include <QImage>
#include <QRect>
#include <map>
#include <tuple>

class QPainter;
class QPrinter;

// The printer canvas over a QPainter that paints on a printer (or a PDF
// file) in device dots. Each picture is scaled once to the size it takes on
// the page; slots that show the same picture at the same size reuse that
// drawing, so the job holds it once.
class QtPrinterCanvas : public PrinterCanvas {
public:
    // The painter is active on a device of dpiX x dpiY dots per inch whose
    // origin lies (unprintableLeft, unprintableTop) units from the paper's edge.
    QtPrinterCanvas(QPainter& painter, int dpiX, int dpiY, long double unprintableLeft,
                     long double unprintableTop);

    void setBrush(const QColor& color) override;
    void fillRect(const Rect& rect) override;
    void drawGraphic(const Graphic& graphic, const Rect& dest) override;
    void clipToRect(const Rect& rect) override;
    void removeClipping() override;

    // How many scaled drawings were made (one per distinct picture and size).
    int drawingsMade() const { return drawingsMade_; }

private:
    const QImage& scaledDrawing(const Graphic& graphic, const QSize& size);

    QPainter& painter_;
    QColor brush_ = Qt::white;
    // (kind, content key, width, height) -> the picture at that size.
    std::map<std::tuple<int, qint64, int, int>, QImage> drawings_;
    int drawingsMade_ = 0;
};

// The scaled drawing of a raster: exactly `size` when that shrinks the
// raster, the raster itself when the page would enlarge it (the device
// scales it then; a larger copy would only add bytes to the job).
QImage scaledForPrinting(const QImage& image, const QSize& size);
