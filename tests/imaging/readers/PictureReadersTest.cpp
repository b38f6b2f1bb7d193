// The reader table and the Qt readers, and how their transparent pictures
// render on white. Fixtures are made at test time by ImageMagick from pixels
// built here.
#include "common/Errors.h"
#include "imaging/Icon.h"
#include "imaging/JpegImage.h"
#include "imaging/Picture.h"
#include "imaging/RasterGraphic.h"
#include "imaging/RasterLimits.h"
#include "imaging/readers/PictureReaders.h"
#include "imaging/Rendering.h"
#include "tests/support/ExpectError.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/JpegOracles.h"
#include "tests/support/QtTestChecks.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPictures.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

// Writes small picture files into one temporary folder, reads them back through readPictureFile
// and checks the kind, pixels, kept bytes or error that comes out. Table-driven tests come in
// pairs: the function ending in _data adds the rows, and the one without the suffix runs once per
// row and fetches its columns. GraphicKind is declared as a metatype here because Qt Test stores
// column values as variants. All tests share the folder for the life of the test object, so file
// names must stay distinct, and the names listed as missing must not be written by another test.
Q_DECLARE_METATYPE(GraphicKind)

class PictureReadersTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // Writes the pixels through ImageMagick into the given file.
    QString make(const QString& name, const QImage& pixels, const QStringList& options = {})
    {
        const QString path = dir_.filePath(name);
        const QString format = QFileInfo(name).suffix().toLower();
        // The coder prefix tells ImageMagick the format, so the file name does not decide it.
        // a.dib and a.rle are both written as version 3 bitmaps, a.tif goes through tiff, and
        // B.PNG becomes png: followed by its path, because the suffix is lowered first.
        const QString coder = format == "dib" || format == "rle" || format == "bmp" ? "bmp3" : format == "tif" ? "tiff" : format;
        oracle::run("convert", QStringList{"ppm:-"} + options + QStringList{coder + ":" + path}, oracle::toPnm(pixels));
        return path;
    }

private slots:
    void readsByExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<GraphicKind>("kind");
        QTest::addColumn<QString>("formatName");
        QTest::newRow("bmp") << "a.bmp" << GraphicKind::Bitmap << "";
        QTest::newRow("dib: a bitmap by another name") << "a.dib" << GraphicKind::Bitmap << "";
        QTest::newRow("rle") << "a.rle" << GraphicKind::Bitmap << "";
        QTest::newRow("png") << "a.png" << GraphicKind::Raster << "PNG";
        QTest::newRow("PNG in capitals") << "B.PNG" << GraphicKind::Raster << "PNG";
        QTest::newRow("tif") << "a.tif" << GraphicKind::Raster << "TIFF";
        QTest::newRow("tiff") << "a.TiFf" << GraphicKind::Raster << "TIFF";
        QTest::newRow("ppm") << "a.ppm" << GraphicKind::Raster << "Portable Map";
    }
    void readsByExtension()
    {
        QFETCH(QString, name);
        QFETCH(GraphicKind, kind);
        QFETCH(QString, formatName);
        // An uneven width exercises row padding: at 24 bits, 37 pixels take 111 bytes, which a
        // bitmap file pads to 112.
        const QImage pixels = testPicture(37, 23, 5);
        const auto graphic = readPictureFile(make(name, pixels).toStdString());
        QVERIFY(graphic->kind() == kind);
        // The cast holds for raster graphics only, so the bitmap rows leave formatName empty and
        // it is not compared for them.
        if (kind == GraphicKind::Raster)
            QCOMPARE(static_cast<const RasterGraphic&>(*graphic).formatName(), formatName);
        QVERIFY_CHECK(sameColours(graphic->toImage(), pixels));
    }

    void grayAndBilevelMaps_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("pgm") << "g.pgm";
        QTest::newRow("pbm") << "g.pbm";
    }
    void grayAndBilevelMaps()
    {
        QFETCH(QString, name);
        // Black and white pixels survive every kind of map.
        QImage pixels(9, 5, QImage::Format_RGB888);
        // The pixel at (0, 0) is black, (1, 0) white, (0, 1) white. Nine columns do not fill whole
        // bytes: a packed bilevel row takes two bytes, with seven bits unused.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 9; ++x)
                pixels.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        const auto graphic = readPictureFile(make(name, pixels).toStdString());
        QVERIFY_CHECK(sameColours(graphic->toImage(), pixels));
    }

    void jpegFilesGiveJpegPictures()
    {
        const QString path = dir_.filePath("photo.JPEG");
        const QByteArray file = oracle::cjpeg(testPicture(30, 20), 80);
        writeFile(path, file);
        const auto graphic = readPictureFile(path.toStdString());
        QVERIFY(graphic->kind() == GraphicKind::Jpeg);
        const auto& jpeg = static_cast<const TJPEGImage&>(*graphic);
        // The graphic holds the file's coded bytes at full length, not a re-encoded copy of
        // another size.
        QCOMPARE(jpeg.data()->bytes.size(), size_t(file.size()));
        // Checked before anything here asks for pixels: reading a JPEG file must leave it
        // undecoded, yet its width is known.
        QVERIFY(!jpeg.hasRaster());
        QCOMPARE(graphic->width(), 30);
    }

    void errors_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");  // %1: the path
        QTest::addColumn<bool>("missing");     // EFOpenError, else EInvalidGraphic
        // Neither this file nor noext is ever created, so the extension has to be judged before
        // the file is opened; otherwise these rows would report a file that cannot be opened.
        QTest::newRow("unknown extension") << "a.xyz" << "Extension de fichier image inconnue (.xyz)" << false;
        QTest::newRow("no dot") << "noext" << "Extension de fichier image inconnue (.)" << false;
        QTest::newRow("missing file") << "missing.png" << "Impossible d'ouvrir le fichier %1" << true;
        QTest::newRow("missing JPEG") << "missing.jpg" << "Impossible d'ouvrir le fichier %1" << true;
    }
    void errors()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(bool, missing);
        const std::string path = dir_.filePath(name).toStdString();
        // QString::arg warns when the text has no place marker, so the path is filled in only
        // where %1 stands.
        const std::string expected = (message.contains("%1") ? message.arg(dir_.filePath(name)) : message).toStdString();
        const auto read = [&] { readPictureFile(path); };
        QVERIFY_CHECK(missing ? expectError<EFOpenError>(read, expected) : expectError<EInvalidGraphic>(read, expected));
    }

    void badContentsAreInvalidGraphics()
    {
        const QString path = dir_.filePath("bad.png");
        // The extension alone picks the PNG reader; the contents are then refused by that reader.
        writeFile(path, "not a picture at all");
        QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, readPictureFile(path.toStdString()));
    }

    void hugeRasterFailsWithMessage()
    {
        // A map header claiming 25000 x 25000 pixels: 2.5 GB as 32-bit pixels.
        const QString path = dir_.filePath("huge.ppm");
        // Only three bytes follow the header, so the sizes in the refusal can come from nothing
        // but the header.
        writeFile(path, "P6\n25000 25000\n255\nabc");
        QVERIFY_CHECK(expectError<EOutOfMemory>([&] { readPictureFile(path.toStdString()); },
                                                "Mémoire insuffisante pour une image de 25000 x 25000 pixels"));
    }

    void largePhotoOpensPastQtsDefaultLimit()
    {
        // 8000 x 6000 is 192 MB as 32-bit pixels, over Qt's default limit of 128 MB.
        const int width = 8000, height = 6000, rowBytes = width * 3;
        QByteArray file(54, '\0');
        // Writes a value in little-endian order, as bitmap headers store it: put(18, 4, 8000)
        // gives the bytes 40 1F 00 00, since 8000 is 0x1F40.
        auto put = [&](int at, int bytes, qint64 value) {
            for (int i = 0; i < bytes; ++i)
                file[at + i] = char(value >> (8 * i));
        };
        file[0] = 'B';
        file[1] = 'M';
        // The header fields in order: file size (54 + 24000 x 6000 = 144000054), offset of the
        // pixels, size of the info header, width, height, planes and bits per pixel.
        put(2, 4, 54 + qint64(rowBytes) * height);
        put(10, 4, 54);
        put(14, 4, 40);
        put(18, 4, width);
        put(22, 4, height);
        put(26, 2, 1);
        put(28, 2, 24);
        // Every byte is the same, so each pixel is the gray 0x40, 0x40, 0x40 whatever the row or
        // channel order.
        file.append(QByteArray(qsizetype(rowBytes) * height, char(0x40)));
        const QString path = dir_.filePath("large.bmp");
        writeFile(path, file);
        // Gives back the 144 MB buffer before the reader allocates its own.
        file.clear();

        const auto graphic = readPictureFile(path.toStdString());
        QCOMPARE(graphic->width(), width);
        QCOMPARE(graphic->height(), height);
        // The far corner shows that the picture was decoded to its full extent, not merely
        // measured.
        QCOMPARE(graphic->toImage().pixel(7999, 5999), qRgb(0x40, 0x40, 0x40));
    }

    // Qt's allocation limit is ours for the length of a read only: the
    // program's other reads keep the limit they had. A scoped limit is the
    // one a read inside its scope runs under.
    void readingLeavesQtsAllocationLimitAsItWas()
    {
        const QString path = make("limits.png", testPicture(1000, 600));
        // The limit is one static value for the whole process, which is why a read that changed it
        // for good would affect unrelated code.
        const int before = QImageReader::allocationLimit();
        QCOMPARE(readPictureFile(path.toStdString())->width(), 1000);
        QCOMPARE(QImageReader::allocationLimit(), before);
        {
            // The limit is 1048576, while 1000 x 600 pixels need 2400000 bytes at 32 bits, so the
            // same file that was just read is now refused.
            const RasterLimitScope limit(1 << 20);
            QVERIFY_CHECK(expectError<EOutOfMemory>([&] { readPictureFile(path.toStdString()); },
                                                    "Mémoire insuffisante pour une image de 1000 x 600 pixels"));
        }
        // Checked after a read that threw, so the limit must come back on the error path too.
        QCOMPARE(QImageReader::allocationLimit(), before);
        QCOMPARE(readPictureFile(path.toStdString())->height(), 600);
    }

    void transparentPixelsRenderWhite_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<GraphicKind>("kind");
        QTest::newRow("gif") << "t.gif" << GraphicKind::Raster;
        QTest::newRow("png") << "t.png" << GraphicKind::Raster;
        QTest::newRow("ico") << "t.ico" << GraphicKind::Icon;
    }
    void transparentPixelsRenderWhite()
    {
        QFETCH(QString, name);
        QFETCH(GraphicKind, kind);
        // A red square whose black pixels ImageMagick makes transparent.
        QImage pixels(16, 16, QImage::Format_RGB888);
        pixels.fill(qRgb(200, 0, 0));
        // The transparent pixels lie on the diagonal: (3, 3) is clear and its neighbour (4, 3)
        // stays opaque red. The checks below use this pair.
        for (int i = 0; i < 16; ++i)
            pixels.setPixel(i, i, qRgb(0, 0, 0));
        const QString path = make(name, pixels, {"-transparent", "black"});

        Picture picture;
        picture.setGraphic(readPictureFile(path.toStdString()));
        QVERIFY(picture.graphic()->kind() == kind);
        // The graphic's own image keeps its transparency; white comes in only when the picture is
        // rendered.
        const QImage own = picture.graphic()->toImage();
        QVERIFY(own.hasAlphaChannel());
        QCOMPARE(qAlpha(own.pixel(3, 3)), 0);
        QCOMPARE(qAlpha(own.pixel(4, 3)), 255);

        const QImage rendered = renderOnWhite(picture);
        QCOMPARE(rendered.format(), QImage::Format_RGB888);
        QCOMPARE(rendered.pixel(3, 3), qRgb(255, 255, 255));
        QCOMPARE(rendered.pixel(4, 3), qRgb(200, 0, 0));

        // The GIF graphic keeps the file's bytes unchanged, while the PNG one keeps none. The icon
        // row is not a RasterGraphic, so the name guards both casts.
        if (name.endsWith(".gif"))
            QCOMPARE(static_cast<const RasterGraphic&>(*picture.graphic()).fileBytes(), readFile(path));
        if (name.endsWith(".png"))
            QVERIFY(static_cast<const RasterGraphic&>(*picture.graphic()).fileBytes().isEmpty());
    }
};

QTEST_MAIN(PictureReadersTest)
#include "PictureReadersTest.moc"
