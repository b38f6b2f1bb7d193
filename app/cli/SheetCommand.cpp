/*
 * Builds a PDF of contact sheets from all the files. The pictures are first turned into JPEG data
 * on several threads, then those that succeeded are closed up in command-line order, and finally
 * one ExportPage is refilled for each page as it is written. The result is the number of files
 * that failed, plus one when the writing itself fails.
 */
#include "app/cli/BatchRun.h"
#include "app/cli/Commands.h"
#include "app/cli/PdfMoment.h"
#include "app/cli/SheetPictures.h"

#include "common/ErrorWords.h"
#include "pdf/report/ExportPage.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

int runSheetCommand(const CliRequest& request)
{
    const std::optional<PdfDateTime> moment = fixedTime();
    ExportPage page(request.paper.value_or(kPaperA4), request.columns, request.rows);
    if (moment)
        page.fixTime(*moment);
    if (!request.title.empty())
        page.PReport1.SetTitle(textStringOfUtf8(request.title));

    // Read on several threads, each into its own place; the files that fail
    // leave theirs empty and are left out of the sheets.
    std::vector<SheetJpeg> read(request.files.size());
    int failed = runBatch(request.files, std::min(availableCores(), 8), [&](std::size_t index) {
        read[index] = sheetJpeg(request.files[index], request.quality);
    });
    // These point into read, which must therefore keep its size and outlive the writing of the
    // pages.
    std::vector<SheetJpeg*> placed;
    for (SheetJpeg& picture : read)
        if (picture.jpeg)
            placed.push_back(&picture);

    if (placed.empty())
        return failed;  // a sheet of nothing is no sheet: an old file stays

    const std::size_t perPage = std::size_t(page.slotCount());
    // Rounded up so that a partly filled last page counts: 13 pictures at 6 a page give (13 + 5) /
    // 6 = 3.
    const int pageCount = static_cast<int>((placed.size() + perPage - 1) / perPage);
    try {
        page.write(request.output, pageCount, [&](int number) {
            for (int slot = 1; slot <= page.slotCount(); ++slot) {
                TPRJpegImage& item = *page.PRJpegImage(slot);
                // Pages count from 0 and slots from 1: with 6 slots, page 1 slot 1 takes picture
                // 6.
                const std::size_t index = std::size_t(number) * perPage + std::size_t(slot - 1);
                if (index < placed.size()) {
                    item.Picture().assignGraphic(placed[index]->jpeg.get());
                    item.setOrientation(placed[index]->orientation);
                } else {
                    // The same slots serve for each page, so those past the last picture would
                    // otherwise still show the previous page's.
                    item.Picture().clear();
                    item.setOrientation(1);
                }
            }
        });
    } catch (...) {
        if (const std::optional<std::string> words = currentErrorWords())
            std::fprintf(stderr, "%s : %s\n", request.output.c_str(), words->c_str());
        ++failed;
    }
    return failed;
}
