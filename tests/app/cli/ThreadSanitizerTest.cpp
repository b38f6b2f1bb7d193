// A parallel batch of every kind of reader (colour conversion included), and
// one of JPEG files only (which the front converts itself), run by the
// ThreadSanitizer build of corvelune-cli (scripts/tsan.sh): no race
// reported, and the bytes of a batch run on one thread by the ordinary build.
#include "CliTestSupport.h"

#include "fixtures/ColourProfiles.h"
#include "fixtures/WavefrontWriter.h"
#include "fixtures/SampleMetafiles.h"
#include "tests/support/JpegOracles.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/QtTestChecks.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPictures.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Builds one folder of pictures and converts it twice per data row: first with the ordinary
// program on one job, for reference bytes, then with the ThreadSanitizer program on eight.
// initTestCase makes the sources once and keeps their names in files_; the test method picks its
// share of them and compares the two output folders byte by byte. The rows share folder_, so each
// writes to output folders of its own.
class ThreadSanitizerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void parallelBatchWithoutRaces_data();
    void parallelBatchWithoutRaces();

private:
    QTemporaryDir folder_;
    QStringList files_;
};

void ThreadSanitizerTest::initTestCase()
{
    // CORVELUNE_TSAN_CLI has to be a string literal: the message below joins it to its neighbours
    // at compile time.
    if (!QFileInfo::exists(CORVELUNE_TSAN_CLI))
        QSKIP_FOR_WANT_OF("no ThreadSanitizer build of corvelune-cli at " CORVELUNE_TSAN_CLI
                          " (make it with scripts/tsan.sh)");
    QVERIFY(folder_.isValid());

    // Qt's readers, ImageMagick's, our own, and the metafile player (text included).
    const QStringList kinds{"jpg", "png", "gif", "bmp", "tif", "ppm", "tga", "sgi", "pcx", "psd"};
    for (int copy = 0; copy < 3; ++copy) {
        for (int k = 0; k < kinds.size(); ++k) {
            const QString name = QString("p%1-%2.%3").arg(copy).arg(k).arg(kinds[k]);
            // Sizes vary with the kind and the copy: copy 2 of bmp (k = 3) is p2-3.bmp, from
            // testPicture(351, 222, 3).
            writePictureFile(folder_.filePath(name), testPicture(300 + 17 * k, 200 + 11 * copy, unsigned(k)));
            // Bare names, since the program is run with folder_ given to it and its output folders
            // are named relative to it too.
            files_ << name;
        }
        // libheif, libwebp and libjxl, made by their own encoders from a PNG,
        // and a JPEG tagged Display P3 that Little CMS turns into sRGB.
        const QString png = folder_.filePath(QString("source%1.png").arg(copy));
        QVERIFY(testPicture(260, 180, unsigned(40 + copy)).save(png));
        const QString n = QString::number(copy);
        const std::string in = png.toStdString();
        const auto named = [&](const QString& name) { return folder_.filePath(name).toStdString(); };
        // An encoder that ends with anything but 0 stops the set-up here, so no kind drops out of
        // the batch unnoticed.
        for (const std::vector<std::string>& encode :
             {std::vector<std::string>{"heif-enc", "-q", "80", "-o", named("h" + n + ".heic"), in},
              {"heif-enc", "-A", "-q", "80", "-o", named("a" + n + ".avif"), in},
              {"cwebp", "-quiet", "-q", "80", in, "-o", named("k" + n + ".webp")},
              {"cjxl", "--quiet", in, named("x" + n + ".jxl")}})
            QCOMPARE(runTool(encode).exitCode, 0);
        const QString profile = folder_.filePath("p3.icc");
        writeFile(profile, fixtures::displayP3Profile());
        writeFile(folder_.filePath("c" + n + ".jpg"),
                  oracle::run("cjpeg", {"-icc", profile}, oracle::toPnm(testPicture(200, 150, unsigned(50 + copy)))));
        QFile::remove(png);
        // The leading letter keeps the names apart without their extensions (h0, a0, k0), so that
        // the results can share one output folder.
        files_ << "h" + n + ".heic" << "a" + n + ".avif" << "k" + n + ".webp" << "x" + n + ".jxl" << "c" + n + ".jpg";

        const QString wmf = QString("m%1.wmf").arg(copy), emf = QString("e%1.emf").arg(copy);
        const QString rla = QString("w%1.rla").arg(copy);
        writeFile(folder_.filePath(wmf), fixtures::sampleWmf());
        writeFile(folder_.filePath(emf), fixtures::sampleEmf());
        writeFile(folder_.filePath(rla), fixtures::wavefrontPicture(testPicture(120, 80, 9), true));
        files_ << wmf << emf << rla;
    }
}

void ThreadSanitizerTest::parallelBatchWithoutRaces_data()
{
    QTest::addColumn<bool>("jpegOnly");
    QTest::newRow("every kind") << false;
    QTest::newRow("JPEG files only") << true;
}

void ThreadSanitizerTest::parallelBatchWithoutRaces()
{
    QFETCH(bool, jpegOnly);
    // With shared output folders, the second row would count the first row's results among its
    // own.
    const QString one = jpegOnly ? "one-jpeg" : "one", parallel = jpegOnly ? "parallel-jpeg" : "parallel";
    QStringList files;
    // Each copy gives 18 files, 54 in all; the JPEG row keeps two of each copy, such as p0-0.jpg
    // and c0.jpg, so 6.
    for (const QString& file : files_)
        if (!jpegOnly || file.endsWith(".jpg"))
            files << file;
    QVERIFY(QDir(folder_.path()).mkpath(one));
    QVERIFY(QDir(folder_.path()).mkpath(parallel));
    const CliRun serial = runCli(QStringList{"jpeg", "-j", "1", "-o", one} + files, folder_.path());
    QVERIFY2(serial.exitCode == 0, serial.err);

    // halt_on_error=0 lets the run go on after a first race, so that one run reports the later
    // ones too; exitcode=66 still makes it fail at the end.
    const CliRun watched = runCli(QStringList{"jpeg", "-j", "8", "-o", parallel} + files, folder_.path(),
                                  {"TSAN_OPTIONS=suppressions=" CORVELUNE_TSAN_SUPPRESSIONS " exitcode=66 halt_on_error=0"},
                                  CORVELUNE_TSAN_CLI);
    // Looked at before the exit code, so that a race fails with its report and not just with a
    // bare 66.
    QVERIFY2(!watched.err.contains("ThreadSanitizer"), watched.err.left(6000));
    QVERIFY2(watched.exitCode == 0, watched.err.left(2000));

    const QStringList written = entriesOf(folder_.filePath(one));
    // Without this count, two runs that both lost the same picture would still agree.
    QCOMPARE(written.size(), files.size());
    QCOMPARE(entriesOf(folder_.filePath(parallel)), written);
    for (const QString& name : written)
        QVERIFY2(readFile(folder_.filePath(parallel + "/" + name)) == readFile(folder_.filePath(one + "/" + name)),
                 qPrintable(name));
}

QTEST_GUILESS_MAIN(ThreadSanitizerTest)
#include "ThreadSanitizerTest.moc"
