// A real print: the reports go to the default printer, a cups-pdf queue set
// up by scripts/cups.sh, and the PDF that CUPS makes is measured. Then, with
// no scheduler to reach or a queue that refuses jobs, printing says so.
#include "common/Errors.h"
#include "printing/DefaultPrinter.h"
#include "printing/PrintReportImage.h"
#include "printing/PrintReportImagePlus.h"
#include "tests/support/ExpectError.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/PdfChecks.h"
#include "tests/support/PrintedPages.h"
#include "tests/support/QtTestChecks.h"
#include "tests/support/TestPictures.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <unistd.h>

namespace {

QSet<QString> pdfsIn(const QString& folder)
{
    const QStringList names = QDir(folder).entryList({"*.pdf"}, QDir::Files);
    return QSet<QString>(names.begin(), names.end());
}

bool queueEmpty()
{
    const ToolRun lpstat = runTool({"lpstat", "-o"});
    return lpstat.exitCode == 0 && QByteArray::fromStdString(lpstat.out).trimmed().isEmpty();
}

}  // namespace

class CupsPrintTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void printsThroughCups_data();
    void printsThroughCups();
    void letterQueueGetsLetterPages();
    void withoutSchedulerSaysSo();
    void refusedJobSaysSo();

private:
    // Waits until the queue is empty and a new PDF has appeared; returns its path.
    QString waitForNewPdf(const QSet<QString>& before);

    QString out_;
};

void CupsPrintTest::initTestCase()
{
    if (geteuid() != 0)
        QSKIP_FOR_WANT_OF("starting cupsd needs root (scripts/cups.sh start)");
    if (!QFileInfo::exists("/usr/sbin/cupsd"))
        QSKIP_FOR_WANT_OF("/usr/sbin/cupsd is missing (package cups)");
    out_ = qEnvironmentVariable("CORVELUNE_CUPS_PDF_OUT");
    if (out_.isEmpty() || !QFileInfo(out_).isDir())
        QSKIP_FOR_WANT_OF("CORVELUNE_CUPS_PDF_OUT does not name the cups-pdf folder (run scripts/cups.sh start)");
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull())
        QSKIP_FOR_WANT_OF("no default printer (is the scheduler of scripts/cups.sh running?)");
    QVERIFY(queueEmpty());
}

QString CupsPrintTest::waitForNewPdf(const QSet<QString>& before)
{
    const QDeadlineTimer deadline(90000);
    while (!deadline.hasExpired()) {
        if (queueEmpty()) {
            const QSet<QString> added = pdfsIn(out_) - before;
            if (!added.isEmpty())
                return QDir(out_).filePath(*added.begin());
        }
        QThread::msleep(100);
    }
    return {};
}

void CupsPrintTest::printsThroughCups_data()
{
    QTest::addColumn<int>("count");  // -1: the single-image report
    QTest::addColumn<QColor>("color");
    QTest::newRow("single image") << -1 << QColor(Qt::red);
    QTest::newRow("N=0") << 0 << QColor(Qt::blue);
    QTest::newRow("N=5") << 5 << QColor(Qt::blue);
    QTest::newRow("N=12") << 12 << QColor(Qt::red);
}

void CupsPrintTest::printsThroughCups()
{
    QFETCH(int, count);
    QFETCH(QColor, color);
    const Picture picture = solidPicture(3000, 2000, color);
    const QSet<QString> before = pdfsIn(out_);
    if (count < 0) {
        TPrintReportImage report;
        report.PrintImage1.setPicture(&picture);
        printOnDefaultPrinter(report);
    } else {
        TPrintReportImagePlus report;
        report.fillSlots(picture, count);
        printOnDefaultPrinter(report);
    }
    const QString pdf = waitForNewPdf(before);
    QVERIFY2(!pdf.isEmpty(), "no PDF came out of the queue");
    // cups-pdf names the file after the job title and writes the title's
    // bytes, in parentheses, as the document title: pdfinfo reads them as Latin-1.
    QVERIFY2(QFileInfo(pdf).fileName().contains("avant_impression"), qPrintable(pdf));
    const QString title = QString::fromUtf8(pdfInfoValue(pdf, "Title").toLatin1());
    QCOMPARE(title, QStringLiteral("( Aperçu avant impression)"));
    QCOMPARE(pdfInfoValue(pdf, "Pages"), QStringLiteral("1"));
    QCOMPARE(pdfInfoValue(pdf, "Page size"), QStringLiteral("595 x 842 pts (A4)"));

    const QImage page = renderFirstPage(pdf, 150);
    const QStringList problems = count < 0 ? singlePageProblems(page, 150, 3000, 2000, color)
                                           : gridPageProblems(page, 150, count, 3000, 2000, color);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
}

// The queue "Letter" of scripts/cups.sh, made the default printer for this
// process (PRINTER, as CUPS reads it): both reports come out on Letter pages,
// laid out on them whole with the margins they have on A4.
void CupsPrintTest::letterQueueGetsLetterPages()
{
    if (QPrinterInfo::printerInfo("Letter").isNull())
        QSKIP_FOR_WANT_OF("no queue Letter (scripts/cups.sh start adds it)");
    const bool hadPrinter = qEnvironmentVariableIsSet("PRINTER");
    const QByteArray previous = qgetenv("PRINTER");
    qputenv("PRINTER", "Letter");
    const auto restore = qScopeGuard([&] {
        if (hadPrinter)
            qputenv("PRINTER", previous);
        else
            qunsetenv("PRINTER");
    });
    QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), QStringLiteral("Letter"));
    constexpr int dpi = 150;
    constexpr double widthMm = 215.9;
    constexpr double lengthMm = 279.4;
    constexpr double tolerance = 0.3;

    const Picture wide = solidPicture(3000, 2000, Qt::blue);
    QSet<QString> before = pdfsIn(out_);
    TPrintReportImagePlus grid;
    grid.fillSlots(wide, 12);
    printOnDefaultPrinter(grid);
    QString pdf = waitForNewPdf(before);
    QVERIFY2(!pdf.isEmpty(), "no PDF came out of the queue");
    QCOMPARE(pdfInfoValue(pdf, "Page size"), QStringLiteral("612 x 792 pts (letter)"));
    QImage page = renderFirstPage(pdf, dpi);
    const std::vector<StretchMm> across = colouredStretchesMm(page, dpi, Qt::blue, Qt::Horizontal);
    const std::vector<StretchMm> down = colouredStretchesMm(page, dpi, Qt::blue, Qt::Vertical);
    QCOMPARE(int(across.size()), 3);
    QCOMPARE(int(down.size()), 4);
    // Square slots, the pictures fitted across them, the grid centred and
    // inside the 10 mm margins with the band's own space below it.
    const double side = across.front().length();
    for (const StretchMm& column : across)
        QVERIFY(std::abs(column.length() - side) <= tolerance);
    for (const StretchMm& row : down)
        QVERIFY(std::abs(row.length() - side * 2 / 3) <= tolerance);
    QVERIFY2(std::abs(across.front().from - (widthMm - across.back().to)) <= tolerance,
             qPrintable(QString("%1 %2").arg(across.front().from).arg(across.back().to)));
    QVERIFY(across.front().from >= 10 + 5.29 - tolerance);
    const double lastSlotBottom = down.back().to + side / 6;
    QVERIFY2(lengthMm - lastSlotBottom >= 10 + 5.29 + 11.1 - tolerance, qPrintable(QString::number(lastSlotBottom)));

    // The source alone, taller than its slot: the slot's sides where they are
    // on A4, its foot as far from the paper's as there.
    const Picture tall = solidPicture(2000, 3000, Qt::red);
    before = pdfsIn(out_);
    TPrintReportImage single;
    single.PrintImage1.setPicture(&tall);
    printOnDefaultPrinter(single);
    pdf = waitForNewPdf(before);
    QVERIFY2(!pdf.isEmpty(), "no PDF came out of the queue");
    QCOMPARE(pdfInfoValue(pdf, "Page size"), QStringLiteral("612 x 792 pts (letter)"));
    page = renderFirstPage(pdf, dpi);
    const QRectF found = colouredBoxMm(page, dpi, QRectF(0, 0, widthMm, lengthMm), Qt::red);
    const QRectF slot(QPointF(20.3729, 20.3729), QPointF(widthMm - 20.2938, lengthMm - 22.6271));
    const QRectF expected = fittedMm(slot, 2000, 3000);
    QVERIFY2(std::abs(found.top() - expected.top()) <= tolerance && std::abs(found.bottom() - expected.bottom()) <= tolerance
                 && std::abs(found.center().x() - expected.center().x()) <= tolerance,
             qPrintable(QString("(%1, %2)-(%3, %4)").arg(found.left()).arg(found.top()).arg(found.right()).arg(found.bottom())));
}

void CupsPrintTest::withoutSchedulerSaysSo()
{
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QSet<QString> before = pdfsIn(out_);
    ToolOptions options;
    options.timeoutMs = 60000;
    options.environment = {"CUPS_SERVER=" + runtime.filePath("no-scheduler.sock").toStdString(),
                           "QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + runtime.path().toStdString()};
    const ToolRun helper = runTool({NO_PRINTER_HELPER}, options);
    QCOMPARE(helper.exitCode, 0);
    const std::string said = "Aucune imprimante par défaut n'est installée.\n";
    QCOMPARE(QString::fromStdString(helper.out), QString::fromStdString(said + said));
    QCOMPARE(QByteArray::fromStdString(helper.err), QByteArray());

    QThread::msleep(1500);
    QVERIFY(queueEmpty());
    QCOMPARE(pdfsIn(out_), before);
}

void CupsPrintTest::refusedJobSaysSo()
{
    // The queue stays the default printer but takes no job.
    const QString queue = QPrinterInfo::defaultPrinter().printerName();
    QCOMPARE(runTool({"cupsreject", queue.toStdString()}).exitCode, 0);
    const auto accept = qScopeGuard([&]() { runTool({"cupsaccept", queue.toStdString()}); });
    const QSet<QString> before = pdfsIn(out_);
    const Picture picture = solidPicture(300, 200, Qt::red);
    TPrintReportImage report;
    report.PrintImage1.setPicture(&picture);
    QVERIFY_CHECK(expectError<EPrinter>([&] { printOnDefaultPrinter(report); },
                                        "Impossible d'imprimer sur " + queue.toStdString()));
    QThread::msleep(1500);
    QVERIFY(queueEmpty());
    QCOMPARE(pdfsIn(out_), before);
}

QTEST_MAIN(CupsPrintTest)
#include "CupsPrintTest.moc"
