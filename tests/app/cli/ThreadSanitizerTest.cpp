// A parallel batch of every kind of reader run by the ThreadSanitizer build
// of corvelune-cli (scripts/tsan.sh): no race reported, and the bytes of a
// batch run on one thread by the ordinary build.
#include "CliTestSupport.h"

#include "fixtures/FixtureWriters.h"
#include "fixtures/SampleMetafiles.h"
#include "tests/imaging/JpegOracles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class ThreadSanitizerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void parallelBatchWithoutRaces();

private:
    QTemporaryDir folder_;
    QStringList files_;
};

void ThreadSanitizerTest::initTestCase()
{
    if (!QFileInfo::exists(CORVELUNE_TSAN_CLI))
        QSKIP("skipped: no ThreadSanitizer build of corvelune-cli at " CORVELUNE_TSAN_CLI
              " (make it with scripts/tsan.sh)");
    QVERIFY(folder_.isValid());

    // Qt's readers, ImageMagick's, our own, and the metafile player (text included).
    const QStringList kinds{"jpg", "png", "gif", "bmp", "tif", "ppm", "tga", "sgi", "pcx", "psd"};
    for (int copy = 0; copy < 3; ++copy) {
        for (int k = 0; k < kinds.size(); ++k) {
            const QString name = QString("p%1-%2.%3").arg(copy).arg(k).arg(kinds[k]);
            writePictureFile(folder_.filePath(name), oracle::testPicture(300 + 17 * k, 200 + 11 * copy, unsigned(k)));
            files_ << name;
        }
        const QString wmf = QString("m%1.wmf").arg(copy), emf = QString("e%1.emf").arg(copy);
        const QString rla = QString("w%1.rla").arg(copy);
        oracle::writeFile(folder_.filePath(wmf), fixtures::sampleWmf());
        oracle::writeFile(folder_.filePath(emf), fixtures::sampleEmf());
        oracle::writeFile(folder_.filePath(rla), fixtures::wavefrontPicture(oracle::testPicture(120, 80, 9), true));
        files_ << wmf << emf << rla;
    }
}

void ThreadSanitizerTest::parallelBatchWithoutRaces()
{
    QVERIFY(QDir(folder_.path()).mkpath("one"));
    QVERIFY(QDir(folder_.path()).mkpath("parallel"));
    const CliRun serial = runCli(QStringList{"jpeg", "-j", "1", "-o", "one"} + files_, folder_.path());
    QVERIFY2(serial.exitCode == 0, serial.err);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TSAN_OPTIONS", "suppressions=" CORVELUNE_TSAN_SUPPRESSIONS " exitcode=66 halt_on_error=0");
    const CliRun watched = runCli(QStringList{"jpeg", "-j", "8", "-o", "parallel"} + files_, folder_.path(),
                                  environment, CORVELUNE_TSAN_CLI);
    QVERIFY2(!watched.err.contains("ThreadSanitizer"), watched.err.left(6000));
    QCOMPARE(watched.exitCode, 0);

    const QStringList written = entriesOf(folder_.filePath("one"));
    QCOMPARE(written.size(), files_.size());
    QCOMPARE(entriesOf(folder_.filePath("parallel")), written);
    for (const QString& name : written)
        QVERIFY2(oracle::readFile(folder_.filePath("parallel/" + name)) == oracle::readFile(folder_.filePath("one/" + name)),
                 qPrintable(name));
}

QTEST_GUILESS_MAIN(ThreadSanitizerTest)
#include "ThreadSanitizerTest.moc"
