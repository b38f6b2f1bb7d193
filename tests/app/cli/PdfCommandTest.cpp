// corvelune-cli pdf: the export window's file for the same picture, quality,
// copies and clock, byte for byte, and what the PDF tools find in it.
#include "CliTestSupport.h"

#include "app/Application.h"
#include "app/PrincipalFormBis.h"
#include "imaging/readers/OpenedPicture.h"
#include "imaging/view/ImageAdapter.h"
#include "tests/support/JpegOracles.h"
#include "tests/support/PdfChecks.h"
#include "tests/support/QtTestChecks.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPictures.h"
#include "widgets/ExTrackBar.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the command-line program in a temporary folder, then drives the window's own controls in
// this process to build the reference, so no expected PDF is stored. A data row pairs the
// program's arguments with the quality and copy count given to the window. Both sides share the
// moment below, because the PDF records when it was created. The failure cases need no reference:
// they look at the exit code, the message and the file already there.
const PdfDateTime kMoment{2024, 1, 31, 12, 34, 56};
// The same moment as kMoment, as the program takes it from its environment; these two and the
// D:20240131123456 looked for in the file must change together.
const char* const kMomentText = "2024-01-31 12:34:56";

} // namespace

class PdfCommandTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameFileAsTheExportWindow_data();
    void sameFileAsTheExportWindow();
    void failedExportLeavesTheOldFile();

private:
    // What the export window writes after Multiplier of the opened file,
    // Convertir at the quality and Enregistrer of the copies.
    QByteArray windowExport(const QString& source, int quality, int copies);

    QTemporaryDir folder_;
};

void PdfCommandTest::initTestCase()
{
    // QTEST_MAIN creates a QApplication, so the cast succeeds; under QTEST_GUILESS_MAIN it would
    // give null, dereferenced here.
    setupApplication(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    QVERIFY(folder_.isValid());
}

QByteArray PdfCommandTest::windowExport(const QString& source, int quality, int copies)
{
    TPrincipalFormBis window;
    Picture opened;
    opened.setGraphic(readAsOpened(source.toStdString()));
    window.Image1->setPicture(&opened);
    // The order matters: the quality is set before the click that converts, and the slots are then
    // filled from Image2, which holds the result.
    window.TrackBarCOMPRESS->setPosition(quality);
    window.Image20Click();
    window.exportPage.fixTime(kMoment);
    window.exportPage.fillSlots(window.Image2->Picture(), copies);
    const QString path = folder_.filePath("window.pdf");
    window.exportPage.write(path.toStdString());
    return readFile(path);
}

void PdfCommandTest::sameFileAsTheExportWindow_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("quality");
    QTest::addColumn<int>("copies");
    // No options, so this row pins the program's own defaults to the 80 and 6 spelled out for the
    // window.
    QTest::newRow("defaults: 6 copies at 80") << "photo.jpg" << QStringList{} << 80 << 6;
    QTest::newRow("no copy: an empty page") << "photo.jpg" << QStringList{"-n", "0"} << 80 << 0;
    QTest::newRow("12 copies at 5") << "photo.jpg" << QStringList{"-n", "12", "-q", "5"} << 5 << 12;
    QTest::newRow("one small PNG at 95") << "small.png" << QStringList{"-q95", "-n1"} << 95 << 1;
}

void PdfCommandTest::sameFileAsTheExportWindow()
{
    QFETCH(QString, source);
    QFETCH(QStringList, options);
    QFETCH(int, quality);
    QFETCH(int, copies);
    // The returned image is kept for the cjpeg check: saving as JPEG loses detail, so
    // testPicture's own pixels would not do for photo.jpg.
    const QImage opened = writePictureFile(folder_.filePath(source), source.endsWith(".png")
                                                                         ? testPicture(200, 100, 5)
                                                                         : testPicture(640, 480, 4));

    const CliRun run = runCli(QStringList{"pdf", source, "-o", "cli.pdf"} + options, folder_.path(),
                              {std::string("CORVELUNE_CLI_FIXED_TIME=") + kMomentText});
    QCOMPARE(run.exitCode, 0);
    const QString pdf = folder_.filePath("cli.pdf");
    const QByteArray written = readFile(pdf);
    QVERIFY(written == windowExport(folder_.filePath(source), quality, copies));
    // Equality alone would pass if both sides wrote the same wrong date.
    QVERIFY(written.contains("/CreationDate (D:20240131123456)"));

    // What the tools find: a sound file holding the copies of one JPEG
    // stream, the bytes of cjpeg of the opened pixels.
    const QByteArray expected = oracle::cjpeg(opened, quality);
    // With 0 copies the vector is empty and the image count must be 0 as well.
    QVERIFY_CHECK(checkPdfFile(pdf.toStdString(), std::vector<std::string>(copies, expected.toStdString())));
    QCOMPARE(int(pdfImageList(pdf.toStdString()).size()), copies);
}

void PdfCommandTest::failedExportLeavesTheOldFile()
{
    writeFile(folder_.filePath("old.pdf"), "old");
    writeFile(folder_.filePath("bad.png"), "not a picture");
    const CliRun unreadable = runCli({"pdf", "bad.png", "-o", "old.pdf"}, folder_.path());
    QCOMPARE(unreadable.exitCode, 1);
    QVERIFY2(unreadable.err.contains("bad.png : Image PNG incorrecte.\n"), unreadable.err);
    QCOMPARE(readFile(folder_.filePath("old.pdf")), QByteArray("old"));

    writePictureFile(folder_.filePath("good.png"), testPicture(20, 20));
    // The picture is readable this time and no folder named missing exists, so creating the output
    // is what fails; the message still starts with the input's name.
    const CliRun nowhere = runCli({"pdf", "good.png", "-o", "missing/out.pdf"}, folder_.path());
    QCOMPARE(nowhere.exitCode, 1);
    QVERIFY2(nowhere.err.contains("good.png : Impossible de créer le fichier missing/out.pdf.\n"), nowhere.err);
}

QTEST_MAIN(PdfCommandTest)
#include "PdfCommandTest.moc"
