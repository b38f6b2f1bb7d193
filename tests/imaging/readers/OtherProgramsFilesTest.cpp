// Files of other writers that the readers got wrong: 16-bit grey Truevision
// files, CMYK JPEGs without Adobe's marker, orientation tags of other types,
// bitmaps with a 56-byte header and icons of several sizes.
#include "tests/support/JpegOracles.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPictures.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/QtTestChecks.h"

#include "common/Errors.h"
#include "fixtures/ExifSegments.h"
#include "fixtures/BitmapWriter.h"
#include "imaging/Picture.h"
#include "imaging/Rendering.h"
#include "imaging/readers/PictureReaders.h"

#include <QBuffer>
#include <QPainter>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Grey levels across, alpha down: every pair of grey and alpha differs.
QImage greyWithAlpha(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int grey = (x * 255 / (width - 1) + y * 7) % 256;
            image.setPixel(x, y, qRgba(grey, grey, grey, 255 - y * 255 / (height - 1)));
        }
    return image;
}

// The JPEG file without its Adobe (APP14) segments.
QByteArray withoutAdobeMarker(const QByteArray& jpeg)
{
    QByteArray out = jpeg.left(2);
    int at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF) {
        const int marker = uchar(jpeg[at + 1]);
        if (marker == 0xDA)
            break;  // the scan: the rest is kept as it is
        const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
        if (marker != 0xEE)
            out += jpeg.mid(at, length + 2);
        at += length + 2;
    }
    return out + jpeg.mid(at);
}

// One opaque colour, which an icon holds at 1 bit a pixel.
QImage solid(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class OtherProgramsFilesTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString path(const QString& name) const { return dir_.filePath(name); }


    static std::unique_ptr<Graphic> read(const QString& file) { return readPictureFile(file.toStdString()); }

private slots:
    void sixteenBitGreyTruevision_data()
    {
        QTest::addColumn<bool>("runLength");
        QTest::newRow("plain") << false;
        QTest::newRow("run-length") << true;
    }
    void sixteenBitGreyTruevision()
    {
        QFETCH(bool, runLength);
        // Python's imaging library writes grey with alpha as 16-bit pixels (types 3 and 11).
        const QImage pixels = greyWithAlpha(23, 9);
        const QString png = path("grey.png"), tga = path(runLength ? "grey-rle.tga" : "grey.tga");
        QVERIFY(pixels.save(png));
        QVERIFY_CHECK(converted(QString("/usr/bin/python3 -c \"import sys; from PIL import Image; "
                             "Image.open(sys.argv[1]).convert('LA').save(sys.argv[2], rle=%1)\" %IN %OUT")
                         .arg(runLength ? "True" : "False"),
                     png, tga));
        const QByteArray bytes = readFile(tga);
        QCOMPARE(int(uchar(bytes[2])), runLength ? 11 : 3);
        QCOMPARE(int(uchar(bytes[16])), 16);

        Picture picture;
        picture.setGraphic(read(tga));
        QVERIFY_CHECK(withinTolerance(picture.graphic()->toImage(), pixels, 0));
        // On white, as every transparent picture.
        QImage onWhite(pixels.size(), QImage::Format_RGB888);
        onWhite.fill(Qt::white);
        QPainter(&onWhite).drawImage(0, 0, pixels);
        QVERIFY_CHECK(withinTolerance(renderOnWhite(picture), onWhite, 1));
    }

    void cmykJpeg_data()
    {
        QTest::addColumn<bool>("adobeMarker");
        QTest::newRow("with Adobe's marker") << true;
        QTest::newRow("without Adobe's marker") << false;
    }
    void cmykJpeg()
    {
        QFETCH(bool, adobeMarker);
        const QString ppm = path("cmyk.ppm"), made = path("cmyk-made.jpg"), file = path("cmyk.jpg");
        writeFile(ppm, oracle::toPnm(testPicture(45, 27, 8)));
        QVERIFY_CHECK(converted("convert %IN -colorspace CMYK -quality 95 jpg:%OUT", ppm, made));
        const QByteArray jpeg = adobeMarker ? readFile(made) : withoutAdobeMarker(readFile(made));
        QCOMPARE(jpeg.contains("Adobe"), adobeMarker);
        writeFile(file, jpeg);
        // djpeg reads four components as Adobe's inverted CMYK either way, as the common decoders do.
        QVERIFY_CHECK(withinTolerance(read(file)->toImage(), oracle::djpeg(jpeg), 0));
    }

    void orientationOfEveryFieldType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("bigEndian");
        QTest::newRow("short") << 3 << false;
        QTest::newRow("long") << 4 << true;
        QTest::newRow("signed short") << 8 << true;
        QTest::newRow("signed long, Intel order") << 9 << false;
        QTest::newRow("signed long, Motorola order") << 9 << true;
    }
    void orientationOfEveryFieldType()
    {
        QFETCH(int, type);
        QFETCH(bool, bigEndian);
        const QByteArray plain = oracle::cjpeg(testPicture(31, 19, 2), 90);
        const QByteArray oriented = plain.left(2) + fixtures::exifSegment(6, bigEndian, type) + plain.mid(2);
        const QString file = path("oriented.jpg");
        writeFile(file, oriented);
        const QImage expected = oracle::fromPnm(oracle::run(
            "convert", {"ppm:-", "-orient", "RightTop", "-auto-orient", "ppm:-"}, oracle::toPnm(oracle::djpeg(plain))));
        const auto graphic = read(file);
        QCOMPARE(QSize(graphic->width(), graphic->height()), QSize(19, 31));
        QVERIFY_CHECK(withinTolerance(graphic->toImage(), expected, 0));
    }

    void bitmapWithFiftySixByteHeader_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("bmp") << "v3.bmp";
        QTest::newRow("dib") << "v3.DIB";
    }
    void bitmapWithFiftySixByteHeader()
    {
        QFETCH(QString, name);
        const QImage pixels = greyWithAlpha(13, 7).convertToFormat(QImage::Format_ARGB32);
        QImage coloured = pixels;
        for (int x = 0; x < coloured.width(); ++x)
            coloured.setPixel(x, 0, qRgba(200, 10 * x, 255 - 15 * x, 255));
        const QByteArray bytes = fixtures::bitmapV3File(coloured);
        QBuffer buffer;
        buffer.setData(bytes);
        QVERIFY2(QImageReader(&buffer, "bmp").read().isNull(), "Qt refuses the file");
        writeFile(path(name), bytes);
        const auto graphic = read(path(name));
        QVERIFY(graphic->kind() == GraphicKind::Bitmap);
        QVERIFY_CHECK(withinTolerance(graphic->toImage(), coloured, 0));
    }

    void iconAtItsLargestDeepestImage_data()
    {
        QTest::addColumn<QList<QImage>>("images");
        QTest::addColumn<int>("best");
        const QImage large = greyWithAlpha(48, 48);
        QImage deep = greyWithAlpha(32, 32);
        QTest::newRow("largest last") << QList<QImage>{solid(16, 16, Qt::red), solid(32, 32, Qt::blue), large} << 2;
        QTest::newRow("largest first") << QList<QImage>{large, solid(16, 16, Qt::red)} << 0;
        QTest::newRow("same size, deeper second") << QList<QImage>{solid(32, 32, Qt::green), deep} << 1;
    }
    void iconAtItsLargestDeepestImage()
    {
        QFETCH(QList<QImage>, images);
        QFETCH(int, best);
        // ImageMagick writes palette images at 1 bit a pixel here, the others at 32 with their alpha.
        QString command = "convert";
        for (int i = 0; i < images.size(); ++i) {
            const QString png = path(QString("icon-%1.png").arg(i));
            QVERIFY(images[i].save(png));
            command += images[i].hasAlphaChannel() ? " '" + png + "'" : " \\( '" + png + "' -type Palette \\)";
        }
        const QString ico = path("icon.ico");
        QVERIFY_CHECK(converted(command + " %OUT", {}, ico));
        Picture picture;
        picture.setGraphic(read(ico));
        QVERIFY(picture.graphic()->kind() == GraphicKind::Icon);

        // The mask as it was; the colours as they show on white (partial alpha rounds by a level or two).
        const QImage image = picture.graphic()->toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage expected = images[best].convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), expected.size());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(qAlpha(image.pixel(x, y)), qAlpha(expected.pixel(x, y)));
        QImage onWhite(expected.size(), QImage::Format_RGB888);
        onWhite.fill(Qt::white);
        QPainter(&onWhite).drawImage(0, 0, expected);
        QVERIFY_CHECK(withinTolerance(renderOnWhite(picture), onWhite, 1));
    }
};

QTEST_GUILESS_MAIN(OtherProgramsFilesTest)
#include "OtherProgramsFilesTest.moc"
