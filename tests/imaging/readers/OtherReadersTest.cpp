// Each extension read into the expected kind and pixels, with fixtures made by
// Debian tools where one writes the format, by our own writers otherwise; and
// truncated or corrupt files of our own readers refused with the kind's message.
#include "common/Errors.h"
#include "fixtures/AnimatorWriter.h"
#include "fixtures/DrHaloWriter.h"
#include "fixtures/WavefrontWriter.h"
#include "fixtures/SampleMetafiles.h"
#include "imaging/metafile/Metafile.h"
#include "imaging/RasterGraphic.h"
#include "imaging/readers/PictureReaders.h"
#include "tests/support/ExpectError.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/QtTestChecks.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

using namespace fixtures;

namespace {

// A small picture with every pixel different: exact readers give it back.
QImage colourSource()
{
    // Red depends on x alone and green on y alone, so a mirrored or flipped reading shows up. The
    // factors keep both below 256 (10 * 23 = 230, 6 * 36 = 216); past 12 columns or 8 rows they
    // would leave the range QColor accepts.
    QImage image(11, 7, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(x * 23, y * 36, (x * 7 + y * 13) % 256));
    return image;
}

// Grey levels for the pgm rows. fromHsv is static, so only its arguments matter: saturation 0
// makes a pure grey of the given value. The modulo does wrap here: x = 8, y = 4 gives 232 + 68 =
// 300, hence level 44.
QImage greySource()
{
    QImage image(9, 5, QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor::fromRgb(0, 0, 0).lighter(100).fromHsv(0, 0, (x * 29 + y * 17) % 256));
    return image;
}

// Two-level source for the pbm row. In a Mono image setPixel takes a colour table index, not a
// colour. As x * y + x is x * (y + 1), row 2 is all ones and the other rows have a one in each
// third column. Thirteen columns leave the last byte of a row partly used.
QImage bitSource()
{
    QImage image(13, 4, QImage::Format_Mono);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (x * y + x) % 3 == 0 ? 1 : 0);
    return image;
}

// Transparent left half, opaque colours on the right.
QImage alphaSource()
{
    // The alpha is the same in each row; it is green, y * 60, that tells the rows apart and so
    // reveals an upside-down reading.
    QImage image(8, 4, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, x < 4 ? qRgba(0, 0, 0, 0) : qRgba(x * 30, y * 60, 90, 255));
    return image;
}

// Sends a file through the reader entry point under test. Callers check kind() where they need it,
// then downcast the result to reach the members of that kind.
std::unique_ptr<Graphic> readPicture(const QString& path) { return readPictureFile(path.toStdString()); }

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table first,
// and the slot of the same name without the suffix then runs once per row.
class OtherReadersTest : public QObject {
    Q_OBJECT

private slots:
    void toolFixtures_data();
    void toolFixtures();
    void ownFixtures_data();
    void ownFixtures();
    void wavefrontAgreesWithGraphicsMagick();
    void truevisionAlpha();
    void plainBitmapWithoutBlanks();
    void photoCd();
    void metafileKinds();
    void badFiles_data();
    void badFiles();

private:
    // Shared by all the tests and removed with the object. File names must therefore differ
    // between tests; the table-driven ones build theirs from the row tag.
    QTemporaryDir dir_;
};

// ---- fixtures written by Debian tools -------------------------------------------

void OtherReadersTest::toolFixtures_data()
{
    // This word does three jobs in toolFixtures(): it picks the source picture, names the format
    // to save it in and serves as the file suffix.
    QTest::addColumn<QString>("source");   // ppm, pgm or pbm
    QTest::addColumn<QString>("extension");
    // %IN and %OUT stand for the paths that toolFixtures() passes along with the command.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("formatName");

    QTest::newRow("tga ppmtotga") << "ppm" << "tga" << "ppmtotga %IN > %OUT" << "Truevision";
    // Turns run-length encoding off, so that together with the row above both the packed and the
    // raw form are read.
    QTest::newRow("tga ppmtotga uncompressed") << "ppm" << "tga" << "ppmtotga -norle %IN > %OUT" << "Truevision";
    QTest::newRow("tga grey") << "pgm" << "tga" << "ppmtotga -mono %IN > %OUT" << "Truevision";
    // The TGA: prefix fixes the written format whatever the suffix, so these four rows check that
    // each alternative extension leads to the Truevision reader.
    QTest::newRow("win gm") << "ppm" << "win" << "gm convert %IN TGA:%OUT" << "Truevision";
    QTest::newRow("vst gm") << "ppm" << "vst" << "gm convert %IN TGA:%OUT" << "Truevision";
    QTest::newRow("vda gm") << "ppm" << "vda" << "gm convert %IN TGA:%OUT" << "Truevision";
    QTest::newRow("icb gm") << "ppm" << "icb" << "gm convert %IN TGA:%OUT" << "Truevision";
    QTest::newRow("sgi pnmtosgi") << "ppm" << "sgi" << "pnmtosgi %IN > %OUT" << "SGI";
    QTest::newRow("rgb pnmtosgi rle") << "ppm" << "rgb" << "pnmtosgi -rle %IN > %OUT" << "SGI";
    QTest::newRow("rgba gm") << "ppm" << "rgba" << "gm convert %IN SGI:%OUT" << "SGI";
    // A grey source here, so the reader must also cope with a picture that is not stored as three
    // colour channels.
    QTest::newRow("bw pnmtosgi") << "pgm" << "bw" << "pnmtosgi %IN > %OUT" << "SGI";
    QTest::newRow("psd imagemagick") << "ppm" << "psd" << "convert-im6.q16 %IN PSD:%OUT" << "Photoshop";
    QTest::newRow("pdd imagemagick") << "ppm" << "pdd" << "convert-im6.q16 %IN PSD:%OUT" << "Photoshop";
    QTest::newRow("pcx ppmtopcx") << "ppm" << "pcx" << "ppmtopcx %IN > %OUT" << "ZSoft";
    // The colour source has 11 * 7 = 77 colours, few enough for a palette, which ppmtopcx then
    // uses by default. The switch forces true colour, so both layouts are covered.
    QTest::newRow("pcx ppmtopcx 24") << "ppm" << "pcx" << "ppmtopcx -24bit %IN > %OUT" << "ZSoft";
    QTest::newRow("pcc gm") << "ppm" << "pcc" << "gm convert %IN PCX:%OUT" << "ZSoft";
    QTest::newRow("scr ppmtopcx") << "ppm" << "scr" << "ppmtopcx %IN > %OUT" << "ZSoft";
    QTest::newRow("pbm plain") << "pbm" << "pbm" << "pnmtoplainpnm %IN > %OUT" << "Portable Map";
}

// Saves the source picture, lets the outside tool convert it, then compares our reading with the
// picture still in memory. The reader is thus checked against files that our own code did not
// write.
void OtherReadersTest::toolFixtures()
{
    QFETCH(QString, source);
    QFETCH(QString, extension);
    QFETCH(QString, command);
    QFETCH(QString, formatName);

    // Any word other than ppm and pgm falls through to the two-level picture.
    const QImage image = source == "ppm" ? colourSource() : source == "pgm" ? greySource() : bitSource();
    const QString in = dir_.filePath("source." + source);
    // The temporary byte array behind constData() lives until the end of the full expression, so
    // the pointer stays valid during the save.
    QVERIFY(image.save(in, source.toUpper().toLatin1().constData()));
    // The tag gives each row its own output file, and the dashes keep its spaces out of the file
    // name used in the command.
    const QString out = dir_.filePath(QString(QTest::currentDataTag()).replace(' ', '-') + "." + extension);
    QVERIFY_CHECK(converted(command, in, out));

    const auto graphic = readPicture(out);
    // A failed QCOMPARE returns from the test, so the downcast below is reached only for a raster
    // graphic.
    QCOMPARE(graphic->kind(), GraphicKind::Raster);
    QCOMPARE(static_cast<const RasterGraphic&>(*graphic).formatName(), formatName);
    QVERIFY_CHECK(sameColours(graphic->toImage(), image));
}

// ---- fixtures written by our own writers -----------------------------------------

void OtherReadersTest::ownFixtures_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QImage>("expected");
    QTest::addColumn<QString>("formatName");

    AnimatorPictureWriter pic;
    pic.width = 5;
    pic.height = 3;
    // The palette holds three levels per colour, each in 0..63. The check further down expects a
    // level v widened to eight bits as (v << 2) | (v >> 4): 11 gives 44, 22 gives 88 | 1 = 89, and
    // 63 would give the full 255.
    for (int i = 0; i < 768; ++i)
        pic.palette[std::size_t(i)] = std::uint8_t((i * 11) % 64);
    QImage picImage(5, 3, QImage::Format_ARGB32);
    for (int i = 0; i < 15; ++i) {
        // 37 is odd, so the 15 pixels get 15 different indices, spread over the palette: pixel 0
        // uses 3, pixel 1 uses 40, and pixel 7 wraps from 262 to 6.
        const int index = (i * 37 + 3) % 256;
        pic.indices.push_back(std::uint8_t(index));
        picImage.setPixelColor(i % 5, i / 5, pic.colour(index));
    }
    // The palette's darkest and brightest levels.
    QCOMPARE(pic.colour(0), QColor(0, 44, 88).fromRgb((0 << 2), (11 << 2) | (11 >> 4), (22 << 2) | (22 >> 4)));
    QTest::newRow("pic") << "pic" << pic.bytes() << picImage << "Autodesk";
    // Same bytes under the second extension: both must lead to the same reader.
    QTest::newRow("cel") << "cel" << pic.bytes() << picImage << "Autodesk";

    const QImage colour = colourSource().convertToFormat(QImage::Format_ARGB32);
    QTest::newRow("rla") << "rla" << wavefrontPicture(colour, false) << colour << "Wavefront";
    QImage translucent = colour;
    for (int y = 0; y < translucent.height(); ++y)
        for (int x = 0; x < translucent.width(); ++x) {
            const QRgb p = translucent.pixel(x, y);
            // The three left columns become transparent but keep their colour, which ARGB32 can
            // hold because it is not premultiplied.
            translucent.setPixel(x, y, qRgba(qRed(p), qGreen(p), qBlue(p), x < 3 ? 0 : 255));
        }
    QTest::newRow("rpf matte") << "rpf" << wavefrontPicture(translucent, true) << translucent << "Wavefront";
    QImage grey = colour;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            // Red, x * 23, becomes the grey level, giving eleven steps from 0 to 230 that are
            // equal in all rows.
            const int r = qRed(grey.pixel(x, y));
            grey.setPixel(x, y, qRgb(r, r, r));
        }
    QTest::newRow("rla grey") << "rla" << wavefrontPicture(grey, false, true) << grey << "Wavefront";
    // A long row: runs and literal stretches longer than one code.
    QImage wide(300, 2, QImage::Format_ARGB32);
    // Row 0 opens with 200 equal pixels, then red and green change at each step while blue stays
    // 7. In row 1 no channel ever equals its left neighbour, so nothing there can form a run. qRgb
    // keeps the low eight bits, so x = 299 gives red 43.
    for (int x = 0; x < 300; ++x) {
        wide.setPixel(x, 0, x < 200 ? qRgb(10, 20, 30) : qRgb(x, 255 - x % 256, 7));
        wide.setPixel(x, 1, qRgb(x % 256, x % 7, x % 13));
    }
    QTest::newRow("rla long runs") << "rla" << wavefrontPicture(wide, false) << wide << "Wavefront";

    // Without its palette file a Dr. Halo picture reads as grey levels of its indices.
    std::vector<std::uint8_t> indices;
    QImage cut(7, 3, QImage::Format_ARGB32);
    for (int i = 0; i < 21; ++i) {
        // The first row is one run of 90; the others vary, starting with 7 * 41 = 287, hence 31.
        // The same value is both the stored index and the expected grey level.
        const int v = i < 7 ? 90 : (i * 41) % 256;
        indices.push_back(std::uint8_t(v));
        cut.setPixel(i % 7, i / 7, qRgb(v, v, v));
    }
    QTest::newRow("cut") << "cut" << drHaloPicture(7, 3, indices) << cut << "Dr. Halo";
}

// Writes the prepared bytes to disk and reads them back through the public entry point, so
// choosing the reader by extension is tested along with the decoding.
void OtherReadersTest::ownFixtures()
{
    QFETCH(QString, extension);
    QFETCH(QByteArray, bytes);
    QFETCH(QImage, expected);
    QFETCH(QString, formatName);

    const QString path = dir_.filePath(QString(QTest::currentDataTag()).replace(' ', '-') + "." + extension);
    writeFile(path, bytes);
    const auto graphic = readPicture(path);
    QCOMPARE(graphic->kind(), GraphicKind::Raster);
    QCOMPARE(static_cast<const RasterGraphic&>(*graphic).formatName(), formatName);
    // Alpha takes part in the comparison only when both pictures have a channel for it; otherwise
    // both are brought to RGB32 and colours alone count.
    const bool alpha = expected.hasAlphaChannel() && graphic->toImage().hasAlphaChannel();
    const QImage actual = graphic->toImage().convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const QImage wanted = expected.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QVERIFY_CHECK(sameImage(actual, wanted));
}

// GraphicsMagick reads RLA: our reader and our writer agree with it.
void OtherReadersTest::wavefrontAgreesWithGraphicsMagick()
{
    // A mistake shared by our writer and our reader would cancel out in ownFixtures(). Here an
    // outside decoder reads the same file, and its result is compared with ours.
    const QImage colour = colourSource();
    const QString rla = dir_.filePath("oracle.rla"), ppm = dir_.filePath("oracle.ppm");
    writeFile(rla, wavefrontPicture(colour, false));
    QVERIFY_CHECK(converted("gm convert RLA:%IN PPM:%OUT", rla, ppm));
    QImage theirs(ppm, "PPM");
    // QImage reports a failed load only by being null, so this has to come before the comparison.
    QVERIFY(!theirs.isNull());
    QVERIFY_CHECK(sameColours(readPicture(rla)->toImage(), theirs));
}

// A Truevision file with alpha keeps it, the right way up.
void OtherReadersTest::truevisionAlpha()
{
    const QImage image = alphaSource();
    // PNG carries the picture to the tool because, unlike the ppm used elsewhere, it keeps the
    // alpha channel.
    const QString png = dir_.filePath("alpha.png"), tga = dir_.filePath("alpha.tga");
    QVERIFY(image.save(png, "PNG"));
    QVERIFY_CHECK(converted("gm convert %IN TGA:%OUT", png, tga));
    const QImage actual = readPicture(tga)->toImage().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(actual.hasAlphaChannel());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QCOMPARE(qAlpha(actual.pixel(x, y)), qAlpha(image.pixel(x, y)));
            // Colours are compared only where the pixel is opaque; under zero alpha the colour is
            // invisible and a converter may store something else.
            if (qAlpha(image.pixel(x, y)) == 255)
                QCOMPARE(actual.pixel(x, y), image.pixel(x, y));
        }
}

// Qt refuses plain bitmaps whose bits are not separated; ImageMagick reads them.
void OtherReadersTest::plainBitmapWithoutBlanks()
{
    const QString path = dir_.filePath("packed.pbm");
    // The header also contains a comment line, which has to be skipped before the size 5 x 2 is
    // read.
    writeFile(path, "P1\n# packed bits\n5 2\n10110\n01001\n");
    const QImage image = readPicture(path)->toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(5, 2));
    // Both rows joined, indexed by y * 5 + x. In this format 1 is black: entry 5 is pixel (0, 1),
    // a 0, hence white.
    const char* bits = "1011001001";
    for (int i = 0; i < 10; ++i)
        QCOMPARE(image.pixel(i % 5, i / 5), bits[i] == '1' ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
}

// ImageMagick writes Photo CD images (lossy YCC, 768 x 512 at base resolution);
// its own command-line conversion to RGB is the oracle.
void OtherReadersTest::photoCd()
{
    QImage image(768, 512, QImage::Format_RGB888);
    // The first three are ordered red, green, blue, so that the quarter's number is also the index
    // of its dominant channel in the last check. Quarters are numbered row by row: x = 400, y =
    // 300 gives 1 * 2 + 1 = 3, the light grey.
    const QColor quarters[] = {QColor(200, 30, 30), QColor(30, 200, 30), QColor(30, 30, 200), QColor(220, 220, 220)};
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 768; ++x)
            image.setPixelColor(x, y, quarters[(y / 256) * 2 + x / 384]);
    const QString ppm = dir_.filePath("photo.ppm"), pcd = dir_.filePath("photo.pcd"), back = dir_.filePath("back.ppm");
    QVERIFY(image.save(ppm, "PPM"));
    QVERIFY_CHECK(converted("convert-im6.q16 %IN PCD:%OUT", ppm, pcd));
    // Decodes the very file our reader gets, so the encoding loss is the same on both sides and
    // only the decoders are compared.
    QVERIFY_CHECK(converted("convert-im6.q16 PCD:%IN -colorspace sRGB -depth 8 PPM:%OUT", pcd, back));
    const auto graphic = readPicture(pcd);
    QCOMPARE(static_cast<const RasterGraphic&>(*graphic).formatName(), QString("Kodak Photo CD"));
    const QImage actual = graphic->toImage();
    const QImage oracle(back, "PPM");
    QCOMPARE(actual.size(), QSize(768, 512));
    QCOMPARE(oracle.size(), actual.size());
    for (int q = 0; q < 4; ++q) {
        // The centre of each quarter, such as (576, 384) for q = 3, far from the borders where
        // lossy colour coding blends neighbours.
        const QPoint at(192 + 384 * (q % 2), 128 + 256 * (q / 2));
        const QColor mine = actual.pixelColor(at), theirs = oracle.pixelColor(at);
        // Two levels of tolerance leave room for different rounding in the conversion from YCC to
        // RGB.
        QVERIFY2(std::abs(mine.red() - theirs.red()) <= 2 && std::abs(mine.green() - theirs.green()) <= 2
                     && std::abs(mine.blue() - theirs.blue()) <= 2,
                 qPrintable(mine.name() + " vs " + theirs.name()));
        // The dominant channel of each quarter survives the round trip.
        const int channels[] = {mine.red(), mine.green(), mine.blue()};
        // Guards against both decoders agreeing on a wrong picture. For q = 2 blue must exceed 150
        // while channels 0 and 1 stay below 100. The grey quarter has no dominant channel and is
        // left out.
        if (q < 3)
            QVERIFY(channels[q] > 150 && channels[(q + 1) % 3] < 100 && channels[(q + 2) % 3] < 100);
    }
}

// Checks that the three metafile flavours are told apart and give the same size, with or without
// the placeable header.
void OtherReadersTest::metafileKinds()
{
    struct Case { const char* name; QByteArray bytes; bool enhanced; QSize size; };
    const Case cases[] = {
        {"placeable.wmf", sampleWmf(true), false, QSize(240, 120)},
        {"plain.wmf", sampleWmf(false), false, QSize(240, 120)},
        {"sample.emf", sampleEmf(), true, QSize(240, 120)},
    };
    for (const Case& c : cases) {
        const QString path = dir_.filePath(c.name);
        writeFile(path, c.bytes);
        const auto graphic = readPicture(path);
        QCOMPARE(graphic->kind(), GraphicKind::Metafile);
        const auto& metafile = static_cast<const Metafile&>(*graphic);
        QCOMPARE(metafile.enhanced(), c.enhanced);
        // The graphic must hand back the file byte for byte, including any placeable header.
        QCOMPARE(metafile.fileBytes(), c.bytes);
        QCOMPARE(QSize(graphic->width(), graphic->height()), c.size);
    }
}

// ---- truncated and corrupt files of our own readers ---------------------------------

void OtherReadersTest::badFiles_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    AnimatorPictureWriter pic;
    pic.width = 4;
    pic.height = 4;
    // One index per pixel, 4 * 4, so the unmodified file is complete and each row below fails for
    // its own defect only.
    pic.indices.assign(16, 1);
    const QByteArray picBytes = pic.bytes();
    const QByteArray rla = wavefrontPicture(colourSource(), false);
    const QByteArray wmf = sampleWmf(true), plainWmf = sampleWmf(false), emf = sampleEmf();
    const QString autodesk = "Image Autodesk incorrecte", wavefront = "Image Wavefront incorrecte",
                  metafile = QString::fromUtf8("Métafichier incorrect");

    QTest::newRow("pic empty") << "pic" << QByteArray() << autodesk;
    QTest::newRow("pic header cut") << "pic" << picBytes.left(20) << autodesk;
    // The palette alone has 768 levels, so 400 bytes end inside it.
    QTest::newRow("pic palette cut") << "pic" << picBytes.left(400) << autodesk;
    QTest::newRow("cel pixels cut") << "cel" << picBytes.left(picBytes.size() - 1) << autodesk;
    // replace() changes the array in place, hence the explicit copy, which leaves picBytes intact
    // for the next rows.
    QTest::newRow("pic bad magic") << "pic" << QByteArray(picBytes).replace(0, 2, "BM") << autodesk;
    QTest::newRow("pic depth 4") << "pic" << QByteArray(picBytes).replace(10, 1, "\x04") << autodesk;
    QTest::newRow("pic zero width") << "pic" << QByteArray(picBytes).replace(2, 2, QByteArray(2, '\0')) << autodesk;

    QTest::newRow("rla header cut") << "rla" << rla.left(600) << wavefront;
    // The table of row offsets starts at byte 740, so this cut leaves two bytes of the first
    // offset.
    QTest::newRow("rla table cut") << "rla" << rla.left(742) << wavefront;
    QTest::newRow("rpf rows cut") << "rpf" << rla.left(rla.size() - 3) << wavefront;
    QByteArray badOffset = rla;
    // Sets the high byte of the first row offset; the numbers are big-endian, so it now points far
    // beyond the end of the file.
    badOffset[740] = char(0x7F);
    QTest::newRow("rla offset outside") << "rla" << badOffset << wavefront;
    QByteArray badBits = rla;
    badBits[659] = 16;
    QTest::newRow("rla 16-bit channels") << "rla" << badBits << wavefront;
    QByteArray inverted = rla;
    // Bytes 8 and 9 hold the left edge and 10 and 11 the right one, high byte first: left becomes
    // 5 and right 0, an area without columns.
    inverted[11] = 0; // active right below left
    inverted[10] = 0;
    inverted[9] = 5;
    QTest::newRow("rla empty area") << "rla" << inverted << wavefront;

    QTest::newRow("wmf empty") << "wmf" << QByteArray() << metafile;
    // A placeable header takes 22 bytes and the standard one 18, so 30 bytes end inside the
    // second.
    QTest::newRow("wmf header cut") << "wmf" << wmf.left(30) << metafile;
    QTest::newRow("wmf records cut") << "wmf" << wmf.left(wmf.size() - 40) << metafile;
    QTest::newRow("wmf plain cut") << "wmf" << plainWmf.left(plainWmf.size() / 2) << metafile;
    QByteArray noInch = wmf;
    // Bytes 14 and 15 of the placeable header are the units per inch, the divisor that turns its
    // bounding box into a physical size.
    noInch[14] = 0;
    noInch[15] = 0;
    QTest::newRow("wmf inch 0") << "wmf" << noInch << metafile;
    QByteArray badRecord = plainWmf;
    // Sizes are counted in 16-bit words, low byte first, so the record now claims at least 65535
    // words, or 131070 bytes.
    badRecord[18] = char(0xFF); // first record claims more words than the file holds
    badRecord[19] = char(0xFF);
    QTest::newRow("wmf record too long") << "wmf" << badRecord << metafile;
    QTest::newRow("wmf text") << "wmf" << QByteArray("not a metafile at all, only words") << metafile;
    QTest::newRow("emf header cut") << "emf" << emf.left(60) << metafile;
    QTest::newRow("emf records cut") << "emf" << emf.left(emf.size() - 30) << metafile;
    QByteArray badSignature = emf;
    // The signature " EMF" occupies bytes 40 to 43; this overwrites its E.
    badSignature[41] = 'X';
    QTest::newRow("emf bad signature") << "emf" << badSignature << metafile;
    QByteArray zeroRecord = emf;
    // A record starts with a four-byte type followed by a four-byte size. A reader that advances
    // by the size would stay on this record forever, so zero must be refused.
    zeroRecord[108 + 4] = 0; // first record after the header: size 0
    QTest::newRow("emf record size 0") << "emf" << zeroRecord << metafile;
}

void OtherReadersTest::badFiles()
{
    QFETCH(QString, extension);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    const QString path = dir_.filePath(QString(QTest::currentDataTag()).replace(' ', '-') + "." + extension);
    writeFile(path, bytes);
    // Both the exception type and its text must match, so a bad file that is refused with another
    // kind's message fails too.
    QVERIFY_CHECK(expectError<EInvalidGraphic>([&] { readPicture(path); }, message.toStdString()));
}

// The class is declared in a .cpp file, so the generated meta-object code has to be included here,
// after the declaration it refers to.
QTEST_MAIN(OtherReadersTest)
#include "OtherReadersTest.moc"
