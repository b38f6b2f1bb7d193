// What Ouvrir reads when the file is no picture: pipes, devices, sockets and
// folders under picture names, empty files of every registered kind, JPEG
// files without a frame. Each is refused with its French message, within a
// time budget that the test itself checks. Then hostile pictures, opened and
// saved as Ouvrir and Enregistrer do: colour tables shorter than the indices,
// records that multiply the drawing's work, repeated scans, decompression
// bombs. Each is saved or refused with its French message, within the same
// budget.
#include "common/Errors.h"
#include "fixtures/BitmapWriter.h"
#include "imaging/Bitmap.h"
#include "imaging/Picture.h"
#include "imaging/Rendering.h"
#include "imaging/readers/PictureReaders.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/FileSystemNodes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

constexpr std::chrono::milliseconds kBudget{2000};

// The message of each kind's reader for a file without a single byte.
const std::map<std::string, QString> kEmptyFileMessages = {
    {"bmp", "Image bitmap incorrecte"},       {"dib", "Image bitmap incorrecte"},
    {"rle", "Image bitmap incorrecte"},       {"ico", "Icône incorrecte"},
    {"wmf", "Métafichier incorrect"},         {"emf", "Métafichier incorrect"},
    {"jpg", "Image JPEG incorrecte."},        {"jpeg", "Image JPEG incorrecte."},
    {"gif", "Image GIF incorrecte"},          {"png", "Image PNG incorrecte"},
    {"tif", "Image TIFF incorrecte"},         {"tiff", "Image TIFF incorrecte"},
    {"tga", "Image Truevision incorrecte"},   {"win", "Image Truevision incorrecte"},
    {"vst", "Image Truevision incorrecte"},   {"vda", "Image Truevision incorrecte"},
    {"icb", "Image Truevision incorrecte"},   {"sgi", "Image SGI incorrecte"},
    {"rgb", "Image SGI incorrecte"},          {"rgba", "Image SGI incorrecte"},
    {"bw", "Image SGI incorrecte"},           {"rla", "Image Wavefront incorrecte"},
    {"rpf", "Image Wavefront incorrecte"},    {"psd", "Image Photoshop incorrecte"},
    {"pdd", "Image Photoshop incorrecte"},    {"ppm", "Image PBM/PGM/PPM incorrecte"},
    {"pgm", "Image PBM/PGM/PPM incorrecte"},  {"pbm", "Image PBM/PGM/PPM incorrecte"},
    {"pic", "Image Autodesk incorrecte"},     {"cel", "Image Autodesk incorrecte"},
    {"pcx", "Image ZSoft incorrecte"},        {"pcc", "Image ZSoft incorrecte"},
    {"scr", "Image ZSoft incorrecte"},        {"pcd", "Image Kodak Photo CD incorrecte"},
    {"cut", "Image Dr. Halo incorrecte"},     {"heic", "Image HEIF incorrecte"},
    {"heif", "Image HEIF incorrecte"},        {"avif", "Image AVIF incorrecte"},
    {"webp", "Image WebP incorrecte"},        {"jxl", "Image JPEG XL incorrecte"},
};

} // namespace

class HostileFilesTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    std::unique_ptr<FileSystemNodes> special_;

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Runs the action within the budget; gives the error's kind and message,
    // or what the action itself said.
    QString outcomeOf(const std::function<QString()>& action)
    {
        QString outcome;
        const auto took = timeOf(
            [&] {
                try {
                    outcome = action();
                } catch (const EFOpenError& e) {
                    outcome = "EFOpenError: " + QString::fromStdString(e.message());
                } catch (const EInvalidGraphic& e) {
                    outcome = "EInvalidGraphic: " + QString::fromStdString(e.message());
                } catch (const EOutOfMemory& e) {
                    outcome = "EOutOfMemory: " + QString::fromStdString(e.message());
                } catch (const Exception& e) {
                    outcome = "other error: " + QString::fromStdString(e.message());
                }
            },
            kBudget, [this] { special_->unblockReaders(); });
        if (took > kBudget)
            return QString("took %1 ms, over its budget (%2)").arg(took.count()).arg(outcome);
        return outcome;
    }

    // Reads the file as Ouvrir does; gives the error's kind and message.
    void expectRefusal(const QString& path, const QString& expected)
    {
        QCOMPARE(outcomeOf([&] {
                     readPictureFile(path.toStdString());
                     return QString("read as a picture");
                 }),
                 expected);
    }

    // Opens the file as Ouvrir does, a JPEG picture decoded into a raster
    // (where Ouvrir itself would leave the pane empty without a word when the
    // decoding fails), then renders and encodes it as Enregistrer does.
    static QString openAndSave(const QString& path, QImage& rendered)
    {
        Picture picture;
        picture.setGraphic(readPictureFile(path.toStdString()));
        if (picture.graphic()->kind() == GraphicKind::Jpeg)
            picture.setGraphic(Bitmap::fromGraphic(*picture.graphic()));
        TJPEGImage jpeg = jpegOnWhite(picture, 80);
        if (jpeg.codedBytes().empty())
            return "saved nothing";
        rendered = jpeg.toImage();
        return QString("saved %1 x %2").arg(rendered.width()).arg(rendered.height());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        special_ = std::make_unique<FileSystemNodes>(dir_.path().toStdString());
    }

    void notRegularFiles_data()
    {
        QTest::addColumn<QString>("path");  // empty: the system would not make it
        auto row = [](const char* name, const std::string& path) {
            QTest::newRow(name) << QString::fromStdString(path);
        };
        // A pipe through each family of readers: ours, Qt's, ImageMagick's, the metafile.
        row("named pipe as .jpg", special_->pipe("pipe.jpg"));
        row("named pipe as .png", special_->pipe("pipe.png"));
        row("named pipe as .tga", special_->pipe("pipe.tga"));
        row("named pipe as .wmf", special_->pipe("pipe.wmf"));
        row("link to /dev/null as .jpg", special_->deviceLink("null.jpg", "/dev/null"));
        row("link to /dev/zero as .bmp", special_->deviceLink("zero.bmp", "/dev/zero"));
        const std::string node = dir_.filePath("zero.gif").toStdString();
        row("device node as .gif", ::mknod(node.c_str(), S_IFCHR | 0644, makedev(1, 5)) == 0 ? node : std::string());
        row("UNIX socket as .gif", special_->socket("socket.gif"));
        const std::string folder = dir_.filePath("folder.png").toStdString();
        row("folder as .png", ::mkdir(folder.c_str(), 0755) == 0 ? folder : std::string());
    }
    void notRegularFiles()
    {
        QFETCH(QString, path);
        if (path.isEmpty())
            QSKIP("the system refused to make it (a device node needs root)");
        expectRefusal(path, "EFOpenError: Impossible d'ouvrir le fichier " + path);
    }

    void emptyFilesOfEveryKind_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        for (const std::string& extension : pictureReaderExtensions()) {
            // A kind registered later needs its line in the table above.
            const auto found = kEmptyFileMessages.find(extension);
            const QString message = found != kEmptyFileMessages.end()
                                        ? found->second
                                        : "(no message for ." + QString::fromStdString(extension) + " in the table)";
            QTest::newRow(extension.c_str()) << write(QString::fromStdString("empty." + extension), {}) << message;
        }
    }
    void emptyFilesOfEveryKind()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        expectRefusal(path, "EInvalidGraphic: " + message);
    }

    void jpegFilesWithoutAFrame_data()
    {
        QTest::addColumn<QString>("path");
        const QByteArray start("\xFF\xD8", 2), end("\xFF\xD9", 2);
        QByteArray table("\xFF\xDB\x00\x43\x00", 5);
        table.append(64, '\x01');
        QTest::newRow("start and end markers only") << write("markers.jpg", start + end);
        QTest::newRow("start marker only") << write("start.JPG", start);
        QTest::newRow("a table, no frame") << write("table.jpeg", start + table + end);
    }
    void jpegFilesWithoutAFrame()
    {
        QFETCH(QString, path);
        expectRefusal(path, "EInvalidGraphic: Image JPEG incorrecte.");
    }

    void hostilePictures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        const QString tooLarge = "EOutOfMemory: Mémoire insuffisante pour une image de %1 x %2 pixels";
        auto row = [this](const char* name, const QString& file, const QByteArray& bytes, const QString& expected) {
            QTest::newRow(name) << write(file, bytes) << expected;
        };
        row("colour table shorter than the indices", "short.bmp",
            fixtures::shortColourTableBitmap(16, 16, {qRgb(0, 0, 255)}), "saved 16 x 16");
        row("dashed ellipses millions of pixels wide", "ellipses.wmf", hostile::dashedEllipsesMetafile(16),
            "saved 100 x 100");
        row("three thousand clip rectangles", "clips.wmf", hostile::clipFloodMetafile(3000), "saved 100 x 100");
        row("progressive JPEG of 5000 scans", "scans.jpg", hostile::manyScanJpeg(2000, 2000, 5000),
            "EInvalidGraphic: Image JPEG incorrecte.");
        row("progressive JPEG bomb", "bomb.jpg", hostile::progressiveJpegBomb(16000, 16000),
            tooLarge.arg(16000).arg(16000));
        row("16-bit PNG bomb", "bomb.png", hostile::pngBomb(17000, 17000), tooLarge.arg(17000).arg(17000));
        row("16-bit TIFF bomb", "bomb.tif", hostile::tiffBomb(17000, 17000), tooLarge.arg(17000).arg(17000));
        row("GIF whose data hold a billion pixels", "bomb.gif", hostile::gifBomb(100, 100, 1'000'000'000),
            "EInvalidGraphic: Image GIF incorrecte");
        row("Truevision wider than ImageMagick allows", "wide.tga", hostile::truevisionRow(17000),
            tooLarge.arg(17000).arg(1));
    }
    void hostilePictures()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QImage rendered;
        QCOMPARE(outcomeOf([&] { return openAndSave(path, rendered); }), expected);
        if (!path.endsWith("short.bmp"))
            return;
        // Index 0 has its colour; the indices past the table are black, not
        // whatever lay beyond the table in memory.
        for (int y = 0; y < rendered.height(); ++y)
            for (int x = 0; x < rendered.width(); ++x) {
                const QRgb expectedColour = (y * 16 + x) % 256 == 0 ? qRgb(0, 0, 255) : qRgb(0, 0, 0);
                QVERIFY2(rendered.pixel(x, y) == expectedColour, qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
            }
    }
};

QTEST_GUILESS_MAIN(HostileFilesTest)
#include "HostileFilesTest.moc"
