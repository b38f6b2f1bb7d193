// The export's writing phase, as the export window runs it: a JPEG picture
// of a 24-megapixel photo (encoded once, before the runs) in the twelve slots
// of the export page, then the report's BeginDoc and Print, and EndDoc, which
// streams the file onto a temporary beside the target, syncs it and renames
// it. EndDoc is timed against a plain write of the same bytes into a file of
// the same folder followed by fdatasync, in interleaved runs; the medians and
// their ratio are printed, with the peak memory of the export in rasters
// (width x height x 3 bytes).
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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A photo-like picture: gradients, fine texture and noise, so the coder has real work.
QImage photo(int width, int height)
{
    std::mt19937 random(42);
    std::uniform_int_distribution<int> noise(-12, 12);
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const int texture = ((x * 7 + y * 3) % 64) - 32;
            row[3 * x] = uchar(std::clamp(255 * x / width + texture / 2 + noise(random), 0, 255));
            row[3 * x + 1] = uchar(std::clamp(255 * y / height - texture / 3 + noise(random), 0, 255));
            row[3 * x + 2] = uchar(std::clamp(128 + texture + noise(random), 0, 255));
        }
    }
    return image;
}

long statusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The peer: the same bytes written in one go, then fdatasync.
void plainWrite(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    while (fd >= 0 && left > 0) {
        const ssize_t n = ::write(fd, at, left);
        if (n <= 0)
            break;
        at += n;
        left -= std::size_t(n);
    }
    if (fd < 0 || left > 0 || ::fdatasync(fd) != 0 || ::close(fd) != 0) {
        std::fprintf(stderr, "the plain write of %s failed\n", path.c_str());
        std::exit(1);
    }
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
    picture.assignRaster(photo(width, height));
    picture.setCompressionQuality(80);
    const std::size_t jpegBytes = picture.codedBytes().size();
    Picture result;
    result.assignGraphic(&picture);
    ExportPage page;
    page.fillSlots(result, ExportPage::kSlotCount);

    // Peak memory of a first export, beyond what the program held before.
    const long before = statusKb("VmRSS");
    resetPeak();
    page.write(pdfPath);
    const long peak = statusKb("VmHWM");
    const std::string bytes = readBytes(pdfPath);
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
        plainWrite(plainPath, bytes);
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
