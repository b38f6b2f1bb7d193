#include "printing/DefaultPrinter.h"

#include "common/Errors.h"
#include "common/FileWriting.h"
#include "printing/QtPrinterCanvas.h"
#include "printing/Report.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <cmath>

#include <cups/cups.h>
#include <dlfcn.h>

namespace {

QPageSize reportPageSize(const PageSettings& page)
{
    const QSizeF millimetres(static_cast<double>(page.Width() / 10.0L),
                             static_cast<double>(page.Length() / 10.0L));
    const QPageSize size(millimetres, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return size;
}

[[noreturn]] void cannotPrintOn(const QPrinter& printer)
{
    throw EPrinter("Impossible d'imprimer sur " + printer.printerName().toStdString());
}

// CUPS's answer to the last request of this thread. Qt's printing plugin
// brings CUPS in with the first job; the program does not link it, so that
// CUPS and the TLS and Kerberos libraries under it are not loaded at start.
ipp_status_t lastCupsAnswer()
{
    void* cups = ::dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!cups)
        return IPP_STATUS_OK;
    const auto lastError = reinterpret_cast<decltype(&cupsLastError)>(::dlsym(cups, "cupsLastError"));
    const ipp_status_t answer = lastError ? lastError() : IPP_STATUS_OK;
    ::dlclose(cups);
    return answer;
}

// Qt hands the finished page to CUPS when the painter ends but drops the
// answer; CUPS keeps it for this thread, so a job it refused shows here.
bool refusedByCups(const QPrinter& printer)
{
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty())
        return false;
    return lastCupsAnswer() >= IPP_STATUS_ERROR_BAD_REQUEST;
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
        cannotPrintOn(printer);
    QtPrinterCanvas canvas(painter, printer.logicalDpiX(), printer.logicalDpiY(),
                            static_cast<long double>(printable.left()) * 10.0L,
                            static_cast<long double>(printable.top()) * 10.0L);
    try {
        for (int page = 0; page < report.pageCount(); ++page) {
            report.preparePage(page);
            if (page > 0 && !printer.newPage())
                cannotPrintOn(printer);
            report.printOn(canvas);
        }
    } catch (...) {
        printer.abort();
        painter.end();
        throw;
    }
    if (!painter.end() || refusedByCups(printer))
        cannotPrintOn(printer);
}

Paper printerPaper(const QPrinterInfo& info)
{
    const QPageSize size = info.defaultPageSize();
    if (!size.isValid())
        return kPaperA4;
    const QSizeF millimetres = size.size(QPageSize::Millimeter);
    const Paper paper{static_cast<int>(std::lround(millimetres.width() * 10)),
                      static_cast<int>(std::lround(millimetres.height() * 10))};
    // A page given landscape is the same paper.
    return paper.width <= paper.length ? paper : Paper{paper.length, paper.width};
}

void printOnDefaultPrinter(TReport& report)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw EPrinter("Aucune imprimante par défaut n'est installée.");
    if (!report.paperChosen) {
        const Paper paper = printerPaper(info);
        if (paper != report.paper())
            report.layOutOn(paper);
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printOnPrinter(report, printer);
}

void printToPdfFile(TReport& report, const QString& fileName)
{
    // Qt writes the file as it prints: into a file of our own first, so
    // that the target is replaced whole, by the rules of every file we write.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw EFCreateError("Impossible de créer le fichier " + fileName.toStdString());
    const QString printed = scratch.filePath(QStringLiteral("page.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        printOnPrinter(report, printer);
    }
    QFile file(printed);
    if (!file.open(QIODevice::ReadOnly))
        throw EFCreateError("Impossible de créer le fichier " + fileName.toStdString());
    const QByteArray bytes = file.readAll();
    writeFileAtomically(fileName.toStdString(), bytes.constData(), std::size_t(bytes.size()));
}
