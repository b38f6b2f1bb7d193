/*
 * Exports each file as a PDF page whose slots hold copies of its JPEG conversion, one file at a
 * time because they share request.output.
 */
#include "app/cli/BatchRun.h"
#include "app/cli/Commands.h"
#include "app/cli/OpenedSource.h"
#include "app/cli/PdfMoment.h"

#include "pdf/report/ExportPage.h"

int runPdfCommand(const CliRequest& request)
{
    // Parsed before the batch, so a malformed time stops the command before a file is opened.
    const std::optional<PdfDateTime> moment = fixedTime();
    return runBatch(request.files, 1, [&](std::size_t index) {
        const Picture source = openedSource(request.files[index]);
        const Picture result = convertedResult(source, request.quality);
        ExportPage page(request.paper.value_or(kPaperA4));
        if (moment)
            page.fixTime(*moment);
        page.fillSlots(result, request.copies);
        page.write(request.output);
    });
}
