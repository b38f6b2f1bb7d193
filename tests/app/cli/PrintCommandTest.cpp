// corvelune-cli print: the N-up report of the converted picture and the
// single-image report of the source, printed into a PDF file and measured on
// the page that pdftoppm renders; without a printer, a failure.
#include "CliTestSupport.h"

#include "tests/support/JpegOracles.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPictures.h"
#include "tests/support/PdfChecks.h"
#include "tests/support/PrintedPages.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Prints through the command-line program and measures the outcome from outside: page count, paper
// and title from the PDF's properties, then a rendering at 150 dpi in which the picture is found
// by its colour. The successful prints share the wide.png that initTestCase makes in folder_ and
// write their PDF beside it, so a file left by one test shows up in another's folder listing. The
// failure tests look at the exit code and the message instead.
class PrintCommandTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pageInAPdfFile_data();
    void pageInAPdfFile();
    void sheetsOnTheirPaper_data();
    void sheetsOnTheirPaper();
    void failedPrintLeavesTheOldFile();
    void withoutPrinterTheFileFails();

private:
    QTemporaryDir folder_;
};

void PrintCommandTest::initTestCase()
{
    QVERIFY(folder_.isValid());
    // One flat colour lets the measurements tell picture from paper; the 3000 x 2000 size is
    // repeated in the page checks, which need the 3:2 shape, so change them together.
    QImage blue(3000, 2000, QImage::Format_RGB888);
    blue.fill(Qt::blue);
    writePictureFile(folder_.filePath("wide.png"), blue);
}

void PrintCommandTest::pageInAPdfFile_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("count");  // -1 for the single-image report
    QTest::newRow("default: 6 copies") << QStringList{} << 6;
    QTest::newRow("5 copies") << QStringList{"-n", "5"} << 5;
    QTest::newRow("12 copies") << QStringList{"-n12"} << 12;
    QTest::newRow("no copy: a blank page") << QStringList{"-n", "0"} << 0;
    QTest::newRow("the source alone") << QStringList{"--source"} << -1;
}

void PrintCommandTest::pageInAPdfFile()
{
    QFETCH(QStringList, options);
    QFETCH(int, count);
    const CliRun run = runCli(QStringList{"print"} + options + QStringList{"wide.png", "--pdf", "page.pdf"},
                              folder_.path());
    QCOMPARE(run.exitCode, 0);
    const QString pdf = folder_.filePath("page.pdf");
    QCOMPARE(pdfInfoValue(pdf, "Pages"), QStringLiteral("1"));
    QVERIFY2(pdfInfoValue(pdf, "Page size").contains("(A4)"), qPrintable(pdfInfoValue(pdf, "Page size")));
    QCOMPARE(pdfInfoValue(pdf, "Title"), QStringLiteral("Aperçu avant impression"));

    const QImage page = renderFirstPage(pdf, 150);
    // The sign picks the layout: -1 is measured as the single-image report, while 0 still goes to
    // the grid check, which then expects a page without pictures.
    const QStringList problems = count < 0 ? singlePageProblems(page, 150, 3000, 2000, Qt::blue)
                                           : gridPageProblems(page, 150, count, 3000, 2000, Qt::blue);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    // The exact listing also catches temporary files left behind by printing; it holds only while
    // no other test has left a file in folder_.
    QCOMPARE(entriesOf(folder_.path()), (QStringList{"page.pdf", "wide.png"}));
}

void PrintCommandTest::sheetsOnTheirPaper_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("files");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    // The file count must exceed one page and fit in two: 14 is 12 + 2 here, and 21 is 20 + 1 in
    // the Letter row.
    QTest::newRow("A4 3x4: the N-up report's places") << QStringList{} << 14 << "(A4)" << 3 << 4;
    QTest::newRow("Letter 4x5") << QStringList{"--papier", "letter", "--grille", "4x5"} << 21 << "(letter)" << 4 << 5;
}

// The files, one a slot, on two pages: the second holds what is left.
void PrintCommandTest::sheetsOnTheirPaper()
{
    QFETCH(QStringList, options);
    QFETCH(int, files);
    QFETCH(QString, paper);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QStringList arguments = QStringList{"print", "--planche"} + options;
    for (int i = 0; i < files; ++i)
        arguments << "wide.png";
    const CliRun run = runCli(arguments + QStringList{"--pdf", "sheets.pdf"}, folder_.path());
    QCOMPARE(run.exitCode, 0);
    const QString pdf = folder_.filePath("sheets.pdf");
    QCOMPARE(pdfInfoValue(pdf, "Pages"), QStringLiteral("2"));
    QVERIFY2(pdfInfoValue(pdf, "Page size").contains(paper), qPrintable(pdfInfoValue(pdf, "Page size")));
    const int perPage = columns * rows;
    for (int number = 1; number <= 2; ++number) {
        const QImage page = renderPage(pdf, 150, number);
        const int count = number == 1 ? perPage : files - perPage;
        // gridPageProblems takes no grid size, so it serves only the 3 x 4 layout; other grids are
        // measured by their coloured stretches below.
        if (columns == 3 && rows == 4) {
            const QStringList problems = gridPageProblems(page, 150, count, 3000, 2000, Qt::blue);
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
            continue;
        }
        const auto across = colouredStretchesMm(page, 150, Qt::blue, Qt::Horizontal);
        const auto down = colouredStretchesMm(page, 150, Qt::blue, Qt::Vertical);
        QCOMPARE(int(across.size()), std::min(count, columns));
        // Rows in use, rounded up: on the 4 x 5 sheet, 20 pictures give (20 + 3) / 4 = 5, and the
        // one left over gives (1 + 3) / 4 = 1.
        QCOMPARE(int(down.size()), (count + columns - 1) / columns);
        // A pixel at 150 dpi is about 0.17 mm, so 0.3 mm allows for edge rounding of less than two
        // pixels.
        for (const StretchMm& column : across)
            QVERIFY(std::abs(column.length() - across.front().length()) <= 0.3);
        // 279.4 mm is the height of Letter paper: the last row must end more than 10 mm above the
        // bottom edge. A row with another paper needs its own height here.
        QVERIFY(down.back().to < 279.4 - 10);
    }
    QFile::remove(pdf);
}

void PrintCommandTest::failedPrintLeavesTheOldFile()
{
    // A folder of its own, since the listing at the end must show exactly these two files.
    QTemporaryDir folder;
    writeFile(folder.filePath("old.pdf"), "old");
    // Just the six-byte GIF signature: enough to be taken for a GIF, with no picture data after
    // it.
    writeFile(folder.filePath("bad.gif"), "GIF89a");
    const CliRun run = runCli({"print", "--source", "bad.gif", "--pdf", "old.pdf"}, folder.path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("bad.gif : Image GIF incorrecte.\n"), run.err);
    QCOMPARE(readFile(folder.filePath("old.pdf")), QByteArray("old"));
    QCOMPARE(entriesOf(folder.path()), (QStringList{"bad.gif", "old.pdf"}));
}

void PrintCommandTest::withoutPrinterTheFileFails()
{
    // No scheduler to ask: no default printer.
    QTemporaryDir runtime;
    // Without --pdf the job goes to a printer. The socket path lies in a new, empty folder, so no
    // CUPS server answers there and the printers of the machine running the test have no
    // influence.
    const CliRun run = runCli({"print", "-n", "2", "wide.png"}, folder_.path(),
                              {"CUPS_SERVER=" + runtime.filePath("no-scheduler.sock").toStdString()});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("wide.png : Aucune imprimante par défaut n'est installée.\n"), run.err);
}

// No window is built in this process, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(PrintCommandTest)
#include "PrintCommandTest.moc"
