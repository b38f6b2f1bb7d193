// Pictures tagged with a wide-gamut profile come out in sRGB as Little CMS's
// own tools convert them (tificc, jpgicc); untagged and sRGB-tagged pictures
// keep their pixels, so Enregistrer still writes what cjpeg writes.
#include "tests/support/JpegOracles.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPictures.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/QtTestChecks.h"

#include "fixtures/ColourProfiles.h"
#include "fixtures/HeifWriter.h"
#include "imaging/Bitmap.h"
#include "imaging/ColourConversion.h"
#include "imaging/JpegImage.h"
#include "imaging/Picture.h"
#include "imaging/Rendering.h"
#include "imaging/readers/PictureReaders.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Checks colour conversion against outside command-line tools. For the main table a generated
// picture is written as a PNM and encoded with a profile; the file is then decoded once by the
// program's readers and once by a tool that leaves the stored values alone, whose pixels tificc
// converts into the expected picture. Further slots compare JPEGs with jpgicc, check that pixels
// stay exact where nothing is to be converted, and call convertedToSrgb directly. The slots share
// one temporary directory, and these profiles have to be installed on the machine.
const QString kGhostscriptProfiles = "/usr/share/color/icc/ghostscript/";

// Smooth colours over the whole gamut, with saturated corners.
QImage smoothPicture(int width, int height)
{
    // Both sides need at least two pixels, as the divisors are width - 1 and height - 1. The top
    // left corner is pure blue (0, 0, 255) and the bottom right one yellow (255, 255, 0).
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor(255 * x / (width - 1), 255 * y / (height - 1),
                                             255 - 255 * (x + y) / (width + height - 2)));
    return image;
}

} // namespace

// Qt Test runs each slot once for every row that its _data slot adds. The one object lives through
// the whole run, so files in dir_ stay available from row to row.
class ColourConversionTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    // Turns a profile key into a file that the tools can open: three keys name installed profiles,
    // the others are generated on first use and then reused.
    QString profile(const QString& key) const
    {
        if (key == "a98" || key == "srgb" || key == "default_cmyk")
            return kGhostscriptProfiles + key + ".icc";
        const QString file = path(key + ".icc");
        // Every key not named here gets the grey profile, so a new key needs its own branch.
        if (!QFile::exists(file))
            writeFile(file, key == "p3" ? fixtures::displayP3Profile()
                                    : key == "p3-long" ? fixtures::displayP3Profile(150000)
                                                       : fixtures::greyProfile(1.0));
        return file;
    }

    // Runs one shell command and returns whether it passed, logging the diagnostic so that a bare
    // QVERIFY at the caller still leaves the reason in the output.
    static bool tool(QString command, const QString& in, const QString& out, const QString& icc = {})
    {
        // The profile's path is quoted because it goes into a shell command; a command without
        // %ICC is left as it is.
        command.replace("%ICC", QString::fromStdString(shellQuoted(icc.toStdString())));
        const Check run = converted(command, in, out);
        if (!run.passed)
            qWarning("%s", run.diagnostic.c_str());
        return run.passed;
    }

    // tificc's conversion of the pixels of a PNM file under the profile.
    QImage tificc(const QString& pnm, const QString& icc) const
    {
        const QString tiff = pnm + ".tif", converted = pnm + "-srgb.tif";
        // tificc reads TIFF, hence the detour. Its output profile defaults to sRGB, -b turns on
        // black point compensation, and -i takes its path without a space. A failed step gives a
        // null image, which the caller has to check.
        if (!tool("pnmtotiff %IN > %OUT 2>/dev/null", pnm, tiff) || !tool("tificc -b -i%ICC %IN %OUT", tiff, converted, icc))
            return {};
        return QImage(converted);
    }

    static QImage read(const QString& file) { return readPictureFile(file.toStdString())->toImage(); }

private slots:
    void taggedPicturesComeOutInSrgb_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("profileKey");
        QTest::addColumn<QString>("make");    // %IN: a PPM (a PGM for grey), %ICC: the profile; or "nclx"
        QTest::addColumn<QString>("stored");  // the file's pixels as they are stored, as a PNM
        // 1 for every format but JPEG XL, which gets 2.
        QTest::addColumn<int>("tolerance");
        // Makes a tagged PNG beside the output for the encoders that are fed a PNG here; && stops
        // the chain if that fails.
        const QString tagged = "convert %IN -profile %ICC png:%OUT.png && ";
        // These decoders have to hand over the samples without applying the profile, otherwise
        // tificc would convert them a second time.
        const QString djpeg = "djpeg -dct float -ppm %IN > %OUT";
        const QString pngtopnm = "pngtopnm %IN > %OUT";
        const QString heifConvert = "heif-convert %IN %OUT.png >/dev/null && pngtopnm %OUT.png > %OUT";
        const QString djxl = "djxl %IN %OUT.png 2>/dev/null && pngtopnm %OUT.png > %OUT";
        for (const QString key : {"a98", "p3"}) {
            QTest::addRow("jpeg %s", qPrintable(key)) << "jpg" << key << "cjpeg -quality 95 -icc %ICC %IN > %OUT"
                                                      << djpeg << 1;
            QTest::addRow("png %s", qPrintable(key)) << "png" << key << "convert %IN -profile %ICC png:%OUT" << pngtopnm << 1;
            QTest::addRow("tiff %s", qPrintable(key)) << "tif" << key << "convert %IN -profile %ICC tiff:%OUT"
                                                      << "tifftopnm %IN > %OUT 2>/dev/null" << 1;
            QTest::addRow("webp %s", qPrintable(key)) << "webp" << key
                << tagged + "cwebp -quiet -lossless -metadata icc %OUT.png -o %OUT" << "dwebp -quiet -ppm %IN -o %OUT" << 1;
            // Lossy coding does no harm to the comparison: both sides decode the same file, so its
            // losses are in both.
            QTest::addRow("heic %s", qPrintable(key)) << "heic" << key << tagged + "heif-enc -q 92 %OUT.png -o %OUT"
                                                      << heifConvert << 1;
            QTest::addRow("jxl lossless %s", qPrintable(key)) << "jxl" << key
                << tagged + "cjxl %OUT.png %OUT -d 0 2>/dev/null" << djxl << 2;
        }
        // A JPEG marker segment holds less than 64 KiB, so a longer profile is split and the
        // reader has to join the pieces again.
        QTest::newRow("jpeg profile over several markers") << "jpg" << "p3-long"
            << "cjpeg -quality 95 -icc %ICC %IN > %OUT" << djpeg << 1;
        // Colour boxes naming the Display P3 primaries, written by our own HEIF writer.
        QTest::newRow("heic nclx p3") << "heic" << "p3" << "nclx" << heifConvert << 1;
        QTest::newRow("avif nclx p3") << "avif" << "p3" << "nclx" << heifConvert << 1;
        QTest::newRow("jxl xyb p3") << "jxl" << "p3" << tagged + "cjxl %OUT.png %OUT -d 1 2>/dev/null" << djxl << 2;
        QTest::newRow("png grey") << "png" << "grey" << "convert %IN -profile %ICC png:%OUT" << pngtopnm << 1;
    }
    void taggedPicturesComeOutInSrgb()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, profileKey);
        QFETCH(QString, make);
        QFETCH(QString, stored);
        QFETCH(int, tolerance);
        const bool grey = profileKey == "grey";
        // The row's tag keeps the files of different rows apart, and loses its spaces because it
        // becomes part of file names: "png a98" gives png-a98.png.
        const QString tag = QString(QTest::currentDataTag()).replace(' ', '-');
        const QString source = path(tag + (grey ? ".pgm" : ".ppm")), file = path(tag + "." + suffix);
        const QString raw = path(tag + "-stored.pnm");
        const QImage pixels = smoothPicture(64, 48);
        writeFile(source, oracle::toPnm(pixels, grey));
        const QString icc = profile(profileKey);
        // The writer is given only the number of the primaries, not the profile; the ICC file
        // still serves tificc for the expected picture.
        if (make == "nclx") {
            fixtures::HeifOptions options;
            options.av1 = suffix == "avif";
            options.primaries = 12;  // SMPTE EG 432-1: Display P3
            writeFile(file, fixtures::heifPicture(pixels, options));
        } else {
            QVERIFY(tool(make, source, file, icc));
        }
        // Taken from the encoded file and not from the source, so that coding losses don't count
        // as conversion errors.
        QVERIFY(tool(stored, file, raw));

        const QImage expected = tificc(raw, icc);
        QVERIFY(!expected.isNull());
        const QImage actual = read(file);
        QVERIFY_CHECK(withinTolerance(actual, expected, tolerance));
        // The stored values are far from their sRGB colours: the conversion is no detail.
        QVERIFY(meanDifference(actual, QImage(raw)) > 2);
    }

    void jpegAsJpgiccConvertsIt_data()
    {
        QTest::addColumn<QString>("profileKey");
        QTest::addColumn<QString>("make");
        // Quality 98 without chroma subsampling keeps the coding error of the input small.
        const QString cjpeg = "cjpeg -quality 98 -sample 1x1 -icc %ICC %IN > %OUT";
        QTest::newRow("adobe rgb") << "a98" << cjpeg;
        QTest::newRow("display p3") << "p3" << cjpeg;
        // ImageMagick writes Adobe's inverted CMYK.
        QTest::newRow("cmyk swop") << "default_cmyk"
                                   << "convert %IN -colorspace CMYK -profile %ICC -quality 98 -sampling-factor 1x1 jpg:%OUT";
    }
    void jpegAsJpgiccConvertsIt()
    {
        QFETCH(QString, profileKey);
        QFETCH(QString, make);
        const QString source = path("jpgicc.ppm"), file = path("jpgicc-" + profileKey + ".jpg");
        const QString converted = path("jpgicc-" + profileKey + "-srgb.jpg");
        writeFile(source, oracle::toPnm(smoothPicture(96, 64)));
        QVERIFY(tool(make, source, file, profile(profileKey)));
        // No profile is passed: jpgicc takes the one embedded in the file and converts to sRGB by
        // default.
        QVERIFY(tool("jpgicc -b -q 100 %IN %OUT", file, converted));
        // jpgicc writes its result as a JPEG again, with its own chroma
        // subsampling: a few levels of coding on top.
        const QImage expected = oracle::djpeg(readFile(converted));
        const QImage actual = read(file);
        QVERIFY_CHECK(withinTolerance(actual, expected, 10));
        const double mean = meanDifference(actual, expected);
        // Catches a small shift over the whole picture: three levels everywhere would pass the
        // tolerance of 10 but not this mean.
        QVERIFY2(mean < 1.0, qPrintable(QString("mean difference %1").arg(mean)));
        QVERIFY(meanDifference(actual, oracle::djpeg(readFile(file))) > 2);
    }

    void untaggedAndSrgbPicturesKeepTheirPixels_data()
    {
        QTest::addColumn<QString>("profileKey");  // empty: no profile
        QTest::newRow("no profile") << "";
        QTest::newRow("srgb profile") << "srgb";
    }
    // Follows two paths: the JPEG is opened, rendered and saved again, and has to match cjpeg byte
    // for byte; the PNG has to come back with the source's exact pixels.
    void untaggedAndSrgbPicturesKeepTheirPixels()
    {
        QFETCH(QString, profileKey);
        // 57x31 is no multiple of the 8-pixel JPEG block, so incomplete blocks at the right and
        // bottom edges are covered too.
        const QImage pixels = testPicture(57, 31, 4);
        const QString ppm = path("keep.ppm"), jpeg = path("keep.jpg"), png = path("keep.png");
        writeFile(ppm, oracle::toPnm(pixels));
        const QString icc = profileKey.isEmpty() ? QString() : profile(profileKey);
        QVERIFY(tool(icc.isEmpty() ? "cjpeg -quality 90 %IN > %OUT" : "cjpeg -quality 90 -icc %ICC %IN > %OUT", ppm, jpeg, icc));
        QVERIFY(tool(icc.isEmpty() ? "pnmtopng %IN > %OUT" : "convert %IN -profile %ICC png:%OUT", ppm, png, icc));
        // Makes sure that the installed profile is recognised as sRGB, the condition this row is
        // about.
        if (!icc.isEmpty())
            QVERIFY(describesSrgb(readFile(icc)));

        // Ouvrir makes a raster of the JPEG; Enregistrer renders it on white and encodes it.
        const QImage decoded = oracle::djpeg(readFile(jpeg));
        Picture source;
        source.setGraphic(Bitmap::fromGraphic(*readPictureFile(jpeg.toStdString())));
        // Zero tolerance, since a single level of difference here could already change the bytes
        // compared below.
        QVERIFY_CHECK(withinTolerance(source.graphic()->toImage(), decoded, 0));
        TJPEGImage saved;
        saved.assignRaster(renderOnWhite(source));
        saved.setCompressionQuality(80);
        const std::vector<std::uint8_t>& bytes = saved.codedBytes();
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())), oracle::cjpeg(decoded, 80));

        QVERIFY_CHECK(withinTolerance(read(png), pixels, 0));
    }

    void unusableProfilesAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("icc");
        // 200 bytes keep the 128-byte ICC header but cut into what follows it.
        QTest::newRow("truncated") << fixtures::displayP3Profile().left(200);
        QTest::newRow("text") << QByteArray(300, 'x');
        // A well-formed profile, but for four channels, so it can't describe these RGB pixels.
        QTest::newRow("cmyk for rgb pixels") << readFile(kGhostscriptProfiles + "default_cmyk.icc");
    }
    void unusableProfilesAreIgnored()
    {
        QFETCH(QByteArray, icc);
        const QImage pixels = testPicture(13, 9, 6);
        QVERIFY_CHECK(withinTolerance(convertedToSrgb(pixels, icc), pixels, 0));
        // Unchanged pixels alone don't mean sRGB: an unusable profile must not be reported as one.
        QVERIFY(!describesSrgb(icc));
    }

    // The plain RGB result is the reference; the same two colours with alpha and with a palette
    // have to convert to the same values.
    void alphaAndPalettesAreConverted()
    {
        const QByteArray p3 = fixtures::displayP3Profile();
        QImage rgb(2, 1, QImage::Format_RGB888);
        rgb.setPixelColor(0, 0, QColor(250, 20, 30));
        rgb.setPixelColor(1, 0, QColor(20, 240, 60));
        const QImage converted = convertedToSrgb(rgb, p3);

        QImage argb = rgb.convertToFormat(QImage::Format_ARGB32);
        // Only this pixel is translucent. ARGB32 isn't premultiplied, so its colour values stay
        // those of the RGB picture and the alpha of 77 has to come through untouched.
        argb.setPixel(1, 0, qRgba(20, 240, 60, 77));
        const QImage withAlpha = convertedToSrgb(argb, p3);
        QCOMPARE(qAlpha(withAlpha.pixel(1, 0)), 77);
        QCOMPARE(QColor(withAlpha.pixel(0, 0)).rgb(), converted.pixel(0, 0));
        // qRgb sets the alpha to 255, which is what pixel() returns for the opaque reference; only
        // the colours are compared.
        QCOMPARE(qRgb(qRed(withAlpha.pixel(1, 0)), qGreen(withAlpha.pixel(1, 0)), qBlue(withAlpha.pixel(1, 0))),
                 converted.pixel(1, 0));

        // Two colours fit in the colour table exactly, so the comparison needs no tolerance. The
        // result also has to stay indexed.
        const QImage indexed = convertedToSrgb(rgb.convertToFormat(QImage::Format_Indexed8), p3);
        QCOMPARE(indexed.format(), QImage::Format_Indexed8);
        QCOMPARE(indexed.pixel(0, 0), converted.pixel(0, 0));
        QCOMPARE(indexed.pixel(1, 0), converted.pixel(1, 0));
        // Display P3's red lies outside sRGB: it ends at sRGB's own red.
        QCOMPARE(qRed(converted.pixel(0, 0)), 255);
    }
};

// Starts only a QCoreApplication, so the tests run without a display; QImage doesn't need one.
QTEST_GUILESS_MAIN(ColourConversionTest)
#include "ColourConversionTest.moc"
