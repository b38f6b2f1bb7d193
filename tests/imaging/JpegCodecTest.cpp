// The JPEG picture kind against cjpeg/djpeg run on this machine.
#include "common/Errors.h"
#include "imaging/JpegCodec.h"
#include "imaging/JpegImage.h"
#include "imaging/Picture.h"
#include "imaging/Rendering.h"
#include "tests/support/ExpectError.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/JpegOracles.h"
#include "tests/support/QtTestChecks.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPictures.h"

#include <QTemporaryDir>
#include <QTest>

#include <jerror.h>

namespace {

std::vector<std::uint8_t> toVector(const QByteArray& bytes)
{
    return {bytes.begin(), bytes.end()};
}

QByteArray toBytes(const std::vector<std::uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// An APP1 Exif segment holding one orientation entry, in the given byte order.
QByteArray exifSegment(int orientation, bool bigEndian)
{
    auto bytes2 = [](int first, int second) {
        QByteArray b;
        b.append(char(first));
        b.append(char(second));
        return b;
    };
    // char() keeps the low byte of its argument, so no masking is needed: 0x0112 gives 01 12 in
    // big-endian order and 12 01 in little-endian order.
    auto u16 = [&](int v) { return bigEndian ? bytes2(v >> 8, v) : bytes2(v, v >> 8); };
    auto u32 = [&](int v) { return bigEndian ? u16(v >> 16) + u16(v) : u16(v) + u16(v >> 16); };
    // The TIFF header: byte order mark, the number 42, and the offset of the first directory,
    // counted from the mark. That offset is 8 because the header takes 2 + 2 + 4 bytes.
    QByteArray tiff = QByteArray(bigEndian ? "MM" : "II") + u16(42) + u32(8);
    tiff += u16(2);                                        // two entries
    // Type 2 is text of 4 bytes, closing NUL included. It just fits the value field of the entry,
    // so no offset to data elsewhere is needed.
    tiff += u16(0x010F) + u16(2) + u32(4) + QByteArray("Cam", 4);  // Make, to be skipped
    // Type 3 is a 16-bit number. It sits at the start of the 4-byte value field in either byte
    // order, and the zero after it fills the rest.
    tiff += u16(0x0112) + u16(3) + u32(1) + u16(orientation) + u16(0);
    tiff += u32(0);
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    // The segment length is big-endian whatever the order inside the TIFF part, and it counts its
    // own two bytes but not the marker. Here the body is 6 + 38 = 44 bytes, so the length is 46,
    // written 00 2E.
    return QByteArray("\xFF\xE1", 2) + bytes2(int(body.size() + 2) >> 8, int(body.size() + 2)) + body;
}

// The number of the EJPEG error the action fails with; -1 when it throws no
// EJPEG, -2 when the message is not "Erreur JPEG #<number>".
int jpegErrorNumber(const std::function<void()>& action)
{
    const Thrown thrown = whatThrows(action);
    if (thrown.kind != typeid(EJPEG))
        return -1;
    if (thrown.message.rfind("Erreur JPEG #", 0) != 0)
        return -2;
    // 13 is the length of the prefix "Erreur JPEG #". std::stoi throws if no digits follow it, so
    // such a message does not pass as a number.
    return std::stoi(thrown.message.substr(13));
}

// Annex K of ISO/IEC 10918-1, natural order.
constexpr std::uint16_t kLuminance[64] = {
    16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56,
    14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr std::uint16_t kChrominance[64] = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99,
    47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

} // namespace

// Encoding tests go through assignRaster, the settings, then codedBytes or saveToFile; decoding
// tests go through loadFromBytes, then toImage. Loading reads the header only, so size and
// progressive setting are known before pixels are decoded. Several tests rely on this split: the
// load succeeds and the error appears in toImage.
class JpegCodecTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // What Enregistrer writes: the picture rendered on white, encoded at quality q.
    QByteArray savedFile(const QImage& source, int quality)
    {
        TJPEGImage jpeg;
        jpeg.assignRaster(renderOnWhite(bitmapPicture(source)));
        jpeg.setCompressionQuality(quality);
        // False is already the default, so this changes nothing and the raster assigned above
        // stays. A real change at this point would drop it.
        jpeg.setGrayscale(false);
        // Calls share one file name. The bytes are read back before returning, so a test can
        // compare the results of two calls.
        const QString path = dir_.filePath("saved.jpg");
        jpeg.saveToFile(path.toStdString());
        return readFile(path);
    }

private slots:
    void encodingEqualsCjpeg_data()
    {
        QTest::addColumn<int>("quality");
        QTest::addColumn<QSize>("size");
        // No side used here is a multiple of 8, so the last blocks of rows and columns are only
        // partly covered by the picture, and the padding has to match cjpeg's too.
        for (int q : {0, 1, 5, 50, 80, 95, 100})
            for (QSize size : {QSize(1, 1), QSize(17, 9), QSize(333, 211)})
                QTest::addRow("q%d %dx%d", q, size.width(), size.height()) << q << size;
    }
    void encodingEqualsCjpeg()
    {
        QFETCH(int, quality);
        QFETCH(QSize, size);
        const QImage source = testPicture(size.width(), size.height());
        const QByteArray expected = oracle::cjpeg(source, quality);
        // Without this check, a tool that gave no output could match an empty saved file.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(savedFile(source, quality), expected);
    }

    void otherRasterFormatsEncodeTheirColours()
    {
        // A 32-bit raster is converted first; its colours must survive.
        const QImage source = testPicture(64, 48);
        TJPEGImage jpeg;
        jpeg.assignRaster(source.convertToFormat(QImage::Format_RGB32));
        jpeg.setCompressionQuality(75);
        QCOMPARE(toBytes(jpeg.codedBytes()), oracle::cjpeg(source, 75));
    }

    void grayscaleAndProgressiveSettings()
    {
        const QImage source = testPicture(40, 30);
        TJPEGImage jpeg;
        jpeg.setGrayscale(true);  // before the raster: a change drops it
        jpeg.assignRaster(source);
        jpeg.setCompressionQuality(70);
        jpeg.setProgressiveEncoding(true);
        const QByteArray file = toBytes(jpeg.codedBytes());
        QVERIFY(jpeg.data()->grayscale);
        // Reads the settings back from the coded bytes, so the checks below cover what was written
        // and not just what the object remembers.
        const JpegHeader header = readJpegHeader(jpeg.codedBytes().data(), jpeg.codedBytes().size());
        QVERIFY(header.grayscale);
        QVERIFY(header.progressive);
        // cjpeg's -grayscale on the same RGB input takes the same steps.
        QCOMPARE(file, oracle::cjpeg(source, 70, {"-grayscale", "-progressive"}));
    }

    void qualityZeroIsQualityOne()
    {
        const QImage source = testPicture(50, 31);
        QCOMPARE(savedFile(source, 0), savedFile(source, 1));
    }

    void quantisationTables_data()
    {
        QTest::addColumn<int>("quality");
        for (int q : {0, 1, 25, 50, 80, 100})
            QTest::addRow("q%d", q) << q;
    }
    void quantisationTables()
    {
        QFETCH(int, quality);
        const QByteArray file = savedFile(testPicture(16, 16), quality);
        const auto tables = readJpegQuantTables(reinterpret_cast<const std::uint8_t*>(file.constData()), size_t(file.size()));
        QCOMPARE(tables.size(), size_t(2));
        // Quality 0 is taken as 1, which also keeps the division below from dividing by zero.
        const int q = std::clamp(quality, 1, 100);
        // The libjpeg scaling rule, in percent. Quality 80 gives 40, so the first luminance entry
        // becomes (16 * 40 + 50) / 100 = 6. Quality 1 gives 5000, where the same entry reaches 800
        // and is held at 255.
        const int scale = q < 50 ? 5000 / q : 200 - 2 * q;
        for (int i = 0; i < 64; ++i) {
            QCOMPARE(int(tables[0][i]), std::clamp((kLuminance[i] * scale + 50) / 100, 1, 255));
            QCOMPARE(int(tables[1][i]), std::clamp((kChrominance[i] * scale + 50) / 100, 1, 255));
        }
        // At quality 50 the scale is 100, and the added 50 is lost in the integer division: (16 *
        // 100 + 50) / 100 = 16. The standard table must come out unchanged.
        if (quality == 50)
            QVERIFY(std::equal(tables[0].begin(), tables[0].end(), kLuminance));
        // At quality 100 the scale is 0, so every entry works out as 50 / 100 = 0 and is raised to
        // the minimum of 1.
        if (quality == 100)
            QVERIFY(std::all_of(tables[1].begin(), tables[1].end(), [](auto v) { return v == 1; }));
    }

    void decodingEqualsDjpeg_data()
    {
        QTest::addColumn<QStringList>("cjpegOptions");
        QTest::addColumn<double>("keep");          // share of the file kept (truncation)
        QTest::addColumn<QStringList>("djpegOptions");
        QTest::addColumn<bool>("eightBit");
        QTest::addColumn<bool>("grayscale");
        QTest::newRow("baseline 4:2:0") << QStringList{} << 1.0 << QStringList{} << false << false;
        QTest::newRow("progressive") << QStringList{"-progressive"} << 1.0 << QStringList{} << false << false;
        QTest::newRow("4:2:2") << QStringList{"-sample", "2x1"} << 1.0 << QStringList{} << false << false;
        QTest::newRow("4:4:4") << QStringList{"-sample", "1x1"} << 1.0 << QStringList{} << false << false;
        QTest::newRow("restart markers") << QStringList{"-restart", "2"} << 1.0 << QStringList{} << false << false;
        QTest::newRow("truncated in the scan") << QStringList{} << 0.6 << QStringList{} << false << false;
        QTest::newRow("truncated progressive") << QStringList{"-progressive"} << 0.5 << QStringList{} << false << false;
        // Neither setting is on in this row: a file with grey data alone is enough to get an
        // indexed image. The next two rows reach the same kind of result through the 8-bit pixel
        // format and through the grayscale setting.
        QTest::newRow("grayscale file: 236 levels") << QStringList{"-grayscale"} << 1.0 << QStringList{"-colors", "236"} << false << false;
        QTest::newRow("8-bit pixel format: 236 colours") << QStringList{} << 1.0 << QStringList{"-colors", "236"} << true << false;
        QTest::newRow("grayscale setting: 236 levels") << QStringList{} << 1.0 << QStringList{"-grayscale", "-colors", "236"} << false << true;
    }
    void decodingEqualsDjpeg()
    {
        QFETCH(QStringList, cjpegOptions);
        QFETCH(double, keep);
        QFETCH(QStringList, djpegOptions);
        QFETCH(bool, eightBit);
        QFETCH(bool, grayscale);
        QByteArray file = oracle::cjpeg(testPicture(203, 157, 7), 85, cjpegOptions);
        // A share of 1.0 leaves the file whole. The shorter shares must still leave the frame
        // header in place, because the width and height are checked after loading.
        file.truncate(qsizetype(file.size() * keep));

        TJPEGImage jpeg;
        jpeg.setPixelFormat(eightBit ? JpegPixelFormat::Bits8 : JpegPixelFormat::Bits24);
        jpeg.setGrayscale(grayscale);
        jpeg.loadFromBytes(toVector(file));
        QCOMPARE(jpeg.width(), 203);
        QCOMPARE(jpeg.height(), 157);
        const QImage decoded = jpeg.toImage();
        // The djpeg options double as a flag: the rows that have any are the ones reduced to 236
        // colours, and these must come out with a colour table instead of RGB888.
        const bool quantised = !djpegOptions.isEmpty();
        QCOMPARE(decoded.format(), quantised ? QImage::Format_Indexed8 : QImage::Format_RGB888);
        if (quantised)
            QVERIFY(decoded.colorCount() <= 236);
        // djpeg gets the same bytes, cut short or not, so for a truncated file the part without
        // data must also be filled as libjpeg fills it.
        QVERIFY_CHECK(sameImage(decoded, oracle::djpeg(file, djpegOptions)));
    }

    void progressiveSettingFollowsTheFile()
    {
        const QImage source = testPicture(32, 32);
        TJPEGImage jpeg;
        jpeg.loadFromBytes(toVector(oracle::cjpeg(source, 80, {"-progressive"})));
        QVERIFY(jpeg.progressiveEncoding());
        // The same object is loaded again on purpose: the setting left by the progressive file has
        // to be cleared by the baseline one.
        jpeg.loadFromBytes(toVector(oracle::cjpeg(source, 80)));
        QVERIFY(!jpeg.progressiveEncoding());
    }

    void orientedFileComesOutUpright_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bigEndian");
        const char* names[] = {"TopLeft", "TopRight", "BottomRight", "BottomLeft",
                               "LeftTop", "RightTop", "RightBottom", "LeftBottom"};
        // Orientations count from 1 and the array from 0, hence o - 1. Even numbers use big-endian
        // Exif data and odd ones little-endian, so each byte order is met four times.
        for (int o = 1; o <= 8; ++o)
            QTest::addRow("%d %s", o, names[o - 1]) << o << QString(names[o - 1]) << (o % 2 == 0);
    }
    void orientedFileComesOutUpright()
    {
        QFETCH(int, orientation);
        QFETCH(QString, name);
        QFETCH(bool, bigEndian);
        const QByteArray plain = oracle::cjpeg(testPicture(61, 37, 3), 90);
        // The first two bytes are the start marker, which must stay first. The Exif segment goes
        // right behind it, ahead of every other segment.
        const QByteArray oriented = plain.left(2) + exifSegment(orientation, bigEndian) + plain.mid(2);

        // ImageMagick turns djpeg's pixels by the same tag.
        const QByteArray ppm = oracle::toPnm(oracle::djpeg(plain));
        // A PPM file carries no orientation, so -orient sets it by name first and -auto-orient
        // then turns the pixels.
        const QImage expected = oracle::fromPnm(
            oracle::run("convert", {"ppm:-", "-orient", name, "-auto-orient", "ppm:-"}, ppm));

        TJPEGImage jpeg;
        jpeg.loadFromBytes(toVector(oriented));
        // Orientations 5 to 8 swap the sides, so the 61 x 37 picture must report 37 x 61, and must
        // do so before toImage is called.
        QCOMPARE(QSize(jpeg.width(), jpeg.height()), expected.size());
        QVERIFY_CHECK(sameImage(jpeg.toImage(), expected));
    }

    void errors_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("code");  // -1: any libjpeg code; -2: no picture, "Image JPEG incorrecte."
        const QByteArray good = oracle::cjpeg(testPicture(20, 20), 80);
        QTest::newRow("not a JPEG file") << QByteArray("hello, this is text\n") << int(JERR_NO_SOI);
        // Both end before any frame: libjpeg finds no image in them.
        QTest::newRow("cut inside the header") << good.left(120) << -2;
        QTest::newRow("only the start marker") << good.left(2) << -2;
    }
    void errors()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, code);
        TJPEGImage jpeg;
        // These files fail with a fixed message that holds no error number, so jpegErrorNumber
        // could not tell them from other failures and the text is compared instead.
        if (code == -2) {
            QVERIFY_CHECK(expectError<EJPEG>([&] { jpeg.loadFromBytes(toVector(file)); }, "Image JPEG incorrecte."));
            return;
        }
        const int number = jpegErrorNumber([&] { jpeg.loadFromBytes(toVector(file)); });
        // The helper's own negative results stop here, so a wrong exception type or an unexpected
        // message is not compared with a libjpeg code.
        QVERIFY2(number >= 0, "an EJPEG error with its number");
        if (code >= 0)
            QCOMPARE(number, code);
    }

    void emptyInput()
    {
        // Reading no bytes records nothing; libjpeg itself rejects an empty buffer.
        TJPEGImage jpeg;
        jpeg.loadFromBytes({});
        QCOMPARE(jpeg.width(), 0);
        QVERIFY(jpeg.toImage().isNull());
        // The header reader is called directly because loadFromBytes accepts an empty input and
        // would never show this error.
        QCOMPARE(jpegErrorNumber([] { readJpegHeader(nullptr, 0); }), int(JERR_INPUT_EMPTY));
    }

    void headerReadButDecodingFails()
    {
        // The second quantisation table renumbered: the header reads, the scan cannot.
        QByteArray file = oracle::cjpeg(testPicture(24, 24), 80);
        const qsizetype dqt = file.indexOf("\xFF\xDB");
        QVERIFY(dqt > 0);
        const qsizetype second = file.indexOf("\xFF\xDB", dqt + 2);
        // A table's number byte follows the marker and the length, two bytes each, hence + 4. When
        // both tables share one segment, the second number lies 65 bytes further on: one number
        // byte and 64 entries of the first table.
        const qsizetype tableId = second > 0 ? second + 4 : dqt + 4 + 65;
        QCOMPARE(int(file[tableId]), 1);
        // The colour components in the frame header still ask for table 1, which no segment
        // defines any more. That is noticed only when decoding starts.
        file[tableId] = 2;
        TJPEGImage jpeg;
        jpeg.loadFromBytes(toVector(file));
        QCOMPARE(jpeg.width(), 24);
        QCOMPARE(jpegErrorNumber([&] { jpeg.toImage(); }), int(JERR_NO_QUANT_TABLE));
    }

    void hugeRasterFailsWithMessage()
    {
        // A frame header claiming 60000 x 60000 pixels: the header reads, the raster is refused.
        QByteArray file = oracle::cjpeg(testPicture(8, 8), 80);
        const qsizetype sof = file.indexOf("\xFF\xC0");
        QVERIFY(sof > 0);
        // After the marker (2 bytes), the length (2) and the precision (1), the height is at
        // offset 5 and the width at 7, both high byte first. 60000 is written as EA 60.
        for (int i : {5, 7}) {
            file[sof + i] = char(60000 >> 8);
            file[sof + i + 1] = char(60000 & 0xFF);
        }
        TJPEGImage jpeg;
        jpeg.loadFromBytes(toVector(file));
        QCOMPARE(jpeg.width(), 60000);
        QVERIFY_CHECK(expectError<EOutOfMemory>([&] { jpeg.toImage(); },
                                                "Mémoire insuffisante pour une image de 60000 x 60000 pixels"));
    }

    // A progressive file may walk its blocks in at most 256 scans, and at
    // most 16 times over in all: its own progression is far below either.
    void repeatedScans_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("decodes");
        // 200 and 300 lie on either side of the 256-scan limit. The larger picture stays far below
        // that count in both rows, so its refusal at 40 scans has to come from the limit on the
        // total work.
        QTest::newRow("64 x 64 in 200 scans") << hostile::manyScanJpeg(64, 64, 200) << true;
        QTest::newRow("64 x 64 in 300 scans") << hostile::manyScanJpeg(64, 64, 300) << false;
        QTest::newRow("1024 x 768 in 10 scans") << hostile::manyScanJpeg(1024, 768, 10) << true;
        QTest::newRow("1024 x 768 in 40 scans") << hostile::manyScanJpeg(1024, 768, 40) << false;
    }
    void repeatedScans()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, decodes);
        TJPEGImage jpeg;
        jpeg.loadFromBytes(toVector(file));
        // Holds for the refused files too: loading accepts them and reports their kind, and the
        // limits apply only in toImage.
        QVERIFY(jpeg.progressiveEncoding());
        // A grey file comes out quantised to 236 levels.
        if (decodes)
            QVERIFY_CHECK(sameImage(jpeg.toImage(), oracle::djpeg(file, {"-colors", "236"})));
        else
            QVERIFY_CHECK(expectError<EJPEG>([&] { jpeg.toImage(); }, "Image JPEG incorrecte."));
    }

    // The coefficients of a progressive file are held whole: with the raster
    // they count against the memory limit.
    void progressiveCoefficientsCountAgainstTheLimit()
    {
        TJPEGImage jpeg;
        // The picture has 256 million pixels. libjpeg keeps a coefficient in two bytes, so one
        // full-size component alone takes 512 million bytes before the raster is added.
        jpeg.loadFromBytes(toVector(hostile::progressiveJpegBomb(16000, 16000)));
        QCOMPARE(jpeg.width(), 16000);
        QVERIFY_CHECK(expectError<EOutOfMemory>([&] { jpeg.toImage(); },
                                                "Mémoire insuffisante pour une image de 16000 x 16000 pixels"));
        // The same file at a size whose coefficients fit decodes.
        const QByteArray small = hostile::progressiveJpegBomb(64, 48);
        // Loads into the object whose decoding has just failed, so the failure must leave nothing
        // behind that spoils the next file.
        jpeg.loadFromBytes(toVector(small));
        QVERIFY_CHECK(sameImage(jpeg.toImage(), oracle::djpeg(small)));
    }

    // The file format holds sides of at most 65500 pixels.
    void sidesOverTheFormatsLimitAreRefusedWhenSaved_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("message");
        QTest::newRow("65501 wide") << QSize(65501, 2) << "Image trop grande pour le format JPEG (65501 x 2 pixels)";
        QTest::newRow("70000 tall") << QSize(3, 70000) << "Image trop grande pour le format JPEG (3 x 70000 pixels)";
        // The largest side still accepted. The null message marks the row as one that must encode,
        // and the test then checks only that bytes come out.
        QTest::newRow("65500 wide") << QSize(65500, 2) << QString();
    }
    void sidesOverTheFormatsLimitAreRefusedWhenSaved()
    {
        QFETCH(QSize, size);
        QFETCH(QString, message);
        QImage raster(size, QImage::Format_RGB888);
        raster.fill(Qt::darkGreen);
        TJPEGImage jpeg;
        jpeg.assignRaster(raster);
        if (message.isEmpty()) {
            QVERIFY(!jpeg.codedBytes().empty());
            return;
        }
        // assignRaster takes the oversized raster without complaint; the sides are checked when
        // the coded bytes are asked for.
        QVERIFY_CHECK(expectError<EJPEG>([&] { jpeg.codedBytes(); }, message.toStdString()));
        // A refused encoding must leave the holder empty, or a later call could take partial bytes
        // for a finished file.
        QVERIFY(jpeg.data()->bytes.empty());
    }

    void assignmentSharesCodedDataAndCarriesQuality()
    {
        const QImage source = testPicture(45, 33);
        TJPEGImage low, high;
        low.assignRaster(source);
        low.setCompressionQuality(5);
        high.assignRaster(source);
        high.setCompressionQuality(95);
        // Assigning a raster and setting the quality encode nothing. The bytes stay empty until
        // codedBytes is called, which is why the quality can still be set after the raster.
        QVERIFY(low.data()->bytes.empty());
        QVERIFY(low.data() != high.data());

        // Copies share the holder, take the raster (pixels shared), quality and grayscale.
        std::unique_ptr<Graphic> lowCopy = low.clone(), highCopy = high.clone();
        auto& lowJpeg = static_cast<TJPEGImage&>(*lowCopy);
        auto& highJpeg = static_cast<TJPEGImage&>(*highCopy);
        QCOMPARE(lowJpeg.data(), low.data());
        QCOMPARE(lowJpeg.compressionQuality(), 5);
        // Equal addresses show that both images use one pixel buffer. constBits is needed for
        // this, since bits() would detach a shared image and give it a buffer of its own.
        QCOMPARE(lowJpeg.toImage().constBits(), low.toImage().constBits());
        // The qualities are 5 and 95, yet the pixels are equal: toImage returns the raster that
        // was assigned, not one that has been through lossy coding.
        QVERIFY_CHECK(sameImage(lowJpeg.toImage(), highJpeg.toImage()));
        QVERIFY(lowJpeg.data()->bytes.empty());

        // Written later, each copy is encoded at its own quality, once, into the shared holder.
        QCOMPARE(toBytes(lowJpeg.codedBytes()), oracle::cjpeg(source, 5));
        QCOMPARE(toBytes(highJpeg.codedBytes()), oracle::cjpeg(source, 95));
        // low was never asked to encode, but it sees the bytes its copy produced, because both
        // point to the same holder.
        QCOMPARE(low.data()->bytes.size(), lowJpeg.codedBytes().size());
        QCOMPARE(low.data()->width, 45);
    }

    void settingsAndSize()
    {
        TJPEGImage jpeg;
        QCOMPARE(jpeg.compressionQuality(), 90);
        QVERIFY(!jpeg.grayscale());
        QVERIFY(!jpeg.progressiveEncoding());
        QVERIFY(jpeg.smoothing());
        QVERIFY(jpeg.performance() == JpegPerformance::BestQuality);
        QVERIFY(jpeg.scale() == JpegScale::FullSize);
        QVERIFY(jpeg.data()->bytes.empty());
        QVERIFY_CHECK(expectError<EInvalidOperation>([&] { jpeg.setWidth(10); },
                                                     "Impossible de modifier la taille d'une image JPEG"));

        // A changed grayscale setting drops the raster; an equal one keeps it.
        jpeg.assignRaster(testPicture(10, 10));
        // The return value tells whether the setting changed: false for the equal value, which
        // keeps the raster, and true for the new one, which drops it.
        QVERIFY(!jpeg.setGrayscale(false));
        QVERIFY(jpeg.hasRaster());
        QVERIFY(jpeg.setGrayscale(true));
        QVERIFY(!jpeg.hasRaster());

        // Scaled decoding reports the scaled size before decoding.
        TJPEGImage scaled;
        scaled.setScale(JpegScale::Quarter);
        scaled.loadFromBytes(toVector(oracle::cjpeg(testPicture(99, 50), 80)));
        // Scaled sides are rounded up: 99 / 4 = 24.75 gives 25 and 50 / 4 = 12.5 gives 13. The
        // size reported before decoding must use the same rounding as the decoded image.
        QCOMPARE(QSize(scaled.width(), scaled.height()), QSize(25, 13));
        QCOMPARE(scaled.toImage().size(), QSize(25, 13));
    }

    void emptyRasterWritesNothing()
    {
        TJPEGImage jpeg;
        jpeg.assignRaster(QImage());
        QVERIFY(jpeg.codedBytes().empty());
        const QString path = dir_.filePath("empty.jpg");
        jpeg.saveToFile(path.toStdString());
        // Saving without a picture is no error and still creates the file, with a length of zero.
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(QFileInfo(path).size(), 0);
    }
};

QTEST_MAIN(JpegCodecTest)
#include "JpegCodecTest.moc"
