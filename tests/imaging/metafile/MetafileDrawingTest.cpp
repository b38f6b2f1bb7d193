// A metafile drawn at two sizes lands where QPainter draws the same shapes.
#include "fixtures/EmfWriter.h"
#include "fixtures/SampleMetafiles.h"
#include "fixtures/WmfWriter.h"
#include "imaging/metafile/Metafile.h"
#include "imaging/Picture.h"
#include "imaging/Rendering.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTest>

#include <functional>

using namespace fixtures;

namespace {

using S = SampleDrawing;

QImage drawn(const Metafile& metafile, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    metafile.draw(painter, image.rect());
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The smallest rectangle holding the pixels close to a colour.
QRect boxOf(const QImage& image, QColor colour, int tolerance = 40)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && std::abs(c.red() - colour.red()) <= tolerance
                && std::abs(c.green() - colour.green()) <= tolerance && std::abs(c.blue() - colour.blue()) <= tolerance)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

bool near(const QRect& a, const QRect& b, int slack)
{
    return std::abs(a.left() - b.left()) <= slack && std::abs(a.top() - b.top()) <= slack
        && std::abs(a.right() - b.right()) <= slack && std::abs(a.bottom() - b.bottom()) <= slack;
}

QString text(const QRect& r) { return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

} // namespace

class MetafileDrawingTest : public QObject {
    Q_OBJECT

private slots:
    void shapes_data();
    void shapes();
    void backgroundStaysWhite();
    void clipRectangles_data();
    void clipRectangles();
    void rotatedClipKeepsItsShape();
    void hugeShapesDrawWhatShows();
    void budgetEndsAHostileDrawingOnly();
};

void MetafileDrawingTest::shapes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    for (const QSize size : {QSize(240, 120), QSize(480, 300)}) {
        const QString at = QString(" %1x%2").arg(size.width()).arg(size.height());
        QTest::newRow(qPrintable("placeable wmf" + at)) << sampleWmf(true) << size;
        QTest::newRow(qPrintable("plain wmf" + at)) << sampleWmf(false) << size;
        QTest::newRow(qPrintable("emf" + at)) << sampleEmf() << size;
    }
}

void MetafileDrawingTest::shapes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    const auto metafile = Metafile::fromBytes(bytes);
    const QImage actual = drawn(*metafile, size);
    const QImage expected = S::expected(size);
    const double sx = double(size.width()) / S::kWidth, sy = double(size.height()) / S::kHeight;
    auto scaled = [&](QPointF p) { return QPoint(int(p.x() * sx), int(p.y() * sy)); };

    // Filled shapes: the same colour inside, the same bounding box within a pixel or two.
    const struct { const char* name; QColor colour; QPointF inside; } fills[] = {
        {"rectangle", S::red(), QPointF(40, 35)},
        {"ellipse", S::green(), QPointF(115, 35)},
        {"triangle", S::blue(), QPointF(195, 45)},
    };
    for (const auto& f : fills) {
        QCOMPARE(actual.pixelColor(scaled(f.inside)), f.colour);
        const QRect mine = boxOf(actual, f.colour), theirs = boxOf(expected, f.colour);
        QVERIFY2(near(mine, theirs, 2), qPrintable(QString("%1: %2, expected %3").arg(f.name, text(mine), text(theirs))));
    }
    // The black outline of the rectangle.
    QCOMPARE(actual.pixelColor(scaled(QPointF(40, 10))).alpha(), 255);
    QVERIFY(qGray(actual.pixel(scaled(QPointF(40, 10)))) < 90);

    // Bitmap: the middle of each stretched source pixel has its colour exactly.
    const QImage bitmap = S::bitmap();
    const QRect b = S::bitmapRect();
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const QPointF middle(b.x() + (x + 0.5) * b.width() / 4, b.y() + (y + 0.5) * b.height() / 2);
            QCOMPARE(actual.pixelColor(scaled(middle)), bitmap.pixelColor(x, y));
        }

    // Text: purple ink starting at its reference point, as tall as the font, left of the bitmap.
    const QRect ink = boxOf(actual, S::textColour(), 60);
    QVERIFY2(!ink.isEmpty(), "no text drawn");
    const QRect room(scaled(QPointF(S::textAt())), scaled(QPointF(125, 118)));
    QVERIFY2(room.contains(ink), qPrintable(text(ink) + " outside " + text(room)));
    QVERIFY2(ink.height() >= 0.55 * S::textHeight() * sy && ink.height() <= S::textHeight() * sy,
             qPrintable(text(ink)));
    QVERIFY2(ink.width() >= 1.2 * S::textHeight() * sx, qPrintable(text(ink)));

    // Nothing drawn outside the shapes: the background stays transparent.
    QCOMPARE(actual.pixelColor(scaled(QPointF(75, 5))).alpha(), 0);
    QCOMPARE(actual.pixelColor(scaled(QPointF(235, 115))).alpha(), 0);
    QCOMPARE(actual.pixelColor(scaled(QPointF(5, 100))).alpha(), 0);
}

// Rendered on white at its own size, the transparent background comes out white.
void MetafileDrawingTest::backgroundStaysWhite()
{
    for (const QByteArray& bytes : {sampleWmf(true), sampleEmf()}) {
        Picture picture;
        picture.setGraphic(Metafile::fromBytes(bytes));
        const QImage image = renderOnWhite(picture);
        QCOMPARE(image.size(), QSize(240, 120));
        QCOMPARE(image.pixelColor(75, 5), QColor(Qt::white));
        QCOMPARE(image.pixelColor(40, 35), S::red());
    }
}

namespace {

// A placeable metafile of 100 x 100 units and pixels: the records given, then
// a red rectangle over all of it, without an outline.
QByteArray redOverClip(const std::function<void(WmfWriter&)>& clip)
{
    WmfWriter w;
    clip(w);
    w.brush(0, S::red()).record(0x012D, {0});
    w.pen(5, 0, Qt::black).record(0x012D, {1});  // no outline
    w.record(0x041B, {100, 100, 0, 0});
    return w.bytes(2, true, QRect(0, 0, 100, 100));
}

// The first pixel (in rows) that is red where the region, scaled, says
// transparent or the other way round; "" when every pixel agrees.
QString firstMismatch(const QImage& image, const QRegion& units, int factor)
{
    QImage mask(image.size() / factor, QImage::Format_Grayscale8);
    mask.fill(0);
    for (const QRect& r : units)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                mask.scanLine(y)[x] = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool inside = mask.constScanLine(y / factor)[x / factor] != 0;
            const QColor c = image.pixelColor(x, y);
            if (inside ? c != S::red() : c.alpha() != 0)
                return QString("pixel %1,%2 is %3").arg(x).arg(y).arg(c.name(QColor::HexArgb));
        }
    return {};
}

} // namespace

// Clip rectangles cut the drawing as GDI's region arithmetic does, at every
// scale; a thousand of them cost no more than a few.
void MetafileDrawingTest::clipRectangles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QRegion>("expected");  // in units of the drawing
    const QRegion all(0, 0, 100, 100);
    QTest::newRow("no clip") << redOverClip([](WmfWriter&) {}) << all;
    QTest::newRow("intersect") << redOverClip([](WmfWriter& w) { w.record(0x0416, {90, 80, 10, 20}); })
                               << QRegion(20, 10, 60, 80);
    QTest::newRow("intersect, then exclude") << redOverClip([](WmfWriter& w) {
        w.record(0x0416, {90, 90, 10, 10});
        w.record(0x0415, {40, 40, 20, 20});
    }) << QRegion(10, 10, 80, 80).subtracted(QRegion(20, 20, 20, 20));
    QRegion holes = all;
    for (int i = 0; i < 1000; ++i)
        holes -= QRegion((i % 40) * 2 + 10, (i / 40) * 3 + 10, 1, 2);
    QTest::newRow("a thousand holes") << redOverClip([](WmfWriter& w) {
        for (int i = 0; i < 1000; ++i) {
            const int x = (i % 40) * 2 + 10, y = (i / 40) * 3 + 10;
            w.record(0x0415, {y + 2, x + 1, y, x});
        }
    }) << holes;
    QTest::newRow("restored") << redOverClip([](WmfWriter& w) {
        w.record(0x001E, {});
        w.record(0x0416, {50, 50, 0, 0});
        w.record(0x0127, {-1});
    }) << all;
    QTest::newRow("offset") << redOverClip([](WmfWriter& w) {
        w.record(0x0416, {30, 30, 10, 10});
        w.record(0x0220, {15, 5});  // OffsetClipRgn: y, x
    }) << QRegion(15, 25, 20, 20);
}

void MetafileDrawingTest::clipRectangles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QRegion, expected);
    const auto metafile = Metafile::fromBytes(bytes);
    for (int factor : {1, 3}) {
        const QImage image = drawn(*metafile, QSize(100, 100) * factor);
        QCOMPARE(firstMismatch(image, expected, factor), QString());
    }
}

// Under a world transform that turns, a clip rectangle turns with it.
void MetafileDrawingTest::rotatedClipKeepsItsShape()
{
    EmfWriter e;
    e.record(35, {0x3f3504f3, 0x3f3504f3, std::int64_t(0xbf3504f3), 0x3f3504f3, 0x42480000, 0}); // 45 degrees, then x + 50
    e.record(30, {0, 0, 40, 40});                                    // IntersectClipRect
    e.record(36, {0, 0, 0, 0, 0, 0, 1});                             // identity again
    e.record(39, {1, 0, colorRef(S::red()), 0});
    e.record(37, {1});
    e.record(37, {0x80000000 | 8});                                  // no pen
    e.record(43, {0, 0, 100, 100});                                  // Rectangle
    const auto metafile = Metafile::fromBytes(e.bytes(2, QRect(0, 0, 99, 99), QRect(0, 0, 2645, 2645)));
    const QImage image = drawn(*metafile, QSize(100, 100));
    // The clip is a square standing on its corner at (50, 0).
    QCOMPARE(image.pixelColor(50, 28), S::red());
    QCOMPARE(image.pixelColor(50, 50), S::red());
    QCOMPARE(image.pixelColor(30, 10).alpha(), 0);
    QCOMPARE(image.pixelColor(70, 10).alpha(), 0);
    QCOMPARE(image.pixelColor(50, 62).alpha(), 0);
}

// Shapes millions of pixels across, under a window one unit wide, show what
// QPainter shows of them.
void MetafileDrawingTest::hugeShapesDrawWhatShows()
{
    // Window two units wide on a frame of 100 pixels: a unit is 50 pixels. The
    // ellipse is 32000 pixels wide; its right end runs through the picture.
    const QTransform unit = QTransform::fromScale(50, 50);
    const QRect box(QPoint(-640, -320), QPoint(1, 322));
    WmfWriter w;
    w.record(0x020C, {2, 2});
    w.brush(0, S::green()).record(0x012D, {0});
    w.pen(5, 0, Qt::black).record(0x012D, {1});
    w.record(0x0418, {int(box.bottom()), int(box.right()), int(box.top()), int(box.left())});
    w.record(0x012D, {1});
    const auto filled = Metafile::fromBytes(w.bytes(2, true, QRect(0, 0, 100, 100)));

    QImage expected(100, 100, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter p(&expected);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath ellipse;
        ellipse.addEllipse(QRectF(QPointF(box.left(), box.top()), QPointF(box.right(), box.bottom())));
        p.fillPath(unit.map(ellipse), S::green());
    }
    const QImage actual = drawn(*filled, QSize(100, 100));
    int differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const QColor a = actual.pixelColor(x, y), b = expected.convertToFormat(QImage::Format_ARGB32).pixelColor(x, y);
            differing += std::abs(a.alpha() - b.alpha()) > 24 || std::abs(a.green() - b.green()) > 24;
        }
    QVERIFY2(differing <= 20, qPrintable(QString("%1 pixels differ").arg(differing)));
    QCOMPARE(actual.pixelColor(5, 50), S::green());
    QCOMPARE(actual.pixelColor(95, 50).alpha(), 0);

    // A dashed outline of the same size shows dashes: ink and gaps along it.
    WmfWriter d;
    d.record(0x020C, {2, 2});
    d.brush(1, Qt::black).record(0x012D, {0});
    d.pen(1, 0, Qt::black).record(0x012D, {1});
    d.record(0x0418, {int(box.bottom()), int(box.right()), int(box.top()), int(box.left())});
    const QImage dashed = drawn(*Metafile::fromBytes(d.bytes(2, true, QRect(0, 0, 100, 100))), QSize(100, 100));
    int ink = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ink += dashed.pixelColor(x, y).alpha() > 128;
    QVERIFY2(ink > 20 && ink < 110, qPrintable(QString("%1 pixels inked").arg(ink)));
}

// A drawing that covers its picture far more often than any real one ends
// when its budget is spent; a busy but real one is drawn whole.
void MetafileDrawingTest::budgetEndsAHostileDrawingOnly()
{
    auto drawing = [](int covers) {
        WmfWriter w;
        w.brush(0, S::red()).record(0x012D, {0});
        for (int i = 0; i < covers; ++i)
            w.record(0x041B, {100, 100, 0, 0});
        w.brush(0, S::blue()).record(0x012D, {1});
        w.record(0x041B, {60, 60, 40, 40});
        return Metafile::fromBytes(w.bytes(2, true, QRect(0, 0, 100, 100)));
    };
    QCOMPARE(drawn(*drawing(20), QSize(100, 100)).pixelColor(50, 50), S::blue());
    // Drawn small, the budget is that of sixteen megapixels: 2000 covers pass it.
    const QImage ended = drawn(*drawing(20000), QSize(100, 100));
    QCOMPARE(ended.pixelColor(50, 50), S::red());
}

QTEST_MAIN(MetafileDrawingTest)
#include "MetafileDrawingTest.moc"
