// The pane's shrink of large rasters: the fast block reduction gives, pixel
// for pixel, the plain mean of every block followed by Qt's smooth scaling.
#include "imaging/view/RasterShrinking.h"

#include <QTest>

#include <random>

namespace {

// Every byte random: a channel or pixel taken from the wrong place shows.
QImage noise(int width, int height)
{
    std::mt19937 random(unsigned(width * 31 + height));
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int i = 0; i < width * 3; ++i)
            row[i] = uchar(random());
    }
    return image;
}

// The rule written plainly: blocks of whole factors, remainders dropped,
// each mean rounded to nearest, then Qt's smooth scaling to the size.
QImage plainShrink(const QImage& source, const QSize& size)
{
    const int fx = std::max(1, source.width() / (2 * size.width()));
    const int fy = std::max(1, source.height() / (2 * size.height()));
    QImage reduced(source.width() / fx, source.height() / fy, QImage::Format_RGB888);
    const std::uint64_t count = std::uint64_t(fx) * fy;
    for (int y = 0; y < reduced.height(); ++y)
        for (int x = 0; x < reduced.width(); ++x)
            for (int c = 0; c < 3; ++c) {
                std::uint64_t sum = 0;
                for (int j = 0; j < fy; ++j)
                    for (int i = 0; i < fx; ++i)
                        sum += source.constScanLine(y * fy + j)[(x * fx + i) * 3 + c];
                reduced.scanLine(y)[x * 3 + c] = uchar((sum + count / 2) / count);
            }
    return reduced.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

class RasterShrinkingTest : public QObject {
    Q_OBJECT
private slots:
    void sameAsTheMeanOfEachBlock_data();
    void sameAsTheMeanOfEachBlock();
};

void RasterShrinkingTest::sameAsTheMeanOfEachBlock_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("size");
    QTest::newRow("small, odd row length") << QSize(1001, 777) << QSize(50, 40);
    QTest::newRow("24 MP into the pane, in bands on threads") << QSize(6001, 4003) << QSize(321, 214);
    QTest::newRow("blocks taller than 257 rows") << QSize(300, 9000) << QSize(10, 10);
    QTest::newRow("a row shrunk along its length only") << QSize(4000, 3) << QSize(100, 3);
    QTest::newRow("a column shrunk along its height only") << QSize(2, 5000) << QSize(2, 100);
}

void RasterShrinkingTest::sameAsTheMeanOfEachBlock()
{
    QFETCH(QSize, source);
    QFETCH(QSize, size);
    const QImage picture = noise(source.width(), source.height());
    const QImage shrunk = shrinkRaster(picture, size);
    const QImage expected = plainShrink(picture, size);
    QCOMPARE(shrunk.size(), size);
    QCOMPARE(shrunk.format(), expected.format());
    for (int y = 0; y < size.height(); ++y)
        QVERIFY2(std::memcmp(shrunk.constScanLine(y), expected.constScanLine(y), std::size_t(size.width()) * 3) == 0,
                 qPrintable(QString("row %1").arg(y)));
}

QTEST_GUILESS_MAIN(RasterShrinkingTest)
#include "RasterShrinkingTest.moc"
