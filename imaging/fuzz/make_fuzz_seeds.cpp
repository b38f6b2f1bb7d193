// Writes small seed files for the fuzzers into the folder given as argument:
// pic/, rla/, wmf/, emf/, jpeg/, heif/, colour/, truevision/, png/ (the
// pictures from which run_fuzzers.sh makes the WebP, JPEG XL and icon seeds
// with the Debian tools) and qt/ (a byte picking the extension, then the file).
#include "fixtures/AnimatorWriter.h"
#include "fixtures/BitmapWriter.h"
#include "fixtures/ColourProfiles.h"
#include "fixtures/HeifWriter.h"
#include "fixtures/SampleMetafiles.h"
#include "fixtures/WavefrontWriter.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>

using namespace fixtures;

namespace {

void save(const QString& folder, const QString& name, const QByteArray& bytes)
{
    // mkpath creates missing parents and accepts a folder that already exists, so callers need not
    // prepare one.
    QDir().mkpath(folder);
    QFile file(folder + "/" + name);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Red grows with x and green with y, while blue is 200 on every third diagonal and 40 elsewhere.
// With alpha, x * 37 % 256 makes a sawtooth: 222 at x = 6, then 3 at x = 7.
QImage gradient(int w, int h, bool alpha)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x * 255 / w, y * 255 / h, (x + y) % 3 ? 40 : 200, alpha ? (x * 37) % 256 : 255));
    return image;
}

// Builds a WMF record by record, each a function number and its 16-bit parameters. The format
// stores most parameters in the reverse order of the GDI call, so y comes before x and bottom
// before right.
QByteArray moreWmf()
{
    WmfWriter w;
    // Anisotropic mapping, with a window that starts at 0, 0 and spans 100 x 100 units; the shapes
    // below are placed within it.
    w.record(0x0103, {8}).record(0x020B, {0, 0}).record(0x020C, {100, 100});
    w.record(0x001E, {});                                          // SaveDC
    w.record(0x0416, {90, 90, 5, 5});                              // IntersectClipRect
    w.record(0x0415, {40, 40, 20, 20});                            // ExcludeClipRect
    // Objects take slots in order of creation: this pen 0, the brush 1, the font 2. Record 0x012D
    // selects by slot, so creating them in another order would change what is selected.
    w.pen(1, 3, Qt::darkGreen).record(0x012D, {0});
    w.brush(2, Qt::blue, 3).record(0x012D, {1});
    w.record(0x061C, {10, 10, 50, 50, 5, 5});                      // RoundRect
    // End point, start point, then the box from bottom to left: this arc goes from (80, 10) to
    // (10, 80) in a box from 10 to 90. Pie and Chord use the same order.
    w.record(0x0817, {80, 10, 10, 80, 90, 90, 10, 10});            // Arc
    w.record(0x081A, {50, 90, 90, 50, 95, 95, 55, 55});            // Pie
    w.record(0x0830, {60, 5, 5, 60, 70, 70, 30, 30});              // Chord
    // Two polygons, of 3 and 4 points, followed by the points with x before y, unlike the
    // parameters above.
    w.record(0x0538, {2, 3, 4, 0, 0, 30, 0, 15, 30, 50, 50, 70, 50, 70, 70, 50, 70}); // PolyPolygon
    w.record(0x0325, {3, 0, 99, 50, 0, 99, 99});                   // Polyline
    w.record(0x0214, {0, 0}).record(0x0213, {99, 99});             // MoveTo, LineTo
    // -1 returns to the latest SaveDC, which undoes both clip changes and the selected pen and
    // brush.
    w.record(0x0127, {-1});                                        // RestoreDC
    w.font(-12, "DejaVu Sans", 700).record(0x012D, {2});
    w.record(0x0102, {2}).colour(0x0201, Qt::yellow);
    QByteArray ext;
    put16le(ext, 50); put16le(ext, 10); put16le(ext, 3); put16le(ext, 4); // y, x, count, clipped
    // The clipping rectangle, present because the options ask for it: left, top, right, bottom.
    put16le(ext, 0); put16le(ext, 0); put16le(ext, 40); put16le(ext, 60);
    // The text is padded to an even length, so 3 letters take 4 bytes; the three advances, one for
    // each letter, follow.
    ext.append("Hi!"); ext.append('\0');
    put16le(ext, 8); put16le(ext, 8); put16le(ext, 8);
    w.raw(0x0A32, ext);
    // The raster operation is a 32-bit number stored low word first: 0x0021 then 0x00F0 make
    // 0x00F00021, which is PATCOPY.
    w.record(0x061D, {0x0021, 0x00F0, 20, 20, 70, 70});            // PatBlt
    w.record(0x01F0, {0}).record(0x01F0, {1}).record(0x01F0, {2});
    return w.bytes(3, false);
}

QByteArray moreEmf()
{
    EmfWriter e;
    e.record(17, {8});                                             // anisotropic
    // 200 logical units over 100 device units halve the coordinates: x = 190 lands at 95.
    e.record(9, {200, 200}).record(11, {100, 100});                // window, viewport extents
    e.record(33, {});                                              // SaveDC
    // The matrix holds the bits of 32-bit floats: 0x3f800000 is 1.0 and 0x3e800000 is 0.25. Each
    // unit of x adds a quarter to y, so (100, 0) moves to (100, 25).
    e.record(35, {0x3f800000, 0x3e800000, 0, 0x3f800000, 0, 0});   // world transform with shear
    // An EMF create record names its own handle, here 1, since 0 stands for the metafile itself.
    // The style joins geometric, flat ends and dashed; the width is 4.
    e.record(95, {1, 0, 0, 0, 0, 0x00010000 | 0x0200 | 1, 4, 0, colorRef(Qt::red), 0, 0}); // ExtCreatePen
    e.record(37, {1});
    e.record(39, {2, 2, colorRef(Qt::darkCyan), 5});               // hatched brush
    e.record(37, {2});
    // Up to EndPath, moves and lines are gathered without being drawn; StrokeAndFillPath then uses
    // pen 1 and brush 2, which have to be selected by then.
    e.record(59, {});                                              // BeginPath
    e.record(27, {10, 10}).record(54, {190, 20}).record(54, {100, 190});
    e.record(61, {});                                              // CloseFigure
    e.record(60, {});                                              // EndPath
    e.record(63, {0, 0, 0, 0});                                    // StrokeAndFillPath
    e.record(34, {-1});                                            // RestoreDC
    e.record(45, {20, 20, 180, 180, 180, 100, 20, 100});           // Arc
    // Placed between the two shapes so that the arc keeps the default counterclockwise direction
    // and the pie takes the other.
    e.record(57, {2});                                             // clockwise arcs
    e.record(47, {40, 40, 160, 160, 160, 100, 100, 40});           // Pie
    // After four bounds and the count, each point is packed with x in the low 16 bits and y in the
    // high ones: 50 | (0 << 16) is (50, 0). Four points make one curve.
    e.record(85, {0, 0, 0, 0, 4, 10 | (10 << 16), 50 | (0 << 16), 150 | (200 << 16), 190 | (190 << 16)}); // PolyBezier16
    e.record(30, {30, 30, 170, 170});                              // IntersectClipRect
    // The 48 bytes of region data are a 32-byte header and one 16-byte rectangle; DIFF cuts that
    // rectangle out of the clip.
    e.record(75, {48, 4, 32, 1, 1, 16, 0, 0, 50, 50, 0, 0, 50, 50}); // ExtSelectClipRgn DIFF
    e.record(44, {10, 10, 190, 190, 30, 30});                      // RoundRect
    // The high bit marks a stock object, which needs no create record and no handle of the file.
    e.record(37, {0x80000000 | 5});                                // hollow brush
    e.record(37, {0x80000000 | 7});                                // black pen
    e.record(91, {0, 0, 0, 0, 2, 6, 3, 3, 5 | (5 << 16), 50 | (5 << 16), 25 | (40 << 16), 60 | (60 << 16),
                  90 | (60 << 16), 75 | (90 << 16)});              // PolyPolygon16
    // With mode 1 the six matrix values are ignored, which is why they can all be zero.
    e.record(36, {0, 0, 0, 0, 0, 0, 1});                           // identity world transform
    e.font(3, 16, QStringLiteral("DejaVu Serif"), 700);
    e.record(37, {3});
    e.record(22, {24 | 6});                                        // baseline, centred
    e.textOut(100, 100, QStringLiteral("Été"));
    e.record(40, {1}).record(40, {2}).record(40, {3});
    return e.bytes(4, QRect(0, 0, 99, 99), QRect(0, 0, 2645, 2645));
}

// A 16-bit grey Truevision file with alpha, plain (type 3) or run-length (11).
QByteArray greyTruevision(int w, int h, bool runLength)
{
    // The zero bytes mean no identifier and no colour map, so pixels follow the 18-byte header
    // directly: 7 x 5 plain pixels of two bytes give 88 bytes in all.
    QByteArray b(18, '\0');
    b[2] = char(runLength ? 11 : 3);
    b[12] = char(w & 0xFF); b[13] = char(w >> 8);
    b[14] = char(h & 0xFF); b[15] = char(h >> 8);
    b[16] = 16;
    b[17] = char(0x20 | 8); // top row first, 8 alpha bits
    for (int i = 0; i < w * h;) {
        // Run-length files go by packets of up to five pixels: 9 x 4 makes seven of five and a
        // last one of a single pixel, starting at 35.
        const int n = std::min(runLength ? 5 : 1, w * h - i);
        // Starts rise by five, so they alternate between even, a literal packet, and odd, a run.
        // The count is stored less one: five pixels give 0x04 or 0x84.
        if (runLength)
            b.append(char(i % 2 ? 0x80 | (n - 1) : n - 1));
        // A run stores its pixel once and a literal packet stores all n; each pixel is a grey
        // byte, then an alpha byte.
        for (int k = 0; k < (runLength && i % 2 ? 1 : n); ++k)
            b.append(char((i + k) * 9)).append(char(255 - (i + k) * 5));
        i += n;
    }
    return b;
}

// Encodes in memory; a quality of -1 leaves the format's default.
QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads this while the application is constructed, so it has to be set before the next
    // line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);

    for (const QSize s : {QSize(1, 1), QSize(7, 3), QSize(16, 12)}) {
        AnimatorPictureWriter pic;
        pic.width = s.width();
        pic.height = s.height();
        // 256 colours of three components, each kept from 0 to 63: entry 10 is 70 % 64 = 6.
        for (int i = 0; i < 768; ++i)
            pic.palette[std::size_t(i)] = std::uint8_t((i * 7) % 64);
        // The cast wraps the indices at 256, so pixel 20 gets 260 - 256 = 4.
        for (int i = 0; i < s.width() * s.height(); ++i)
            pic.indices.push_back(std::uint8_t(i * 13));
        save(root + "/pic", QString("pic-%1x%2.pic").arg(s.width()).arg(s.height()), pic.bytes());
    }

    save(root + "/rla", "rgb.rla", wavefrontPicture(gradient(9, 5, false), false));
    save(root + "/rla", "matte.rla", wavefrontPicture(gradient(20, 4, true), true));
    save(root + "/rla", "grey.rla", wavefrontPicture(gradient(3, 7, false), false, true));

    save(root + "/wmf", "sample-placeable.wmf", sampleWmf(true));
    save(root + "/wmf", "sample-plain.wmf", sampleWmf(false));
    save(root + "/wmf", "more.wmf", moreWmf());
    save(root + "/emf", "sample.emf", sampleEmf());
    save(root + "/emf", "more.emf", moreEmf());

    // Kept apart from encoded because it also chooses between baseline and progressive scans.
    auto jpeg = [&](const QString& name, const QImage& image, bool progressive, int quality) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality);
        writer.setProgressiveScanWrite(progressive);
        writer.write(image);
        save(root + "/jpeg", name, bytes);
    };
    jpeg("colour.jpg", gradient(24, 16, false).convertToFormat(QImage::Format_RGB888), false, 75);

    // The order of the extensions is the fuzzer's.
    auto qtSeed = [&](const QString& name, int extension, const QByteArray& bytes) {
        // The leading byte is an index into kExtensions of fuzz_qt_readers.cpp: 0 is bmp, 5 is
        // png, 9 is pbm. A new order there would send these seeds to other readers.
        save(root + "/qt", name, QByteArray(1, char(extension)) + bytes);
    };
    auto written = [](const QImage& image, const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, format).write(image);
        return bytes;
    };
    // The odd width brings row padding into play: 13 RGB888 pixels take 39 bytes, which a BMP pads
    // to 40.
    const QImage small = gradient(13, 7, true);
    qtSeed("rgb.bmp", 0, written(small.convertToFormat(QImage::Format_RGB888), "bmp"));
    qtSeed("indexed.dib", 1, written(small.convertToFormat(QImage::Format_Indexed8), "bmp"));
    qtSeed("short-table.bmp", 0, shortColourTableBitmap(9, 5, {qRgb(10, 200, 30), qRgb(250, 0, 0)}));
    qtSeed("icon.ico", 3, written(gradient(16, 16, true), "ico"));
    qtSeed("alpha.png", 5, written(small, "png"));
    qtSeed("indexed.png", 5, written(small.convertToFormat(QImage::Format_Indexed8), "png"));
    qtSeed("grey.tif", 6, written(small.convertToFormat(QImage::Format_Grayscale8), "tiff"));
    qtSeed("rgb.ppm", 7, written(small.convertToFormat(QImage::Format_RGB888), "ppm"));
    qtSeed("grey.pgm", 8, written(small.convertToFormat(QImage::Format_Grayscale8), "pgm"));
    qtSeed("mono.pbm", 9, written(small.convertToFormat(QImage::Format_Mono), "pbm"));
    // A GIF of 3 x 2 pixels in two colours (made once by ImageMagick): Qt writes none.
    qtSeed("small.gif", 4, QByteArray::fromHex("47494638396103000200f00000ff00000000ff21f904000000"
                                                 "00002c0000000003000200000203848305003b"));
    jpeg("progressive.jpg", gradient(17, 9, false).convertToFormat(QImage::Format_RGB888), true, 50);
    jpeg("grey.jpg", gradient(8, 8, false).convertToFormat(QImage::Format_Grayscale8), false, 90);

    // Profiles: as they are (mode 0), inside a PNG (1) or a TIFF (2); the JPEG seeds carry one too.
    const QByteArray p3 = displayP3Profile();
    const QList<std::pair<QString, QByteArray>> profiles = {
        {"p3", p3}, {"p3-long", displayP3Profile(70000)}, {"grey", greyProfile(1.8)}};
    for (const auto& [name, icc] : profiles)
        save(root + "/colour", name + ".icc", QByteArray(1, '\0') + icc);
    QImage tagged = gradient(12, 8, false).convertToFormat(QImage::Format_RGB888);
    // Attaches the profile without converting the pixels; the writers below then embed it in their
    // files.
    tagged.setColorSpace(QColorSpace::fromIccProfile(p3));
    save(root + "/colour", "p3.png", QByteArray(1, '\1') + encoded(tagged, "png"));
    save(root + "/colour", "p3.tif", QByteArray(1, '\2') + encoded(tagged, "tiff"));
    save(root + "/jpeg", "p3.jpg", encoded(tagged, "jpeg", 80));

    // HEIF and AVIF of our own writer: plain, turned, with a colour box.
    const QImage photo = gradient(24, 16, false);
    HeifOptions options;
    save(root + "/heif", "plain.heic", heifPicture(photo, options));
    options.orientation = 6;
    save(root + "/heif", "turned.heic", heifPicture(photo, options));
    // The same options serve all three pictures, so the turn is taken back before the AVIF one.
    options.orientation = 1;
    options.av1 = true;
    // Code 12 names the Display P3 primaries in the standard numbering of colour boxes.
    options.primaries = 12;
    save(root + "/heif", "nclx.avif", heifPicture(photo, options));

    save(root + "/truevision", "grey.tga", greyTruevision(7, 5, false));
    save(root + "/truevision", "grey-rle.tga", greyTruevision(9, 4, true));

    // Pictures for the seeds that the Debian tools make.
    save(root + "/png", "photo.png", encoded(photo, "png"));
    save(root + "/png", "alpha.png", encoded(gradient(20, 12, true), "png"));
    save(root + "/png", "small.png", encoded(gradient(16, 16, false), "png"));
    save(root + "/png", "p3.png", encoded(tagged, "png"));
    return 0;
}
