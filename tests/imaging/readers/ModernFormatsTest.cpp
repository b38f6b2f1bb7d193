// HEIF, AVIF, WebP and JPEG XL pictures made at test time by the Debian tools
// (heif-enc, cwebp, cjxl) read as their own decoders read them (heif-convert,
// dwebp, djxl), upright, with alpha, and refused with a French message.
#include "tests/support/JpegOracles.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPictures.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/QtTestChecks.h"

#include "common/Errors.h"
#include "fixtures/ExifSegments.h"
#include "fixtures/HeifWriter.h"
#include "imaging/ExifOrientation.h"
#include "imaging/Picture.h"
#include "imaging/RasterGraphic.h"
#include "imaging/Rendering.h"
#include "imaging/readers/PictureReaders.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Blocks of plain colour with a gradient strip: lossy coders keep the blocks
// within a few levels, so orientation is plain to check.
QImage blockPicture(int width, int height)
{
    // The quadrants in reading order are red, green, blue and yellow. No two of them agree, so a
    // mirror or a turn moves at least one corner to a colour that does not belong there.
    QImage image(width, height, QImage::Format_RGB888);
    const QColor corners[4] = {QColor(220, 30, 30), QColor(30, 200, 40), QColor(40, 60, 230), QColor(240, 230, 40)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Bit 0 is the right half and bit 1 the lower half. In a 64 x 40 picture the pixel
            // (32, 20) gives 1 + 2 = 3, the yellow corner, while (31, 20) gives 2, the blue one.
            const int quadrant = (x >= width / 2 ? 1 : 0) + (y >= height / 2 ? 2 : 0);
            image.setPixelColor(x, y, corners[quadrant]);
        }
    return image;
}

// The same picture with a soft alpha: opaque on the left, clear on the right.
QImage withAlpha(const QImage& source)
{
    // The conversion comes first because setPixel() can store an alpha only in a format that has
    // one.
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The product is taken before the division, so the ramp stays fine. At a width of 40,
            // x = 0 gives 255, x = 20 gives 255 - 5100 / 39 = 125 and x = 39 gives 0. The colours
            // are stored straight, not multiplied by alpha. A picture one pixel wide would divide
            // by zero.
            image.setPixel(x, y, qRgba(qRed(p), qGreen(p), qBlue(p), 255 - 255 * x / (image.width() - 1)));
        }
    return image;
}

// The average colour of a square around a point.
QColor colourAround(const QImage& image, QPoint at, int radius = 3)
{
    // A radius of 3 sums 7 x 7 = 49 pixels, which evens out the noise of a lossy coder. The point
    // has to lie at least the radius away from every edge, since pixelColor() has no valid colour
    // to give outside the image.
    int r = 0, g = 0, b = 0, n = 0;
    for (int y = at.y() - radius; y <= at.y() + radius; ++y)
        for (int x = at.x() - radius; x <= at.x() + radius; ++x) {
            const QColor c = image.pixelColor(x, y);
            r += c.red(), g += c.green(), b += c.blue(), ++n;
        }
    return QColor(r / n, g / n, b / n);
}

// Each channel has to be within the tolerance by itself, so a large error in one is not hidden by
// the two others. Alpha is not compared.
bool closeColours(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// AVIF is made by avifenc where it is installed, else by heif-enc. The
// quantizer range is what every avifenc takes (Debian 12's has no -q).
QString avifEncoder()
{
    // The choice is made from the search path at run time. Both commands keep the %IN and %OUT
    // places that converted() fills in, so the callers need not know which encoder was picked.
    return QStandardPaths::findExecutable("avifenc").isEmpty() ? "heif-enc -A -q 90 %IN -o %OUT"
                                                               : "avifenc --min 0 --max 12 %IN %OUT >/dev/null";
}

} // namespace

// Qt Test runs each private slot once for every row that the slot of the same name ending in _data
// has added. Most tests follow one path: encode a made picture with an outside tool, decode it
// with another tool, and compare that with what read() returns. All rows share one temporary
// directory, so file names carry the row's tag or are written afresh before they are read.
class ModernFormatsTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // This only joins the name to the directory; nothing is created or checked.
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Writes the pixels as a PNG (16 bits a sample for 64-bit images).
    QString png(const QString& name, const QImage& pixels) const
    {
        // The macro QVERIFY leaves with a plain return, which a function returning a value cannot
        // use. A PNG that cannot be written therefore ends the whole program through qFatal().
        const QString file = path(name);
        if (!pixels.save(file, "PNG"))
            qFatal("cannot write %s", qPrintable(file));
        return file;
    }


    // The caller owns the graphic. A refused file comes out as an EInvalidGraphic, which
    // refusedFilesSayWhy() catches.
    static std::unique_ptr<Graphic> read(const QString& file) { return readPictureFile(file.toStdString()); }

private slots:
    void decodesAsTheToolsDecoder_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("encode");
        QTest::addColumn<QString>("decode");
        QTest::addColumn<QString>("formatName");
        QTest::addColumn<int>("fromSource");  // how far from the source pixels a lossless file may be; -1: lossy
        const QString heifConvert = "heif-convert %IN %OUT >/dev/null";
        const QString dwebp = "dwebp -quiet %IN -o %OUT";
        // If djxl fails with --quiet, the shell runs it again without the option. The messages of
        // the first attempt are thrown away, so only those of the second can be seen.
        const QString djxl = "djxl %IN %OUT --quiet 2>/dev/null || djxl %IN %OUT";
        QTest::newRow("heic") << "heic" << "heif-enc -q 90 %IN -o %OUT" << heifConvert << "HEIF" << -1;
        // x265's lossless mode here keeps the samples to within a level.
        QTest::newRow("heif lossless") << "heif" << "heif-enc -L -p chroma=444 --matrix_coefficients=0 %IN -o %OUT"
                                       << heifConvert << "HEIF" << 1;
        QTest::newRow("avif") << "avif" << avifEncoder() << heifConvert << "AVIF" << -1;
        QTest::newRow("webp") << "webp" << "cwebp -quiet -q 90 %IN -o %OUT" << dwebp << "WebP" << -1;
        // Lossless WebP has to give back the source exactly, hence 0, where the lossy row above it
        // is compared with the tool's decoder alone.
        QTest::newRow("webp lossless") << "webp" << "cwebp -quiet -lossless %IN -o %OUT" << dwebp << "WebP" << 0;
        QTest::newRow("jxl") << "jxl" << "cjxl %IN %OUT -d 1 2>/dev/null" << djxl << "JPEG XL" << -1;
        QTest::newRow("jxl lossless") << "jxl" << "cjxl %IN %OUT -d 0 2>/dev/null" << djxl << "JPEG XL" << 0;
    }
    void decodesAsTheToolsDecoder()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, encode);
        QFETCH(QString, decode);
        QFETCH(QString, formatName);
        QFETCH(int, fromSource);
        // Both sides are odd, so where chroma is stored at half size the last column and row do
        // not fill a 2 x 2 block. Mistakes at those edges show up here and would not with even
        // sides.
        const QImage pixels = testPicture(67, 41, 7);
        const QString tag = QTest::currentDataTag();
        const QString file = path(tag + "." + suffix), decoded = path(tag + "-tool.png");
        QVERIFY_CHECK(converted(encode, png(tag + ".png", pixels), file));
        QVERIFY_CHECK(converted(decode, file, decoded));

        // The kind is checked before formatName() is asked for, because the static_cast checks
        // nothing itself. A graphic of another class would be read as a RasterGraphic.
        const auto graphic = read(file);
        QVERIFY(graphic->kind() == GraphicKind::Raster);
        QCOMPARE(static_cast<const RasterGraphic&>(*graphic).formatName(), formatName);
        // Reader and tool decode the same file, so the coder's loss is in both pictures and
        // cancels out. The 2 levels are left for differences in colour conversion.
        QVERIFY_CHECK(withinTolerance(graphic->toImage(), QImage(decoded), 2));
        // A value of -1 skips the comparison with the source, 0 asks for equal pixels, and 1
        // allows a single level.
        if (fromSource >= 0)
            QVERIFY_CHECK(withinTolerance(graphic->toImage(), pixels, fromSource));
    }

    void deepSamplesRoundTo8Bits_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("encode");
        QTest::addColumn<QString>("decode");
        const QString heifConvert = "heif-convert %IN %OUT >/dev/null";
        QTest::newRow("heic 10 bits") << "heic" << "heif-enc -b 10 -q 90 %IN -o %OUT" << heifConvert;
        QTest::newRow("heic 12 bits") << "heic" << "heif-enc -b 12 -q 90 %IN -o %OUT" << heifConvert;
        // aom here takes 10 bits in 4:2:2 only.
        QTest::newRow("avif 10 bits") << "avif" << "heif-enc -A -b 10 -p chroma=422 -q 90 %IN -o %OUT" << heifConvert;
        QTest::newRow("avif 12 bits") << "avif" << "heif-enc -A -b 12 -q 90 %IN -o %OUT" << heifConvert;
        // With -d 0 the coding is lossless, so the 16-bit samples reach the decoder unchanged and
        // the rounding is the one step left to compare.
        QTest::newRow("jxl 16 bits") << "jxl" << "cjxl %IN %OUT -d 0 2>/dev/null" << "djxl %IN %OUT 2>/dev/null";
    }
    void deepSamplesRoundTo8Bits()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, encode);
        QFETCH(QString, decode);
        // Levels between the 8-bit ones, so that truncating would show.
        QImage pixels(48, 32, QImage::Format_RGBX64);
        // One 8-bit level is 257 steps of 16 bits. Red starts at 200, which rounds to level 1 but
        // truncates to 0. At 48 x 32 red ends at 47 * 1365 + 200 = 64355, green at 63587 and blue
        // falls to 7200, so none of them wraps in quint16. A larger picture needs other factors.
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                pixels.setPixelColor(x, y, QColor::fromRgba64(quint16(x * 1365 + 200), quint16(y * 2047 + 130),
                                                              quint16(40000 - x * 500 - y * 300)));
        const QString tag = QTest::currentDataTag();
        const QString file = path(tag + "." + suffix), decoded = path(tag + "-tool.png");
        QVERIFY_CHECK(converted(encode, png(tag + ".png", pixels), file));
        QVERIFY_CHECK(converted(decode, file, decoded));
        const QImage deep(decoded);
        // Were the tool to write 8-bit samples, the rounding would already have been done by it,
        // and the comparison below would say nothing about the reader's own.
        QVERIFY2(deep.depth() == 64, "the tool's decoder gives 16-bit samples");

        // The tool's 16-bit samples rounded to 8 bits, as we round the file's.
        QImage expected(deep.size(), QImage::Format_RGB888);
        for (int y = 0; y < deep.height(); ++y)
            for (int x = 0; x < deep.width(); ++x) {
                const QRgba64 c = deep.pixelColor(x, y).rgba64();
                // Adding half the divisor rounds to the nearest level: 128 gives 65407 / 65535 = 0
                // and 129 gives 65662 / 65535 = 1. The largest sum, 65535 * 255 + 32767, still
                // fits an int.
                auto round8 = [](quint16 v) { return (v * 255 + 32767) / 65535; };
                expected.setPixelColor(x, y, QColor(round8(c.red()), round8(c.green()), round8(c.blue())));
            }
        QVERIFY_CHECK(withinTolerance(read(file)->toImage(), expected, 1));
    }

    void rotatedHeifComesUpright_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("av1");
        // Of these, 2 is a mirror image and 3 a half turn, both of which keep the size. With 5, 6
        // and 8 width and height change places, so 64 x 40 becomes 40 x 64.
        for (int o : {2, 3, 5, 6, 8})
            QTest::addRow("heic orientation %d", o) << o << false;
        QTest::addRow("avif orientation 6") << 6 << true;
    }
    void rotatedHeifComesUpright()
    {
        QFETCH(int, orientation);
        QFETCH(bool, av1);
        const QImage pixels = blockPicture(64, 40);
        fixtures::HeifOptions options;
        options.orientation = orientation;
        options.av1 = av1;
        const QByteArray heif = fixtures::heifPicture(pixels, options);
        QVERIFY(!heif.isEmpty());
        const QString file = path(QString("turned-%1.%2").arg(orientation).arg(av1 ? "avif" : "heic"));
        writeFile(file, heif);
        // The HEIC and AVIF rows for orientation 6 share this name. That works because each row
        // converts into it just before reading it.
        const QString decoded = path(QString("turned-%1-tool.png").arg(orientation));
        QVERIFY_CHECK(converted("heif-convert %IN %OUT >/dev/null", file, decoded));

        const QImage image = read(file)->toImage();
        // The tool applies the turn recorded in the file too. This comparison alone would also
        // pass if both decoders ignored it, which is why the blocks are checked against
        // turnUpright() below.
        QVERIFY_CHECK(withinTolerance(image, QImage(decoded), 2));
        // Each block lands where the orientation puts it.
        const QImage upright = turnUpright(pixels, orientation);
        QCOMPARE(image.size(), upright.size());
        // The points lie 8 pixels in from the corners. With a radius of 3 the square covers pixels
        // 5 to 11, well inside a block even on the short side, where a block is 20 pixels. The
        // margin keeps the blurred borders between blocks out of the average.
        for (const QPoint at : {QPoint(8, 8), QPoint(image.width() - 9, 8), QPoint(8, image.height() - 9),
                                QPoint(image.width() - 9, image.height() - 9)})
            QVERIFY2(closeColours(colourAround(image, at), upright.pixelColor(at), 12),
                     qPrintable(QString("block at %1,%2").arg(at.x()).arg(at.y())));
    }

    void alphaRendersOnWhite_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("encode");
        QTest::addColumn<QString>("decode");
        const QString heifConvert = "heif-convert %IN %OUT >/dev/null";
        QTest::newRow("heic") << "heic" << "heif-enc -q 92 %IN -o %OUT" << heifConvert;
        QTest::newRow("avif") << "avif" << "heif-enc -A -q 92 %IN -o %OUT" << heifConvert;
        QTest::newRow("webp") << "webp" << "cwebp -quiet -q 92 %IN -o %OUT" << "dwebp -quiet %IN -o %OUT";
        QTest::newRow("jxl") << "jxl" << "cjxl %IN %OUT -d 0 2>/dev/null" << "djxl %IN %OUT 2>/dev/null";
        // This file holds its colours already multiplied by alpha. Taken as straight colours they
        // would come out too dark wherever the alpha is partial.
        QTest::newRow("jxl premultiplied") << "jxl" << "cjxl %IN %OUT -d 0 --premultiply=1 2>/dev/null"
                                           << "djxl %IN %OUT 2>/dev/null";
    }
    void alphaRendersOnWhite()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, encode);
        QFETCH(QString, decode);
        const QString tag = QTest::currentDataTag();
        const QString file = path(tag + "-alpha." + suffix), decoded = path(tag + "-alpha-tool.png");
        const QString flattened = path(tag + "-alpha-white.png");
        QVERIFY_CHECK(converted(encode, png(tag + "-alpha.png", withAlpha(testPicture(40, 24, 3))), file));
        QVERIFY_CHECK(converted(decode, file, decoded));
        // ImageMagick puts the tool's picture on white.
        QVERIFY_CHECK(converted("convert %IN -background white -alpha remove -alpha off png24:%OUT", decoded, flattened));

        // The graphic goes into a Picture because renderOnWhite() works on one.
        Picture picture;
        picture.setGraphic(read(file));
        // A reader that had already flattened the picture onto white could still pass the last
        // comparison, so the alpha channel is asked for first.
        QVERIFY(picture.graphic()->toImage().hasAlphaChannel());
        QVERIFY_CHECK(withinTolerance(picture.graphic()->toImage(), QImage(decoded), 2));
        QVERIFY_CHECK(withinTolerance(renderOnWhite(picture), QImage(flattened), 2));
    }

    void webpTurnsByItsExifChunk_data()
    {
        QTest::addColumn<int>("orientation");
        // The name is ImageMagick's word for the same orientation number. The two columns have to
        // agree, as one goes into the file and the other makes the expected picture.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exifHeader");
        QTest::newRow("3 bare") << 3 << "BottomRight" << false;
        QTest::newRow("6 bare") << 6 << "RightTop" << false;
        QTest::newRow("8 after Exif header") << 8 << "LeftBottom" << true;
    }
    void webpTurnsByItsExifChunk()
    {
        QFETCH(int, orientation);
        QFETCH(QString, name);
        QFETCH(bool, exifHeader);
        const QString plain = path("plain.webp"), turned = path(QString("turned-%1.webp").arg(orientation));
        const QString exif = path("exif.bin"), decoded = path("plain-tool.ppm");
        // The coding is lossless, so that the last comparison can ask for equal pixels.
        QVERIFY_CHECK(converted("cwebp -quiet -lossless %IN -o %OUT", png("exif-source.png", blockPicture(30, 18)), plain));
        // The second argument is false for orientation 3 and true for 6 and 8, so the rows cover
        // both of its values.
        const QByteArray tiff = fixtures::exifTiff(orientation, orientation % 2 == 0);
        // The length 6 has to be given. Without it the array would end at the first zero byte and
        // the header would lose its two zeros. The bare rows start directly with the TIFF data.
        writeFile(exif, exifHeader ? QByteArray("Exif\0\0", 6) + tiff : tiff);
        QVERIFY_CHECK(converted("webpmux -set exif " + exif + " %IN -o %OUT", plain, turned));
        // The file without the chunk is decoded here, so the expected picture gets its turn from
        // ImageMagick below and owes nothing to how dwebp treats Exif data.
        QVERIFY_CHECK(converted("dwebp -quiet -ppm %IN -o %OUT", plain, decoded));
        const QImage expected = oracle::fromPnm(oracle::run(
            "convert", {"ppm:" + decoded, "-orient", name, "-auto-orient", "ppm:-"}));
        // A turn only moves pixels, so no tolerance is needed.
        QVERIFY_CHECK(withinTolerance(read(turned)->toImage(), expected, 0));
    }

    void refusedFilesSayWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("from");  // a made file to spoil, or empty for text
        QTest::addColumn<int>("keep");      // bytes of it kept
        QTest::addColumn<QString>("message");
        QTest::newRow("heic cut short") << "cut.heic" << "heic" << 300 << "Image HEIF incorrecte";
        // Plain text says nothing about a picture format, so the one named in the message can come
        // only from the file's extension.
        QTest::newRow("text as heif") << "text.heif" << "" << 0 << "Image HEIF incorrecte";
        QTest::newRow("avif cut short") << "cut.avif" << "avif" << 200 << "Image AVIF incorrecte";
        QTest::newRow("webp cut short") << "cut.webp" << "webp" << 100 << "Image WebP incorrecte";
        // A negative count is raised to 0 by std::max in the test. The row still names a format,
        // so the text is replaced by an empty array.
        QTest::newRow("empty webp") << "empty.webp" << "webp" << -1 << "Image WebP incorrecte";
        QTest::newRow("jxl cut short") << "cut.jxl" << "jxl" << 60 << "Image JPEG XL incorrecte";
        QTest::newRow("text as jxl") << "text.jxl" << "" << 0 << "Image JPEG XL incorrecte";
    }
    void refusedFilesSayWhy()
    {
        QFETCH(QString, name);
        QFETCH(QString, from);
        QFETCH(int, keep);
        QFETCH(QString, message);
        QByteArray bytes = "this is not a picture, only a few words of text\n";
        if (!from.isEmpty()) {
            const QString made = path("whole." + from);
            const QString encoder = from == "jxl" ? "cjxl %IN %OUT -d 1 2>/dev/null"
                : from == "webp"                  ? "cwebp -quiet -q 80 %IN -o %OUT"
                : from == "avif"                  ? "heif-enc -A -q 80 %IN -o %OUT"
                                                  : "heif-enc -q 80 %IN -o %OUT";
            QVERIFY_CHECK(converted(encoder, png("whole.png", testPicture(120, 90, 2)), made));
            bytes = readFile(made).left(std::max(keep, 0));
            // left() gives the whole file when it is shorter than asked for. This check stops the
            // row if the encoder made fewer bytes than are to be kept, since the file would then
            // not be cut at all.
            QVERIFY(bytes.size() == std::max(keep, 0));
        }
        writeFile(path(name), bytes);
        // QFAIL returns from the test when read() succeeds. Only EInvalidGraphic is caught, so an
        // exception of another type does not count as a proper refusal.
        try {
            read(path(name));
            QFAIL("the file was read");
        } catch (const EInvalidGraphic& e) {
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
    }

    void registryListsTheKinds()
    {
        const std::vector<std::string> extensions = pictureReaderExtensions();
        // The list holds extensions in lower case and without a dot. The lookup is asked with
        // capitals, as in HEIC, because file names come in either case.
        for (const char* extension : {"heic", "heif", "avif", "webp", "jxl"}) {
            QVERIFY2(std::find(extensions.begin(), extensions.end(), extension) != extensions.end(), extension);
            QVERIFY(hasPictureReader(QString(extension).toUpper().toStdString()));
        }
        QVERIFY(std::find(extensions.begin(), extensions.end(), "jpg") != extensions.end());
    }
};

// The guiless main makes no GUI application, so the tests need no display. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ModernFormatsTest)
#include "ModernFormatsTest.moc"
