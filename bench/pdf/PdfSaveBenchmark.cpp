// The export's writing phase, as the export window runs it: a JPEG picture
// of a 24-megapixel photo (encoded once, before the runs) in the twelve slots
// of the export page, then the report's BeginDoc and Print, and EndDoc, which
// streams the file onto a temporary beside the target, syncs it and renames
// it. EndDoc is timed against a plain write of the same bytes into a file of
// the same folder followed by fdatasync, in interleaved runs; the medians and
// their ratio are printed, with the peak memory of the export in rasters
// (width x height x 3 bytes).
#include "bench/common/Measuring.h"
#include "bench/common/PhotoFiles.h"
#include "imaging/JpegImage.h"
#include "imaging/Picture.h"
#include "pdf/report/ExportPage.h"

#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRuns = 7;

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

}  // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path folder = argc > 1 ? argv[1] : std::filesystem::temp_directory_path();
    const int width = argc > 3 ? std::atoi(argv[2]) : 6000;
    const int height = argc > 3 ? std::atoi(argv[3]) : 4000;
    const std::string pdfPath = (folder / "corvelune-bench-export.pdf").string();
    const std::string plainPath = (folder / "corvelune-bench-plain.pdf").string();
    const double raster = double(width) * height * 3;

    // The result picture, encoded as the first slot printed would encode it.
    TJPEGImage picture;
    picture.assignRaster(photo(width, height, 42));
    picture.setCompressionQuality(80);
    const std::size_t jpegBytes = picture.codedBytes().size();
    Picture result;
    result.assignGraphic(&picture);
    ExportPage page;
    page.fillSlots(result, ExportPage::kSlotCount);

    // Peak memory of a first export, beyond what the program held before.
    const long before = statusKb("VmRSS");
    resetPeakMemory();
    page.write(pdfPath);
    const long peak = statusKb("VmHWM");
    const std::string bytes = readFile(pdfPath);
    std::printf("picture %d x %d, JPEG %zu bytes, PDF %zu bytes\n", width, height, jpegBytes, bytes.size());
    std::printf("peak memory of the export: %.1f MB above the %.1f MB before = %.2f rasters of %.1f MB;"
                " whole process %.2f rasters (the program and the picture's raster included)\n",
                (peak - before) / 1024.0, before / 1024.0, (peak - before) * 1024.0 / raster, raster / 1048576,
                peak * 1024.0 / raster);

    std::vector<double> prints;
    std::vector<double> writes;
    std::vector<double> plains;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = Clock::now();
        page.PReport1.setFileName(pdfPath);
        page.PReport1.BeginDoc();
        page.PReport1.Print(&page.PRPage1);
        const auto printed = Clock::now();
        page.PReport1.EndDoc();
        const auto written = Clock::now();
        prints.push_back(seconds(printed - start));
        writes.push_back(seconds(written - printed));

        const auto plainStart = Clock::now();
        writeAndSync(plainPath, bytes);
        plains.push_back(seconds(Clock::now() - plainStart));
    }

    const double write = median(writes);
    const double plain = median(plains);
    std::printf("BeginDoc + Print: %.1f ms; EndDoc: %.1f ms; plain write + fdatasync of the same bytes: %.1f ms;"
                " ratio %.2f (target <= 1.3; medians of %d interleaved runs)\n",
                median(prints) * 1000, write * 1000, plain * 1000, write / plain, kRuns);
    std::filesystem::remove(pdfPath);
    std::filesystem::remove(plainPath);
    return 0;
}
