#include "app/cli/BatchRun.h"
#include "app/cli/Commands.h"
#include "app/cli/OpenedSource.h"

#include "pdf/report/ExportPage.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Tests fix the moment of the export (dates and image names) through
// CORVELUNE_CLI_FIXED_TIME="YYYY-MM-DD HH:MM:SS"; nothing else reads it.
std::optional<PdfDateTime> fixedTime()
{
    const char* text = std::getenv("CORVELUNE_CLI_FIXED_TIME");
    if (!text || !*text)
        return std::nullopt;
    PdfDateTime moment;
    char separator = 0;
    if (std::sscanf(text, "%4d-%2d-%2d%c%2d:%2d:%2d", &moment.year, &moment.month, &moment.day, &separator,
                    &moment.hour, &moment.minute, &moment.second) != 7)
        throw UsageError(std::string("CORVELUNE_CLI_FIXED_TIME incorrect : « ") + text + " »");
    return moment;
}

} // namespace

int runPdfCommand(const CliRequest& request)
{
    const std::optional<PdfDateTime> moment = fixedTime();
    return runBatch(request.files, 1, [&](std::size_t index) {
        const Picture source = openedSource(request.files[index]);
        const Picture result = convertedResult(source, request.quality);
        ExportPage page;
        if (moment)
            page.fixTime(*moment);
        page.fillSlots(result, request.copies);
        page.write(request.output);
    });
}
