#include "printing/DefaultPrinter.h"

#include "common/Errors.h"
#include "common/FileReplacement.h"
#include "printing/QtPrinterCanvas.h"
#include "printing/Report.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

QPageSize reportPageSize(const PageSettings& page)
{
    const QSizeF millimetres(static_cast<double>(page.Width() / 10.0L),
                             static_cast<double>(page.Length() / 10.0L));
    const QPageSize size(millimetres, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return size;
}

}  // namespace

void printOnPrinter(TReport& report, QPrinter& printer)
{
    printer.setDocName(report.reportTitle);
    printer.setPageSize(reportPageSize(report.page));
    printer.setPageOrientation(report.page.portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    printer.setCopyCount(report.printerSettings.copies);
    printer.setDuplex(report.printerSettings.duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
    printer.setPrintRange(QPrinter::AllPages);
    if (report.printerSettings.automaticBin)
        printer.setPaperSource(QPrinter::Auto);
    printer.setColorMode(QPrinter::Color);

    // The device's origin is the corner of what the printer can reach: its
    // physical margins are the page's unprintable offsets.
    printer.setFullPage(false);
    printer.setPageMargins(printer.pageLayout().minimumMargins(), printer.pageLayout().units());
    const QRectF printable = printer.pageRect(QPrinter::Millimeter);

    QPainter painter;
    if (!painter.begin(&printer))
        throw EInvalidOperation("Impossible d'imprimer sur " + printer.printerName().toStdString());
    QtPrinterCanvas canvas(painter, printer.logicalDpiX(), printer.logicalDpiY(),
                            static_cast<long double>(printable.left()) * 10.0L,
                            static_cast<long double>(printable.top()) * 10.0L);
    try {
        report.printOn(canvas);
    } catch (...) {
        printer.abort();
        painter.end();
        throw;
    }
    if (!painter.end())
        throw EInvalidOperation("Impossible d'imprimer sur " + printer.printerName().toStdString());
}

void printOnDefaultPrinter(TReport& report)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return;
    QPrinter printer(info, QPrinter::HighResolution);
    printOnPrinter(report, printer);
}

bool hasDefaultPrinter()
{
    return !QPrinterInfo::defaultPrinter().isNull();
}

void printToPdfFile(TReport& report, const QString& fileName)
{
    FileReplacement file(fileName.toStdString());
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file.temporaryPath()));
        printOnPrinter(report, printer);
    }
    file.commit();
}
