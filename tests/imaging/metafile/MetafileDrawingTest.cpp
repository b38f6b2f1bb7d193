// A metafile drawn at two sizes lands where QPainter draws the same shapes.
#include "fixtures/SampleMetafiles.h"
#include "imaging/metafile/Metafile.h"
#include "imaging/Picture.h"
#include "imaging/Rendering.h"

#include <QPainter>
#include <QTest>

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

QTEST_MAIN(MetafileDrawingTest)
#include "MetafileDrawingTest.moc"
