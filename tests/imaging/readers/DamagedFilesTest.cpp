// Damaged files of every kind that outside tools write, read as Ouvrir reads
// them (in a decoding worker): each is refused with its kind's French
// message, never with the words of the library that found the damage.
#include "tests/support/OutsideTool.h"
#include "tests/support/QtTestChecks.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPictures.h"

#include "common/Errors.h"
#include "imaging/decoding/PictureDecoding.h"

#include <QTemporaryDir>
#include <QTest>

// Each row has an outside tool make a sound file, keeps its first bytes, may add noise, and
// expects decoding to throw EInvalidGraphic with exactly the row's message. The rows share one
// temporary folder, where files of the same suffix overwrite each other.
class DamagedFilesTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void refusedWithTheKindsMessage_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("maker");   // from a PNG, %IN, to %OUT
        QTest::addColumn<int>("keep");        // bytes kept of the made file
        QTest::addColumn<int>("garbage");     // bytes of noise put after them
        QTest::addColumn<QString>("message");
        // The trailing space matters, as rows append options or the output name directly.
        const QString magick = "convert %IN ";
        // A BMP file header takes 14 bytes and the information header 40, so 30 bytes end inside
        // the second.
        QTest::newRow("bmp cut in its header") << "bmp" << magick + "bmp3:%OUT" << 30 << 0 << "Image bitmap incorrecte";
        QTest::newRow("bmp of bit fields cut short")
            << "bmp" << magick + "-define bmp:subtype=RGB565 bmp:%OUT" << 200 << 0 << "Image bitmap incorrecte";
        // The directory with one entry takes 6 + 16 = 22 bytes; the cut falls 8 bytes into the
        // image itself.
        QTest::newRow("ico cut short") << "ico" << magick + "ico:%OUT" << 30 << 0 << "Icône incorrecte";
        // The signature and screen descriptor take 13 bytes, so 10 cut the descriptor.
        QTest::newRow("gif cut in its header") << "gif" << magick + "gif:%OUT" << 10 << 0 << "Image GIF incorrecte";
        // Signature and IHDR chunk take 8 + 25 = 33 bytes; 7 bytes of the next chunk remain. The
        // row below keeps exactly 33, so its noise stands where that chunk would begin.
        QTest::newRow("png cut after its header") << "png" << magick + "png:%OUT" << 40 << 0 << "Image PNG incorrecte";
        QTest::newRow("png with noise for data") << "png" << magick + "png:%OUT" << 33 << 400 << "Image PNG incorrecte";
        // Eight bytes are the whole TIFF header, whose directory offset then points past the end
        // of the file.
        QTest::newRow("tiff cut after its header") << "tif" << magick + "tiff:%OUT" << 8 << 0 << "Image TIFF incorrecte";
        QTest::newRow("planar tiff with noise")
            << "tif" << magick + "-depth 16 -interlace plane tiff:%OUT" << 8 << 600 << "Image TIFF incorrecte";
        // Five bytes end inside the width: the two-character signature, a line break and "12" of
        // 120.
        QTest::newRow("ppm cut in its header") << "ppm" << magick + "ppm:%OUT" << 5 << 0 << "Image PBM/PGM/PPM incorrecte";
        QTest::newRow("tga cut short") << "tga" << magick + "tga:%OUT" << 10 << 0 << "Image Truevision incorrecte";
        QTest::newRow("sgi cut short") << "sgi" << magick + "sgi:%OUT" << 100 << 0 << "Image SGI incorrecte";
        // The PSD header is 26 bytes long, so the cut comes just after it, whereas the TGA, SGI
        // and PCX rows end inside theirs (18, 512 and 128 bytes).
        QTest::newRow("psd cut short") << "psd" << magick + "psd:%OUT" << 30 << 0 << "Image Photoshop incorrecte";
        QTest::newRow("pcx cut short") << "pcx" << magick + "pcx:%OUT" << 60 << 0 << "Image ZSoft incorrecte";
        // libjpeg's complaint comes as the JPEG kind's own message, its number.
        QTest::newRow("jpeg with noise for data")
            << "jpg" << magick + "-quality 90 jpg:%OUT" << 2 << 600 << "Erreur JPEG #68";
        // The message ends with a full stop, unlike those of the other kinds, and the comparison
        // is exact.
        QTest::newRow("jpeg cut in its header") << "jpg" << magick + "-quality 90 jpg:%OUT" << 100 << 0
                                                << "Image JPEG incorrecte.";
        QTest::newRow("webp cut short") << "webp" << "cwebp -quiet %IN -o %OUT" << 40 << 0 << "Image WebP incorrecte";
        QTest::newRow("heic cut short") << "heic" << "heif-enc -q 80 %IN -o %OUT" << 300 << 0 << "Image HEIF incorrecte";
        QTest::newRow("avif with noise") << "avif" << "heif-enc -A -q 80 %IN -o %OUT" << 200 << 300
                                         << "Image AVIF incorrecte";
        QTest::newRow("jxl cut short") << "jxl" << "cjxl %IN %OUT -d 1 2>/dev/null" << 60 << 0
                                       << "Image JPEG XL incorrecte";
        QTest::newRow("jxl with noise for data") << "jxl" << "cjxl %IN %OUT -d 1 2>/dev/null" << 12 << 500
                                                 << "Image JPEG XL incorrecte";
    }
    void refusedWithTheKindsMessage()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, maker);
        QFETCH(int, keep);
        QFETCH(int, garbage);
        QFETCH(QString, message);
        const QString source = dir_.filePath("source.png"), made = dir_.filePath("made." + suffix);
        const QString damaged = dir_.filePath("damaged." + suffix);
        QVERIFY(testPicture(120, 90, 3).save(source));
        QVERIFY_CHECK(converted(maker, source, made));
        QByteArray bytes = readFile(made);
        // Makes sure the cut removes more than 16 bytes; truncate would leave a file shorter than
        // keep as it is, and the row would test nothing.
        QVERIFY(bytes.size() > keep + 16);
        bytes.truncate(keep);
        // The same noise each run: a fixed linear congruential sequence.
        std::uint32_t state = 12345;
        for (int i = 0; i < garbage; ++i) {
            // Unsigned arithmetic wraps at 32 bits, and bits 16 to 23 make the byte, since the low
            // bits of such a sequence repeat soon. The first byte is 0xdc.
            state = state * 1103515245u + 12345u;
            bytes.append(char(state >> 16));
        }
        writeFile(damaged, bytes);
        try {
            decodePictureFile(damaged.toStdString(), DecodeMode::Opened);
            // Reached only if decoding throws nothing. An exception of an unrelated type is not
            // caught below, so it fails the test too.
            QFAIL("the damaged file was read");
        } catch (const EInvalidGraphic& error) {
            // Read as UTF-8 for the accents, as in "Icône incorrecte".
            QCOMPARE(QString::fromUtf8(error.what()), message);
        }
    }
};

QTEST_GUILESS_MAIN(DamagedFilesTest)
#include "DamagedFilesTest.moc"
