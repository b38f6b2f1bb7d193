/*
 * Prints pictures either as one report per file or as contact sheets of all the files in one job.
 * In both forms the report is filled first and then goes through printReport, which settles the
 * paper before it picks a PDF file or the default printer. Sheets read their files on several
 * threads, while the reports per file are made one after another.
 */
#include "app/cli/BatchRun.h"
#include "app/cli/Commands.h"
#include "app/cli/OpenedSource.h"
#include "app/cli/SheetPictures.h"

#include "common/ErrorWords.h"
#include "printing/DefaultPrinter.h"
#include "printing/PrintGrid.h"
#include "printing/PrintReportImage.h"
#include "printing/PrintReportImagePlus.h"
#include "printing/PrintReportSheet.h"

#include <QFile>

#include <algorithm>
#include <cstdio>

namespace {

// A picture of a printed slot needs no more than 300 dots per inch of it.
constexpr int kSheetDotsPerInch = 300;

// Without a chosen paper the report keeps its own layout and paperChosen is left as it was. A
// non-empty output means a PDF file, and the printer is then not used.
void printReport(TReport& report, const CliRequest& request)
{
    if (request.paper) {
        report.layOutOn(*request.paper);
        report.paperChosen = true;
    }
    if (!request.output.empty()) {
        printToPdfFile(report, QFile::decodeName(request.output.c_str()));
        return;
    }
    printOnDefaultPrinter(report);
}

// The sheets of all the files on one job; the files that cannot be read are
// reported and left out.
int printSheets(const CliRequest& request)
{
    TPrintReportSheet report(request.columns, request.rows);
    // The slot is largest on the largest paper, whichever the printer takes.
    const long double side = printGridSlots(kPaperLegal, request.columns, request.rows).front().Width;
    // Slot widths are in tenths of a millimetre, 254 to the inch: a side of 1000 gives 1181.1, cut
    // to 1181, plus 1 makes 1182 pixels, so rounding never falls short of the resolution.
    const int longestSide = static_cast<int>(side * kSheetDotsPerInch / 254.0L) + 1;
    std::vector<Picture> read(request.files.size());
    std::vector<bool> readWell(request.files.size(), false);
    int failed = runBatch(request.files, std::min(availableCores(), 8), [&](std::size_t index) {
        read[index] = printedSheetPicture(request.files[index], longestSide);
        readWell[index] = true;
    });
    // Gathered in command-line order, whatever order the threads finished in.
    std::vector<Picture> pictures;
    for (std::size_t i = 0; i < read.size(); ++i)
        if (readWell[i])
            pictures.push_back(read[i]);
    report.setPictures(pictures);
    try {
        printReport(report, request);
    } catch (...) {
        if (const std::optional<std::string> words = currentErrorWords())
            std::fprintf(stderr, "%s\n", words->c_str());
        // A failed print job counts as one more failure on top of the unreadable files.
        ++failed;
    }
    return failed;
}

} // namespace

int runPrintCommand(const CliRequest& request)
{
    if (request.sheet)
        return printSheets(request);
    return runBatch(request.files, 1, [&](std::size_t index) {
        const Picture source = openedSource(request.files[index]);
        if (request.source) {
            TPrintReportImage report;
            report.PrintImage1.setPicture(&source);
            printReport(report, request);
        } else {
            const Picture result = convertedResult(source, request.quality);
            TPrintReportImagePlus report;
            report.fillSlots(result, request.copies);
            printReport(report, request);
        }
    });
}
