// The Qt printer canvas, printing the reports into a PDF file with no
// printing system: page, title, one embedded drawing however many slots show
// it, and every picture where it belongs on paper.
#include "printing/DefaultPrinter.h"
#include "printing/PrintReportImage.h"
#include "printing/PrintReportImagePlus.h"
#include "printing/QtPrinterCanvas.h"
#include "tests/support/PdfChecks.h"
#include "tests/support/PrintedPages.h"
#include "tests/support/TestPictures.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

// Prints the reports through the real Qt painting code and measures the outcome. The page tests
// write a PDF into a temporary folder, read its properties and embedded images back, then render
// it at 150 dpi and look for the coloured pictures. The drawing tests need no file: one counts the
// drawings a canvas makes while painting onto an image, the other checks the scaling step alone.
class PrintToPdfTest : public QObject {
    Q_OBJECT
private slots:
    void gridPage_data();
    void gridPage();
    void singlePage();
    void drawsEachPictureOnce();
    void scaledDrawingNeverEnlarges();

private:
    QTemporaryDir dir_;
};

void PrintToPdfTest::gridPage_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("embedded");  // the drawing in the file: a square's size at 1200 dpi, or less
    QTest::newRow("N=0") << 0 << QSize(3000, 2000) << QSize();
    // A square is 574.146 tenths of a millimetre wide: 574.146 / 254 * 1200 = 2712.5008, rounded
    // to 2713 dots. The height keeps the 3:2 shape: 2713 * 2000 / 3000 = 1808.67, cut to 1808.
    QTest::newRow("N=5 wide") << 5 << QSize(3000, 2000) << QSize(2713, 1808);
    QTest::newRow("N=12 wide") << 12 << QSize(3000, 2000) << QSize(2713, 1808);
    // Filling the square would take about 1808 x 2713 dots, more than the picture has, so its own
    // 600 x 900 pixels are embedded and the page enlarges them.
    QTest::newRow("N=7 tall, enlarged") << 7 << QSize(600, 900) << QSize(600, 900);
}

void PrintToPdfTest::gridPage()
{
    QFETCH(int, count);
    QFETCH(QSize, picture);
    QFETCH(QSize, embedded);
    TPrintReportImagePlus report(96);
    report.fillSlots(solidPicture(picture.width(), picture.height(), Qt::blue), count);
    const QString pdf = dir_.filePath(QStringLiteral("grid-%1.pdf").arg(count));
    printToPdfFile(report, pdf);

    QCOMPARE(pdfInfoValue(pdf, "Pages"), QStringLiteral("1"));
    QVERIFY2(pdfInfoValue(pdf, "Page size").contains("(A4)"), qPrintable(pdfInfoValue(pdf, "Page size")));
    QCOMPARE(pdfInfoValue(pdf, "Title"), QStringLiteral("Aperçu avant impression"));  // pdfinfo trims

    // Every square shows the same image object, held once in the file.
    const std::vector<std::string> lines = pdfImageList(pdf.toStdString());
    // One line per use of an image, so N=0 gives none and its empty QSize is never compared.
    QCOMPARE(int(lines.size()), count);
    QSet<QString> objects;
    for (const std::string& line : lines) {
        const QStringList columns = QString::fromStdString(line).simplified().split(' ');
        QCOMPARE(QSize(columns[3].toInt(), columns[4].toInt()), embedded);
        objects.insert(columns[10]);
    }
    QCOMPARE(objects.size(), count > 0 ? 1 : 0);

    const QStringList problems =
        gridPageProblems(renderFirstPage(pdf, 150), 150, count, picture.width(), picture.height(), Qt::blue);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
}

void PrintToPdfTest::singlePage()
{
    TPrintReportImage report(96);
    const Picture source = solidPicture(3000, 2000, Qt::red);
    report.PrintImage1.setPicture(&source);
    const QString pdf = dir_.filePath("single.pdf");
    printToPdfFile(report, pdf);
    QCOMPARE(pdfInfoValue(pdf, "Pages"), QStringLiteral("1"));
    const QStringList problems = singlePageProblems(renderFirstPage(pdf, 150), 150, 3000, 2000, Qt::red);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
}

void PrintToPdfTest::drawsEachPictureOnce()
{
    // Twelve slots of one picture, then of two pictures of the same size.
    QImage device(1000, 1400, QImage::Format_RGB32);
    TPrintReportImagePlus report(96);
    report.fillSlots(solidPicture(1000, 800, Qt::red), 12);
    {
        // The block ends this painter before the next one opens, as a paint device takes one
        // active painter at a time.
        QPainter painter(&device);
        QtPrinterCanvas canvas(painter, 120, 120, 0, 0);
        report.printOn(canvas);
        QCOMPARE(canvas.drawingsMade(), 1);
    }
    // Same size as the red picture, so size alone cannot tell them apart. Eleven red slots and
    // this green one make two drawings.
    const Picture other = solidPicture(1000, 800, Qt::green);
    report.PrintImageAdapter(7).setPicture(&other);
    QPainter painter(&device);
    QtPrinterCanvas canvas(painter, 120, 120, 0, 0);
    report.printOn(canvas);
    QCOMPARE(canvas.drawingsMade(), 2);
}

void PrintToPdfTest::scaledDrawingNeverEnlarges()
{
    QImage image(300, 200, QImage::Format_RGB888);
    image.fill(Qt::red);
    QCOMPARE(scaledForPrinting(image, QSize(150, 100)).size(), QSize(150, 100));
    // An equal cacheKey means the same pixel data came back, not a redrawn copy.
    QCOMPARE(scaledForPrinting(image, QSize(3000, 2000)).cacheKey(), image.cacheKey());
    QVERIFY(scaledForPrinting(image, QSize()).isNull());
}

QTEST_MAIN(PrintToPdfTest)
#include "PrintToPdfTest.moc"
