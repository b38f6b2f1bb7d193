// A sheet of 48 photos of 12 megapixels (4000 x 3000, cjpeg at 90): our
// planche against img2pdf of the same files and montage of the same grid.
// Each is run a few times; the best time and its peak memory are printed.
#include "bench/common/Measuring.h"
#include "bench/common/PhotoFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kPhotos = 48;
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kRuns = 3;

struct Figure {
    double seconds = 0;
    long peakKb = 0;
};

Figure best(const std::vector<std::string>& command)
{
    Figure figure{1e30, 0};
    for (int run = 0; run < kRuns; ++run) {
        const ChildMeasure measure = runMeasured(command);
        if (measure.seconds < 0) {
            std::fprintf(stderr, "bench_sheet: %s failed\n", command.front().c_str());
            std::exit(1);
        }
        if (measure.seconds < figure.seconds)
            figure = {measure.seconds, measure.peakKb};
    }
    return figure;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const QString folder = QDir(argc > 1 ? argv[1] : "/tmp").filePath("corvelune-sheet-bench");
    QDir().mkpath(folder);

    // A few distinct photos, each file its own copy of the bytes.
    std::vector<std::string> files;
    for (int i = 0; i < kPhotos; ++i) {
        const QString jpeg = QDir(folder).filePath(QString("photo%1.jpg").arg(i, 2, 10, QChar('0')));
        if (!QFile::exists(jpeg)) {
            const QString ppm = QDir(folder).filePath("photo.ppm");
            writePpm(ppm, photo(kWidth, kHeight, unsigned(i % 6 + 1)));
            runTimed({"cjpeg", "-quality", "90", "-outfile", jpeg.toStdString(), ppm.toStdString()});
            QFile::remove(ppm);
        }
        files.push_back(jpeg.toStdString());
    }
    const auto out = [&](const char* name) { return QDir(folder).filePath(name).toStdString(); };

    std::vector<std::string> ours{CORVELUNE_CLI, "planche"};
    ours.insert(ours.end(), files.begin(), files.end());
    ours.insert(ours.end(), {"-o", out("ours.pdf")});
    std::vector<std::string> img2pdf{"img2pdf"};
    img2pdf.insert(img2pdf.end(), files.begin(), files.end());
    img2pdf.insert(img2pdf.end(), {"-o", out("img2pdf.pdf")});
    // The export page's grid: 3 x 4 tiles of 217 with the gaps between them,
    // one page of twelve photos a run (within the memory and disk that
    // Debian's ImageMagick policy grants, which also refuses to write PDF:
    // the pages are JPEG files, that a PDF would only wrap).
    std::string pages;
    for (std::size_t first = 0; first < files.size(); first += 12) {
        pages += "montage";
        for (std::size_t i = first; i < std::min(files.size(), first + 12); ++i)
            pages += " " + files[i];
        pages += " -tile 3x4 -geometry 217x217+9+11 -quality 80 " + out("montage") + std::to_string(first / 12)
               + ".jpg || exit 1; ";
    }
    const std::vector<std::string> montage{"sh", "-c", pages};

    const Figure a = best(ours);
    const Figure b = best(img2pdf);
    const Figure c = best(montage);
    const double raster = double(kWidth) * kHeight * 3 / 1024;
    std::printf("48 photos of 12 MP (%.0f MB of JPEG files)\n", double(QFileInfo(QString::fromStdString(files[0])).size()) * kPhotos / 1e6);
    std::printf("%-26s %8s %12s %10s\n", "", "time (s)", "peak (MB)", "rasters");
    for (const auto& [name, figure] : {std::pair{"corvelune-cli planche", a}, std::pair{"img2pdf (one a page)", b},
                                       std::pair{"montage, 4 pages of 3x4", c}})
        std::printf("%-26s %8.2f %12.1f %10.2f\n", name, figure.seconds, figure.peakKb / 1024.0, figure.peakKb / raster);
    std::printf("planche / img2pdf: time %.2f, memory %.2f\n", a.seconds / b.seconds, double(a.peakKb) / double(b.peakKb));
    std::printf("planche / montage: time %.3f, memory %.3f\n", a.seconds / c.seconds, double(a.peakKb) / double(c.peakKb));
    return 0;
}
