// Files of other writers that the readers got wrong: 16-bit grey Truevision
// files, CMYK JPEGs without Adobe's marker, orientation tags of other types,
// bitmaps with a 56-byte header and icons of several sizes, bitmaps of bit
// fields and OS/2 bitmaps with short palettes, 16-bit PNG files with a
// transparent colour, planar 16-bit TIFF files, orientation recorded in TIFF
// and PNG files, GIF frames shown at one instant.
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

#include <cstring>

namespace {

// Grey levels across, alpha down: every pair of grey and alpha differs.
QImage greyWithAlpha(int width, int height)
{
    // Both sides have to be at least 2, because the ramps divide by the width and the height less
    // one.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each row starts 7 levels higher and wraps past 255. With a width of 23, the last
            // pixel of row 1 is 255 + 7 = 262, which becomes 6.
            const int grey = (x * 255 / (width - 1) + y * 7) % 256;
            // The first row is opaque and the last one clear. At a height of 9, row 4 has 255 -
            // 1020 / 8 = 128. The grey levels remain under the clear pixels, so a reader that
            // drops them there can be told apart.
            image.setPixel(x, y, qRgba(grey, grey, grey, 255 - y * 255 / (height - 1)));
        }
    return image;
}

// The JPEG file without its Adobe (APP14) segments.
QByteArray withoutAdobeMarker(const QByteArray& jpeg)
{
    // The first two bytes are the start-of-image marker, which has no length field, so they are
    // copied before the walk over the segments begins.
    QByteArray out = jpeg.left(2);
    int at = 2;
    // Four bytes are needed for a marker and its length. The casts to uchar matter where char is
    // signed, since 0xFF would otherwise compare as -1.
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF) {
        const int marker = uchar(jpeg[at + 1]);
        if (marker == 0xDA)
            break;  // the scan: the rest is kept as it is
        // The length is stored high byte first and counts its own two bytes but not the marker's
        // two. A stored length of 14 therefore means 16 bytes to copy or to skip.
        const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
        if (marker != 0xEE)
            out += jpeg.mid(at, length + 2);
        at += length + 2;
    }
    // This also copies everything after a break or a byte that is not a marker. Coded scan data
    // has no segment lengths to walk by, so it has to be taken as one piece.
    return out + jpeg.mid(at);
}

// One opaque colour, which an icon holds at 1 bit a pixel.
QImage solid(int width, int height, QColor colour)
{
    // RGB32 has no alpha channel. The icon test relies on that when it picks the images to be
    // stored with a palette.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Python writes a bitmap of bit-field pixels (argv: file, expected RGBA
// samples, bits a pixel, header size, compression, then the red, green,
// blue and alpha masks) and the samples it stands for, each field widened to
// 8 bits by repeating its bit pattern from the top.
const char* const kBitFieldWriter = R"(
import struct, sys
out, expected, bpp, header, compression = sys.argv[1], sys.argv[2], *map(int, sys.argv[3:6])
masks = [int(m, 16) for m in sys.argv[6:10]]
width, height = 7, 5
def widen(value, mask):
    if mask == 0:
        return None
    shift = (mask & -mask).bit_length() - 1
    bits = bin(mask >> shift).count('1')
    pattern = format((value & mask) >> shift, '0%db' % bits)
    return int((pattern * 8)[:8], 2)
pixels = [(1 << bpp) - 1, 0] + [(i * 2654435761 + 12345) % (1 << bpp) for i in range(width * height - 2)]
stride = (width * bpp + 31) // 32 * 4
rows = []
for y in range(height):
    row = b''.join(struct.pack('<H' if bpp == 16 else '<I', p) for p in pixels[y * width:(y + 1) * width])
    rows.append(row + b'\0' * (stride - len(row)))
top_down = header == 40 and compression == 3
data = b''.join(rows if top_down else reversed(rows))
info = struct.pack('<IiiHHIIiiII', header, width, -height if top_down else height, 1, bpp, compression,
                   len(data), 2835, 2835, 0, 0)
if header == 40 and compression == 3:
    info += struct.pack('<III', *masks[:3])
elif header > 40:
    info += struct.pack('<IIII', *masks) + b'\0' * (header - 56)
offset = 14 + len(info)
open(out, 'wb').write(b'BM' + struct.pack('<IHHI', offset + len(data), 0, 0, offset) + info + data)
samples = bytearray()
for p in pixels:
    if compression == 0:
        r, g, b, a = widen(p, 0x7C00), widen(p, 0x3E0), widen(p, 0x1F), None
    else:
        r, g, b, a = (widen(p, m) for m in masks)
    samples += bytes([r or 0, g or 0, b or 0, 255 if a is None else a])
open(expected, 'wb').write(samples)
)";

// Python writes an OS/2 bitmap (12-byte header) whose palette holds fewer
// entries than its depth allows (argv: file, bits a pixel, entries).
const char* const kOs2BitmapWriter = R"(
import struct, sys
out, bpp, entries = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
width, height = 11, 6
palette = b''.join(bytes([40 * i % 256, 255 - 50 * i % 256, 90 + 30 * i % 256]) for i in range(entries))
stride = (width * bpp + 31) // 32 * 4
rows = b''
for y in range(height):
    bits = ''.join(format((x + 2 * y) % entries, '0%db' % bpp) for x in range(width))
    bits += '0' * (stride * 8 - len(bits))
    rows += int(bits, 2).to_bytes(stride, 'big')
offset = 14 + 12 + len(palette)
info = struct.pack('<IHHHH', 12, width, height, 1, bpp)
open(out, 'wb').write(b'BM' + struct.pack('<IHHI', offset + len(rows), 0, 0, offset) + info + palette + rows)
)";

// Python writes a 16-bit grey or RGB PNG with a tRNS chunk (argv: file,
// colour type): a gradient in which some pixels have the transparent colour.
const char* const kTransparentColourPngWriter = R"(
import struct, sys, zlib
out, colour_type = sys.argv[1], int(sys.argv[2])
width, height = 13, 9
key = (0x1234, 0xABCD, 0x0F0F) if colour_type == 2 else (0x8421,)
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
raw = b''
for y in range(height):
    raw += b'\0'
    for x in range(width):
        if (x + y) % 4 == 0:
            sample = key
        elif colour_type == 2:
            sample = (x * 5000 + 300, y * 7000 + 77, 65535 - x * 3000 - y * 2000)
        else:
            sample = (x * 4000 + y * 900 + 11,)
        raw += struct.pack('>%dH' % len(sample), *sample)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 16, colour_type, 0, 0, 0))
png += chunk(b'tRNS', struct.pack('>%dH' % len(key), *key))
png += chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')
open(out, 'wb').write(png)
)";

// Python puts an eXIf chunk recording an orientation into a PNG, before its
// image data (argv: file in, file out, orientation).
const char* const kPngExifWriter = R"(
import struct, sys, zlib
source, out, orientation = sys.argv[1], sys.argv[2], int(sys.argv[3])
png = open(source, 'rb').read()
exif = b'MM\0\x2a' + struct.pack('>IH', 8, 1) + struct.pack('>HHIHH', 0x0112, 3, 1, orientation, 0) + b'\0' * 4
chunk = struct.pack('>I', len(exif)) + b'eXIf' + exif + struct.pack('>I', zlib.crc32(b'eXIf' + exif))
at = png.index(b'IDAT') - 4
open(out, 'wb').write(png[:at] + chunk + png[at:])
)";

// Runs one of the Python writers above with its arguments.
Check pythonWrote(const char* script, const QStringList& arguments)
{
    // With -c the script's own arguments start at sys.argv[1]. Script and arguments are separate
    // entries of the command, so the quotes and line breaks in the script need no escaping here.
    std::vector<std::string> command{"/usr/bin/python3", "-c", script};
    for (const QString& argument : arguments)
        command.push_back(argument.toStdString());
    const ToolRun run = runTool(command);
    // The error output goes into the failure message, so a Python traceback can be read in the
    // test's report.
    return run.exitCode == 0 ? Check::pass() : Check::fail("python3: " + run.err);
}

// RGBA samples, four bytes a pixel, as an image.
QImage fromRgbaSamples(const QByteArray& samples, int width, int height)
{
    // RGBA8888 keeps the bytes in the order red, green, blue, alpha on every machine, which is the
    // order the writer stores them in. The samples must hold at least width * height * 4 bytes,
    // 140 for 7 x 5; the length is not checked here.
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), samples.constData() + y * width * 4, std::size_t(width) * 4);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Levels of 16 bits that 8 would not keep, with a soft alpha.
QImage deepPictureWithAlpha(int width, int height)
{
    // The factors suit small pictures only. Red would pass 65535 at column 48, where 48 * 1365 +
    // 200 = 65720. For the 37 x 21 picture used below, red ends at 49340 and alpha falls to 65535
    // - 56 * 900 = 15135, so nothing wraps and no pixel is quite clear.
    QImage image(width, height, QImage::Format_RGBA64);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor::fromRgba64(quint16(x * 1365 + 200), quint16(y * 2047 + 130),
                                                         quint16(40000 - x * 500 - y * 300),
                                                         quint16(65535 - (x + y) * 900)));
    return image;
}

} // namespace

// Each test makes a file in one particular layout, with an outside program or a writer above, and
// reads it through read(). The expected pixels come from the made picture, from samples written
// beside the file, or from another decoder. Rows reuse names in the one temporary directory, so
// every test writes its files before reading them.
class OtherProgramsFilesTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // Only a name is made here; the file need not exist yet.
    QString path(const QString& name) const { return dir_.filePath(name); }


    // The reader is reached through the same entry as any picture file, by its path, and the
    // caller owns the graphic it returns.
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
        // Only %1 is filled by arg(), which replaces numbered places and leaves %IN and %OUT for
        // converted(). Python wants its truth values with a capital letter.
        QVERIFY_CHECK(converted(QString("/usr/bin/python3 -c \"import sys; from PIL import Image; "
                             "Image.open(sys.argv[1]).convert('LA').save(sys.argv[2], rle=%1)\" %IN %OUT")
                         .arg(runLength ? "True" : "False"),
                     png, tga));
        // These bytes show that the tool made the kind of file the test is about. Byte 2 is the
        // image type, 3 for plain grey and 11 for run-length grey, and byte 16 is the pixel depth,
        // 8 bits of grey and 8 of alpha.
        const QByteArray bytes = readFile(tga);
        QCOMPARE(int(uchar(bytes[2])), runLength ? 11 : 3);
        QCOMPARE(int(uchar(bytes[16])), 16);

        Picture picture;
        picture.setGraphic(read(tga));
        // Neither form of the file loses anything, so the grey and alpha levels have to come back
        // unchanged.
        QVERIFY_CHECK(withinTolerance(picture.graphic()->toImage(), pixels, 0));
        // On white, as every transparent picture.
        QImage onWhite(pixels.size(), QImage::Format_RGB888);
        onWhite.fill(Qt::white);
        // The painter is a temporary that ends with the statement, so the drawing is finished
        // before the image is compared.
        QPainter(&onWhite).drawImage(0, 0, pixels);
        // The two ways of blending with white may round a partial alpha differently, hence one
        // level.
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
        // The picture goes through ImageMagick to get four components. What is lost on the way
        // does not matter, since the expected pixels are decoded from the same JPEG.
        QVERIFY_CHECK(converted("convert %IN -colorspace CMYK -quality 95 jpg:%OUT", ppm, made));
        const QByteArray jpeg = adobeMarker ? readFile(made) : withoutAdobeMarker(readFile(made));
        // This holds the input to its row in both directions: the encoder did write the marker,
        // and withoutAdobeMarker() did take it out. Without it both rows could end up testing the
        // same file.
        QCOMPARE(jpeg.contains("Adobe"), adobeMarker);
        writeFile(file, jpeg);
        // djpeg reads four components as Adobe's inverted CMYK either way, as the common decoders do.
        QVERIFY_CHECK(withinTolerance(read(file)->toImage(), oracle::djpeg(jpeg), 0));
    }

    void orientationOfEveryFieldType_data()
    {
        // The numbers are TIFF field types: 3 and 4 are the unsigned 16 and 32 bit integers, 8 and
        // 9 the signed ones. The same value lies at other bytes of the field depending on size and
        // byte order, so the rows vary both.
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
        // The segment goes in directly after the two bytes of the start marker. The coded picture
        // behind it stays as it was.
        const QByteArray oriented = plain.left(2) + fixtures::exifSegment(6, bigEndian, type) + plain.mid(2);
        const QString file = path("oriented.jpg");
        writeFile(file, oriented);
        // The JPEG without the tag is decoded first and turned afterwards, so the pixels are the
        // decoder's own, only moved. That allows a tolerance of 0 below.
        const QImage expected = oracle::fromPnm(oracle::run(
            "convert", {"ppm:-", "-orient", "RightTop", "-auto-orient", "ppm:-"}, oracle::toPnm(oracle::djpeg(plain))));
        const auto graphic = read(file);
        // The sides of 31 x 19 have to be exchanged in the graphic's own width and height too, not
        // just in the image it gives.
        QCOMPARE(QSize(graphic->width(), graphic->height()), QSize(19, 31));
        QVERIFY_CHECK(withinTolerance(graphic->toImage(), expected, 0));
    }

    void bitmapWithFiftySixByteHeader_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("bmp") << "v3.bmp";
        // The bytes are the same as in the row above; the name differs in its extension and in its
        // capitals.
        QTest::newRow("dib") << "v3.DIB";
    }
    void bitmapWithFiftySixByteHeader()
    {
        QFETCH(QString, name);
        const QImage pixels = greyWithAlpha(13, 7).convertToFormat(QImage::Format_ARGB32);
        // The top row gets three different channels, because red and blue read in the wrong order
        // cannot be seen in grey. Its last pixel, at x = 12, is 200, 120, 75.
        QImage coloured = pixels;
        for (int x = 0; x < coloured.width(); ++x)
            coloured.setPixel(x, 0, qRgba(200, 10 * x, 255 - 15 * x, 255));
        const QByteArray bytes = fixtures::bitmapV3File(coloured);
        QBuffer buffer;
        buffer.setData(bytes);
        // Qt's own bitmap reader gives no image for these bytes. A correct picture below therefore
        // cannot come from simply handing the file to it.
        QVERIFY2(QImageReader(&buffer, "bmp").read().isNull(), "Qt refuses the file");
        writeFile(path(name), bytes);
        const auto graphic = read(path(name));
        QVERIFY(graphic->kind() == GraphicKind::Bitmap);
        QVERIFY_CHECK(withinTolerance(graphic->toImage(), coloured, 0));
    }

    void bitFieldBitmaps_data()
    {
        // The columns are the numbers the Python writer takes, in its order. The last one tells
        // whether Python's imaging library serves as a second opinion for the row.
        QTest::addColumn<int>("bitsPerPixel");
        QTest::addColumn<int>("header");
        QTest::addColumn<int>("compression");
        QTest::addColumn<QStringList>("masks");  // red, green, blue, alpha
        QTest::addColumn<bool>("pillowReadsIt");
        // With compression 0 the file holds no masks, and 16 bits mean five for each colour. The
        // writer uses 7C00, 3E0 and 1F for the samples in that case and ignores the zeros given
        // here.
        QTest::newRow("5-5-5 without masks") << 16 << 40 << 0 << QStringList{"0", "0", "0", "0"} << true;
        QTest::newRow("5-5-5") << 16 << 108 << 3 << QStringList{"7C00", "3E0", "1F", "0"} << true;
        // In this layout three masks follow the header, so the pixels start 12 bytes later, at 14
        // + 40 + 12 = 66. The height is written as -5, which marks the rows as running from the
        // top.
        QTest::newRow("5-6-5, masks after a 40-byte header, top down")
            << 16 << 40 << 3 << QStringList{"F800", "7E0", "1F", "0"} << true;
        // The same fields with a longer header, which holds the masks within itself. The rows run
        // from the bottom here.
        QTest::newRow("5-6-5") << 16 << 124 << 3 << QStringList{"F800", "7E0", "1F", "0"} << true;
        // Fields wider than 8 bits keep their top 8: the pattern is repeated and then cut after
        // eight digits.
        QTest::newRow("11-11-10") << 32 << 108 << 3 << QStringList{"FFE00000", "1FFC00", "3FF", "0"} << false;
        // An alpha of two bits has four levels. Repeating the bits gives 01010101 for 1, so the
        // levels are 0, 85, 170 and 255.
        QTest::newRow("10-10-10-2") << 32 << 108 << 3 << QStringList{"3FF00000", "FFC00", "3FF", "C0000000"} << false;
        QTest::newRow("4-4-4-4") << 16 << 108 << 3 << QStringList{"F00", "F0", "F", "F000"} << false;
        QTest::newRow("1-5-5-5") << 16 << 108 << 3 << QStringList{"7C00", "3E0", "1F", "8000"} << false;
        QTest::newRow("8-8-8-8") << 32 << 108 << 3 << QStringList{"FF0000", "FF00", "FF", "FF000000"} << true;
        // Very narrow fields show whether the whole pattern is repeated. The three-bit value 5 is
        // 101, which becomes 10110110 or 182, and a single bit gives 0 or 255.
        QTest::newRow("2-3-1") << 16 << 108 << 3 << QStringList{"30", "E", "1", "0"} << false;
        QTest::newRow("7-1-8-7") << 32 << 108 << 3 << QStringList{"FE00", "100", "FF", "7F0000"} << false;
        // Here the alpha lies in the lowest bits and not above the colours, so its place has to be
        // taken from the mask.
        QTest::newRow("1-9-2-4") << 16 << 108 << 3 << QStringList{"8000", "7FC0", "30", "F"} << false;
        // A colour whose mask is 0 counts as 0, while a missing alpha counts as 255. These pixels
        // are opaque and have no blue.
        QTest::newRow("16-bit fields") << 32 << 108 << 3 << QStringList{"FFFF0000", "FFFF", "0", "0"} << false;
    }
    void bitFieldBitmaps()
    {
        QFETCH(int, bitsPerPixel);
        QFETCH(int, header);
        QFETCH(int, compression);
        QFETCH(QStringList, masks);
        QFETCH(bool, pillowReadsIt);
        const QString bmp = path("fields.bmp"), samples = path("fields.rgba"), decoded = path("fields-pillow.png");
        // The order has to match sys.argv in the script: both files, depth, header size and
        // compression, then the four masks. The first pixel has every bit set and the second has
        // none, so both ends of each field are covered.
        QVERIFY_CHECK(pythonWrote(kBitFieldWriter, QStringList{bmp, samples, QString::number(bitsPerPixel),
                                                               QString::number(header), QString::number(compression)}
                                                       + masks));
        const auto graphic = read(bmp);
        QVERIFY(graphic->kind() == GraphicKind::Bitmap);
        // The size 7 x 5 is fixed in the script and has to be changed in both places. The samples
        // are exact, so no level of difference is allowed.
        QVERIFY_CHECK(withinTolerance(graphic->toImage(), fromRgbaSamples(readFile(samples), 7, 5), 0));
        // The script's samples rest on its own idea of widening. For layouts the imaging library
        // also reads, a second decoder has to agree to within one level.
        if (pillowReadsIt) {
            QVERIFY_CHECK(converted("/usr/bin/python3 -c \"import sys; from PIL import Image; "
                                    "Image.open(sys.argv[1]).convert('RGBA').save(sys.argv[2])\" %IN %OUT",
                                    bmp, decoded));
            QVERIFY_CHECK(withinTolerance(graphic->toImage(), QImage(decoded), 1));
        }
    }

    void os2BitmapWithShortPalette_data()
    {
        QTest::addColumn<int>("bitsPerPixel");
        QTest::addColumn<int>("entries");
        // The 12-byte header has no field for the number of colours. The palette's length follows
        // from where the pixels start: 14 + 12 + 5 * 3 = 41 here, while 256 entries would need 768
        // bytes. Taking the full count would read pixels as colours.
        QTest::newRow("8 bits, 5 entries") << 8 << 5;
        QTest::newRow("4 bits, 3 entries") << 4 << 3;
        // With one entry every index is 0, since the writer takes each index modulo the number of
        // entries.
        QTest::newRow("1 bit, 1 entry") << 1 << 1;
    }
    void os2BitmapWithShortPalette()
    {
        QFETCH(int, bitsPerPixel);
        QFETCH(int, entries);
        const QString bmp = path("os2.bmp"), decoded = path("os2-pillow.png");
        QVERIFY_CHECK(pythonWrote(kOs2BitmapWriter, {bmp, QString::number(bitsPerPixel), QString::number(entries)}));
        // The other decoder reads the same file, so its picture shows which colours the short
        // palette really gives.
        QVERIFY_CHECK(converted("/usr/bin/python3 -c \"import sys; from PIL import Image; "
                                "Image.open(sys.argv[1]).convert('RGB').save(sys.argv[2])\" %IN %OUT",
                                bmp, decoded));
        QVERIFY_CHECK(withinTolerance(read(bmp)->toImage(), QImage(decoded), 0));
    }

    void sixteenBitPngWithTransparentColour_data()
    {
        QTest::addColumn<int>("colourType");
        // These are PNG colour types, 2 for RGB and 0 for grey. The script picks the matching
        // transparent colour, of three samples or of one.
        QTest::newRow("RGB") << 2;
        QTest::newRow("grey") << 0;
    }
    void sixteenBitPngWithTransparentColour()
    {
        QFETCH(int, colourType);
        const QString png = path("key.png"), decoded = path("key-magick.png");
        QVERIFY_CHECK(pythonWrote(kTransparentColourPngWriter, {png, QString::number(colourType)}));
        QVERIFY_CHECK(converted("convert %IN -depth 8 png32:%OUT", png, decoded));
        const QImage image = read(png)->toImage();
        // The script puts the transparent colour wherever x + y is a multiple of 4. So (0, 0) has
        // to be clear and (1, 0) opaque, whatever the other decoder says.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(1, 0)), 255);
        // The 2 levels are for bringing 16-bit samples down to 8 in two programs.
        QVERIFY_CHECK(withinTolerance(image, QImage(decoded), 2));
    }

    void planarSixteenBitTiff_data()
    {
        QTest::addColumn<QString>("layout");  // tiffcp's options, from planar strips
        QTest::addColumn<QString>("alpha");   // "unassociated", or "" for none
        // The 21 rows make strips of 5, 5, 5, 5 and 1, so the last strip of each plane is shorter
        // than the others.
        QTest::newRow("strips, straight alpha") << "-s -r 5" << "unassociated";
        // At 37 x 21 each plane takes 3 x 2 tiles. The right and lower tiles reach past the
        // picture, and their filling must not show up in it.
        QTest::newRow("tiles, straight alpha") << "-t -w 16 -l 16" << "unassociated";
        QTest::newRow("deflated strips, no alpha") << "-c zip -r 3" << "";
    }
    void planarSixteenBitTiff()
    {
        QFETCH(QString, layout);
        QFETCH(QString, alpha);
        QImage pixels = deepPictureWithAlpha(37, 21);
        // RGBX64 keeps 16 bits a sample but has no alpha, so the PNG and the TIFF made from it
        // have three channels.
        if (alpha.isEmpty())
            pixels = pixels.convertToFormat(QImage::Format_RGBX64);
        const QString source = path("deep.png"), interleaved = path("strips.tif"), planar = path("planar.tif");
        const QString decoded = path("planar-magick.png");
        QVERIFY(pixels.save(source));
        // The option -interlace plane already stores one plane after another, whatever the
        // variable's name suggests. Without compression the next tool can lay the samples out anew
        // without loss.
        QVERIFY_CHECK(converted("convert %IN -depth 16 -compress none -interlace plane "
                                    + (alpha.isEmpty() ? QString("-alpha off") : "-define tiff:alpha=" + alpha)
                                    + " tiff:%OUT",
                                source, interleaved));
        // Without a -p option tiffcp keeps the planes apart as it found them. It changes only the
        // strips, tiles or compression named in the row.
        QVERIFY_CHECK(converted("tiffcp " + layout + " %IN %OUT", interleaved, planar));
        QVERIFY_CHECK(converted("convert %IN -depth 8 png32:%OUT", planar, decoded));
        QVERIFY_CHECK(withinTolerance(read(planar)->toImage(), QImage(decoded), 2));
    }

    void orientationOfTiffAndPng_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("name");
        // The loop converts each literal to a QString, and the row name takes the suffix and the
        // number, as in "tif 3". Orientations 5, 6 and 8 exchange the sides of the 29 x 17
        // picture.
        for (const QString suffix : {"tif", "png"}) {
            QTest::addRow("%s 3", qPrintable(suffix)) << suffix << 3 << "BottomRight";
            QTest::addRow("%s 5", qPrintable(suffix)) << suffix << 5 << "LeftTop";
            QTest::addRow("%s 6", qPrintable(suffix)) << suffix << 6 << "RightTop";
            QTest::addRow("%s 8", qPrintable(suffix)) << suffix << 8 << "LeftBottom";
        }
    }
    void orientationOfTiffAndPng()
    {
        QFETCH(QString, suffix);
        QFETCH(int, orientation);
        QFETCH(QString, name);
        const QString plain = path("plain.png"), turned = path("turned." + suffix);
        QVERIFY(testPicture(29, 17, 4).save(plain));
        // Tag 274 is the TIFF orientation. The tag is set on the finished file by a second
        // command, so the stored pixels stay unturned. A PNG gets an eXIf chunk instead, placed
        // before its image data.
        if (suffix == "tif")
            QVERIFY_CHECK(converted(QString("convert %IN tiff:%OUT && tiffset -s 274 %1 %OUT").arg(orientation),
                                    plain, turned));
        else
            QVERIFY_CHECK(pythonWrote(kPngExifWriter, {plain, turned, QString::number(orientation)}));
        // The orientation is given to ImageMagick by name on the unmarked picture. The expected
        // result thus does not depend on any program finding the tag in the file.
        const QImage expected = oracle::fromPnm(
            oracle::run("convert", {plain, "-orient", name, "-auto-orient", "ppm:-"}));
        QVERIFY_CHECK(withinTolerance(read(turned)->toImage(), expected, 0));
    }

    void gifFramesOfOneInstant_data()
    {
        QTest::addColumn<QString>("options");  // gifsicle's, for every frame
        QTest::addColumn<bool>("composed");
        // A delay of 0 between frames that stay in place means that all of them are seen together,
        // as one picture.
        QTest::newRow("shown at one instant") << "-d 0 -D none" << true;
        QTest::newRow("one instant, interlaced") << "-d 0 -D asis --interlace" << true;
        // The delay counts hundredths of a second, so each frame stands for a fifth of a second.
        // The first one alone is the picture then.
        QTest::newRow("an animation") << "-d 20 -D none" << false;
        // There is no delay here, but each frame is cleared before the next is drawn, so they do
        // not add up to one picture.
        QTest::newRow("frames disposed") << "-d 0 -D background" << false;
    }
    void gifFramesOfOneInstant()
    {
        QFETCH(QString, options);
        QFETCH(bool, composed);
        // Four 16 x 16 tiles of 256 colours each: 1024 colours in all.
        const QImage pixels = testPicture(32, 32, 9);
        QString command = "gifsicle --logical-screen 32x32 " + options;
        for (int tile = 0; tile < 4; ++tile) {
            // The tiles are counted in reading order: tile 1 is at (16, 0), tile 2 at (0, 16) and
            // tile 3 at (16, 16).
            const QPoint at(16 * (tile % 2), 16 * (tile / 2));
            const QString png = path(QString("tile-%1.png").arg(tile)), gif = path(QString("tile-%1.gif").arg(tile));
            QVERIFY(pixels.copy(QRect(at, QSize(16, 16))).save(png));
            // A tile of 16 x 16 has 256 pixels, so a palette of 256 colours has room for each of
            // them.
            QVERIFY_CHECK(converted("convert %IN -colors 256 gif:%OUT", png, gif));
            command += QString(" -p %1,%2 '%3'").arg(at.x()).arg(at.y()).arg(gif);
        }
        const QString gif = path("tiles.gif"), decoded = path("tiles-magick.png");
        // The input is left empty because the tiles are already named within the command.
        QVERIFY_CHECK(converted(command + " -o %OUT", {}, gif));
        // After -coalesce each frame shows everything drawn so far, and deleting from 0 to the
        // last but one leaves the complete picture. Otherwise the first frame is taken; the quotes
        // keep the shell from treating [0] as a pattern.
        QVERIFY_CHECK(converted(composed ? "convert %IN -coalesce -delete 0--2 png32:%OUT"
                                         : "convert '%IN[0]' png32:%OUT",
                                gif, decoded));
        const QImage image = read(gif)->toImage();
        QCOMPARE(image.size(), QSize(32, 32));
        const QImage expected(decoded);
        // For the rows not composed, only the first tile's square is compared. What two programs
        // put into the empty rest of the screen may differ.
        if (composed)
            QVERIFY_CHECK(withinTolerance(image, expected, 0));
        else
            QVERIFY_CHECK(withinTolerance(image.copy(0, 0, 16, 16), expected.copy(0, 0, 16, 16), 0));
        // The last tile is there only when the frames are composed.
        const QString lastTile = path("tile-3-magick.png");
        QVERIFY_CHECK(converted("convert %IN png32:%OUT", path("tile-3.gif"), lastTile));
        // The comparison has to succeed in the composed rows and to fail in the others. This
        // catches a reader that joins the frames of an animation.
        QCOMPARE(withinTolerance(image.copy(16, 16, 16, 16), QImage(lastTile), 0).passed, composed);
    }

    void iconAtItsLargestDeepestImage_data()
    {
        QTest::addColumn<QList<QImage>>("images");
        // The index of the image that has to be chosen. The rows change its place in the list, so
        // always taking the first or the last would fail in one of them.
        QTest::addColumn<int>("best");
        const QImage large = greyWithAlpha(48, 48);
        QImage deep = greyWithAlpha(32, 32);
        QTest::newRow("largest last") << QList<QImage>{solid(16, 16, Qt::red), solid(32, 32, Qt::blue), large} << 2;
        QTest::newRow("largest first") << QList<QImage>{large, solid(16, 16, Qt::red)} << 0;
        // Size alone does not decide here. The second image wins because it is stored with more
        // bits a pixel.
        QTest::newRow("same size, deeper second") << QList<QImage>{solid(32, 32, Qt::green), deep} << 1;
    }
    void iconAtItsLargestDeepestImage()
    {
        QFETCH(QList<QImage>, images);
        QFETCH(int, best);
        // ImageMagick writes palette images at 1 bit a pixel here, the others at 32 with their alpha.
        QString command = "convert";
        // The parentheses are escaped for the shell and keep -type Palette to the one image inside
        // them. Without them the setting could reach the images with alpha as well.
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
        // The size already gives away a wrong choice where the images differ in size. In the row
        // with two images of 32 x 32 it takes the alpha and the colours below.
        QCOMPARE(image.size(), expected.size());
        // Alpha has to be equal in every pixel, so the mask is compared without any tolerance.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(qAlpha(image.pixel(x, y)), qAlpha(expected.pixel(x, y)));
        // Clear pixels may keep any colour without it being seen. Both pictures are therefore put
        // on white before their colours are compared.
        QImage onWhite(expected.size(), QImage::Format_RGB888);
        onWhite.fill(Qt::white);
        QPainter(&onWhite).drawImage(0, 0, expected);
        QVERIFY_CHECK(withinTolerance(renderOnWhite(picture), onWhite, 1));
    }
};

// No GUI application is started, so no display is needed; painting on a QImage works without one.
// The moc file below belongs to the Q_OBJECT class defined in this source file.
QTEST_GUILESS_MAIN(OtherProgramsFilesTest)
#include "OtherProgramsFilesTest.moc"
