/*
 * Holds one set of shapes and colours and turns it into three forms: a painted image, a WMF and an
 * EMF. sampleWmf() and sampleEmf() draw the shapes in the same order as expected(), selecting pen
 * and brush before the shape that uses them, because records, like painter calls, act on the
 * current state. Some coordinates are repeated as plain numbers in the records and in expected(),
 * so a changed shape must be changed there too.
 */
#pragma once

// One drawing, 240 x 120 units, as a placeable WMF and as an EMF: a red
// rectangle, a green ellipse, a blue triangle, the text "Abc" and a 4 x 2
// bitmap stretched to 100 x 40. The same shapes drawn with QPainter make the
// expected picture.

#include "tests/readers/FixtureWriters.h"

#include <QPainter>
#include <QPolygonF>

namespace fixtures {

struct SampleDrawing {
    static constexpr int kWidth = 240, kHeight = 120;
    // Built from two corners that QRect treats as inclusive, so width() is 61, not 60. expected()
    // therefore takes just the top left corner and states the size itself.
    static QRect rectangle() { return QRect(QPoint(10, 10), QPoint(70, 60)); }
    static QRect ellipse() { return QRect(QPoint(80, 10), QPoint(150, 60)); }
    static QPolygon triangle() { return QPolygon({QPoint(160, 60), QPoint(195, 10), QPoint(230, 60)}); }
    static QPoint textAt() { return QPoint(10, 70); }
    static int textHeight() { return 30; }
    static QRect bitmapRect() { return QRect(130, 70, 100, 40); }
    static QColor red() { return QColor(255, 0, 0); }
    static QColor green() { return QColor(0, 160, 0); }
    static QColor blue() { return QColor(0, 0, 255); }
    static QColor textColour() { return QColor(128, 0, 128); }
    static QImage bitmap()
    {
        QImage image(4, 2, QImage::Format_RGB888);
        const QColor colours[] = {Qt::black, Qt::white, Qt::yellow, Qt::cyan, Qt::magenta, Qt::darkGray, Qt::darkBlue, Qt::darkRed};
        for (int i = 0; i < 8; ++i)
            image.setPixelColor(i % 4, i / 4, colours[i]);
        return image;
    }

    // The shapes drawn directly, scaled to size.
    static QImage expected(QSize size)
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Scales the pen along with the shapes: at 480 x 240 its lines are 2 pixels wide.
        p.scale(double(size.width()) / kWidth, double(size.height()) / kHeight);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(red());
        p.drawRect(QRectF(rectangle().topLeft(), QSizeF(60, 50)));
        p.setBrush(green());
        p.drawEllipse(QRectF(ellipse().topLeft(), QSizeF(70, 50)));
        p.setBrush(blue());
        p.drawPolygon(triangle());
        p.drawImage(QRectF(bitmapRect()), bitmap());
        // The text is not drawn, so its area stays transparent here although both metafiles write
        // "Abc" there.
        return image;
    }
};

inline QByteArray sampleWmf(bool placeable = true)
{
    using S = SampleDrawing;
    WmfWriter w;
    w.record(0x0103, {8});                    // anisotropic mapping
    w.record(0x020B, {0, 0});                 // window origin
    w.record(0x020C, {S::kHeight, S::kWidth}); // window extent
    w.record(0x0102, {1});                    // transparent background
    w.pen(0, 1, Qt::black).record(0x012D, {0});
    w.brush(0, S::red()).record(0x012D, {1});
    w.record(0x041B, {60, 70, 10, 10});       // rectangle: bottom, right, top, left
    // A new object takes the lowest free slot, here 2. The red brush in slot 1 is deleted once it
    // is no longer selected, which frees 1 for the blue brush, and the font later reuses 2. Three
    // slots are thus enough, the number given to bytes().
    w.brush(0, S::green()).record(0x012D, {2}).record(0x01F0, {1});
    w.record(0x0418, {60, 150, 10, 80});      // ellipse
    w.brush(0, S::blue()).record(0x012D, {1}).record(0x01F0, {2});
    // The point count, then x before y, unlike the rectangle and the ellipse.
    w.record(0x0324, {3, 160, 60, 195, 10, 230, 60});
    w.font(-S::textHeight(), "Liberation Sans").record(0x012D, {2});
    w.colour(0x0209, S::textColour());
    w.record(0x012E, {0});                    // text aligned top left
    w.textOut(S::textAt().x(), S::textAt().y(), "Abc");
    w.stretchDib(S::bitmapRect(), S::bitmap());
    return w.bytes(3, placeable, QRect(0, 0, S::kWidth, S::kHeight), 96);
}

inline QByteArray sampleEmf()
{
    using S = SampleDrawing;
    EmfWriter e;
    e.record(18, {1});                                   // transparent background
    e.record(38, {1, 0, 1, 0, colorRef(Qt::black)});     // pen 1: solid, width 1
    e.record(37, {1});
    e.record(39, {2, 0, colorRef(S::red()), 0});         // brush 2
    e.record(37, {2});
    e.record(43, {10, 10, 70, 60});                      // rectangle
    e.record(39, {3, 0, colorRef(S::green()), 0});
    e.record(37, {3});
    e.record(42, {80, 10, 150, 60});                     // ellipse
    e.record(39, {4, 0, colorRef(S::blue()), 0});
    e.record(37, {4});
    // Bounds, count, then each point in 32 bits with x in the low half: 195 | (10 << 16) is stored
    // as C3 00 0A 00.
    e.record(86, {160, 10, 230, 60, 3, 160 | (60 << 16), 195 | (10 << 16), 230 | (60 << 16)}); // polygon16
    e.font(5, -S::textHeight(), QStringLiteral("Liberation Sans"));
    e.record(37, {5});
    e.record(24, {colorRef(S::textColour())});
    e.record(22, {0});
    e.textOut(S::textAt().x(), S::textAt().y(), QStringLiteral("Abc"));
    e.stretchDib(S::bitmapRect(), S::bitmap());
    // The records name slots 1 to 5 themselves, and slot 0 is reserved, which makes 6. At 96 dpi,
    // 240 pixels are 2.5 inches or 63.5 mm, hence 6350.
    return e.bytes(6, QRect(0, 0, S::kWidth - 1, S::kHeight - 1), QRect(0, 0, 6350, 3175));
}

} // namespace fixtures
