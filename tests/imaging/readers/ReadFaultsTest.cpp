// What Ouvrir reads when the file is no picture: pipes, devices, sockets and
// folders under picture names, empty files of every registered kind, JPEG
// files without a frame. Each is refused with its French message, within a
// time budget that the test itself checks.
#include "common/Errors.h"
#include "imaging/readers/PictureReaders.h"
#include "tests/support/SpecialFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// Hands readPictureFile things that are no pictures and checks that each is refused in time with
// the right error. The data functions create the files and put their paths in the rows; the test
// functions pass each path to expectRefusal, which folds the error's class and message into one
// string and compares it with the expected one. Pipes, devices, sockets and folders must fail as
// files that cannot be opened, while empty or frameless files must fail as invalid graphics.
// initTestCase has to run first, since the special files are made through the helper it creates.
// The budget matters because a plain open of a pipe without a writer waits, and a device may never
// end.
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

class ReadFaultsTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Declared after dir_, so it is destroyed before the folder whose path it was given.
    std::unique_ptr<SpecialFiles> special_;

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        // QVERIFY returns without a value and cannot be used in a function that returns a path, so
        // a failed or short write ends the program instead.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Reads the file as Ouvrir does; gives the error's kind and message.
    void expectRefusal(const QString& path, const QString& expected)
    {
        // Stays as it is when nothing is thrown, so a file that is read without an error fails the
        // comparison below.
        QString outcome = "read as a picture";
        // The read is timed with a callback that unblocks readers, meant for one stuck on a pipe:
        // opening a pipe for reading waits until something opens it for writing.
        const auto took = timeOf(
            [&] {
                try {
                    readPictureFile(path.toStdString());
                } catch (const EFOpenError& e) {
                    outcome = "EFOpenError: " + QString::fromStdString(e.message());
                } catch (const EInvalidGraphic& e) {
                    outcome = "EInvalidGraphic: " + QString::fromStdString(e.message());
                } catch (const Exception& e) {
                    // Other program errors are recorded as well, so a wrong class shows up in the
                    // comparison with its message. This handler comes last so that the two
                    // specific ones get their turn first.
                    outcome = "other error: " + QString::fromStdString(e.message());
                }
            },
            kBudget, [this] { special_->unblockReaders(); });
        // A failed check returns from this helper only, not from the test; the callers therefore
        // make this call their last statement.
        QVERIFY2(took <= kBudget, qPrintable(QString("took %1 ms, over its budget").arg(took.count())));
        QCOMPARE(outcome, expected);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // Built here and not in the constructor, once the folder is known to be valid.
        special_ = std::make_unique<SpecialFiles>(dir_.path().toStdString());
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
        // This device reads as an empty file, yet the expected error is the one for a file that
        // cannot be opened, not the bad JPEG message that a regular empty file gets.
        row("link to /dev/null as .jpg", special_->deviceLink("null.jpg", "/dev/null"));
        // This device never reports an end of file, so a reader that loads everything first would
        // not finish.
        row("link to /dev/zero as .bmp", special_->deviceLink("zero.bmp", "/dev/zero"));
        const std::string node = dir_.filePath("zero.gif").toStdString();
        // Device 1, 5 is /dev/zero on Linux. Making a node takes privileges; when the call fails
        // the path is left empty and the row is skipped.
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
        // The rows come from the reader table itself, so each registered extension is tested
        // without being listed here.
        for (const std::string& extension : pictureReaderExtensions()) {
            // A kind registered later needs its line in the table above.
            const auto found = kEmptyFileMessages.find(extension);
            // An extension without an entry gets a text that names it, so its row fails with a
            // clear reason and is not passed over.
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
        // Lengths are given explicitly, which the table below needs: it holds zero bytes that
        // would otherwise end the string.
        const QByteArray start("\xFF\xD8", 2), end("\xFF\xD9", 2);
        QByteArray table("\xFF\xDB\x00\x43\x00", 5);
        // The segment length 0x0043 is 67: two bytes for the length itself, one for the table
        // number and these 64 entries. The segment is thus complete, and only the frame is
        // lacking.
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
};

// Runs on a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(ReadFaultsTest)
#include "ReadFaultsTest.moc"
