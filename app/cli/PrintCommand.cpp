#include "app/cli/BatchRun.h"
#include "app/cli/Commands.h"
#include "app/cli/OpenedSource.h"

#include "printing/DefaultPrinter.h"
#include "printing/PrintReportImage.h"
#include "printing/PrintReportImagePlus.h"

#include <QFile>

namespace {

void printReport(TReport& report, const std::string& pdf)
{
    if (!pdf.empty()) {
        printToPdfFile(report, QFile::decodeName(pdf.c_str()));
        return;
    }
    printOnDefaultPrinter(report);
}

} // namespace

int runPrintCommand(const CliRequest& request)
{
    return runBatch(request.files, 1, [&](std::size_t index) {
        const Picture source = openedSource(request.files[index]);
        if (request.source) {
            TPrintReportImage report;
            report.PrintImage1.setPicture(&source);
            printReport(report, request.output);
        } else {
            const Picture result = convertedResult(source, request.quality);
            TPrintReportImagePlus report;
            report.fillSlots(result, request.copies);
            printReport(report, request.output);
        }
    });
}
