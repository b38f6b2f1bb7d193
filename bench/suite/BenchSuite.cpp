// The side-by-side benchmark that bench/run builds and runs: each figure of
// Corvelune against its peer, run in interleaved pairs, printed as the median
// of the pairs' ratios with its target. Child modes measure the peak memory of
// one command in a fresh process.
#include "bench/common/Measuring.h"
#include "bench/common/PhotoFiles.h"

#include "imaging/JpegImage.h"
#include "imaging/Picture.h"
#include "imaging/Rendering.h"
#include "imaging/decoding/DecoderPool.h"
#include "imaging/decoding/PictureDecoding.h"
#include "imaging/readers/OpenedPicture.h"
#include "pdf/report/ExportPage.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Options {
    std::string cli;           // corvelune-cli of the release build
    std::string cliInProcess;  // the same, reading its pictures in its own process
    std::string oursStartup;   // the window program's start, shown and timed
    std::string bareStartup;   // a bare Qt window, shown and timed
    std::string work;          // folder for the photos and what is written
    int runs = 5;
    int batch = 48;
    int cores = 1;
    std::string only;  // a comma-separated list of groups (photos, batch, startup, memory, cli); all when empty
    bool wants(const std::string& group) const
    {
        return only.empty() || ("," + only + ",").find("," + group + ",") != std::string::npos;
    }
};

struct Figure {
    std::string name;
    double ours = 0;
    double peer = 0;
    double target = 0;  // ratio at most this; 0 for none
    std::string unit = "s";
    double ratio = -1;  // when measured in pairs: the median of their ratios
};

std::vector<Figure> figures;

// The figure's ratio to its peer: the median of its pairs' ratios when it was
// measured in pairs, else the ratio of its two values; -1 when there is none.
double ratioOf(const Figure& figure)
{
    return figure.ratio >= 0 ? figure.ratio : figure.peer > 0 ? figure.ours / figure.peer : -1;
}

// Whether the figure has a target and its ratio is not within it: the row's
// OVER and the closing count.
bool overTarget(const Figure& figure)
{
    const double ratio = ratioOf(figure);
    return figure.target > 0 && !(ratio >= 0 && ratio <= figure.target);
}

void report(const Figure& figure)
{
    figures.push_back(figure);
    const double ratio = ratioOf(figure);
    const char* verdict = figure.target <= 0 ? "" : overTarget(figure) ? "OVER" : "ok";
    char target[32] = "";
    if (figure.target > 0)
        std::snprintf(target, sizeof target, "<= %.3f", figure.target);
    std::printf("%-62s %9.3f %-3s %9.3f %-3s %7.3f  %-9s %s\n", figure.name.c_str(), figure.ours,
                figure.unit.c_str(), figure.peer, figure.unit.c_str(), ratio, target, verdict);
    std::fflush(stdout);
}

// Runs ours and the peer one after the other, `runs` times, and keeps the medians.
void interleaved(const std::string& name, int runs, double target, const std::function<double()>& ours,
                 const std::function<double()>& peer)
{
    // Each pair runs back to back, in turn ours first and peer first, and
    // gives its own ratio: the machine's drift between pairs cancels out.
    std::vector<double> a, b, ratios;
    for (int i = 0; i < runs; ++i) {
        const bool oursFirst = i % 2 == 0;
        const double first = oursFirst ? ours() : peer();
        const double second = oursFirst ? peer() : ours();
        a.push_back(oursFirst ? first : second);
        b.push_back(oursFirst ? second : first);
        if (a.back() >= 0 && b.back() > 0)
            ratios.push_back(a.back() / b.back());
    }
    Figure figure{name, median(a), median(b), target};
    if (!ratios.empty())
        figure.ratio = median(ratios);
    report(figure);
}

double timed(const std::function<void()>& action)
{
    const double start = nowSeconds();
    action();
    return nowSeconds() - start;
}

std::string path(const Options& options, const std::string& name)
{
    return options.work + "/" + name;
}

// A photo as a JPEG file (cjpeg at 90, as cameras write them) and the PPM of
// the pixels Ouvrir decodes from it (djpeg -dct float).
void makePhoto(const Options& options, const std::string& name, int width, int height, unsigned seed)
{
    const std::string ppm = path(options, name + ".source.ppm");
    writePpm(QString::fromStdString(ppm), photo(width, height, seed));
    runTimed({"cjpeg", "-quality", "90", "-outfile", path(options, name + ".jpg"), ppm});
    runTimed({"djpeg", "-dct", "float", "-outfile", path(options, name + ".ppm"), path(options, name + ".jpg")});
    QFile::remove(QString::fromStdString(ppm));
}

// One Enregistrer of the source: rendered on white, handed to the result
// pane, encoded and written whole.
void enregistrer(const Picture& source, Picture& result, const std::string& target)
{
    TJPEGImage jpeg = jpegOnWhite(source, 80);
    result.assignGraphic(&jpeg);
    jpeg.saveToFile(target);
}

void photoFigures(const Options& options, const std::string& name, const char* label)
{
    const std::string jpg = path(options, name + ".jpg"), ppm = path(options, name + ".ppm");
    const std::string out = path(options, name + "-out.jpg"), peerOut = path(options, name + "-peer.jpg");
    const std::string lbl = label;

    // Through the decoding worker (its start excluded: the windows keep one
    // ready) against the same reading in this process.
    DecoderPool::shared().prestart();
    interleaved("Ouvrir " + lbl + ": through the worker / in process", options.runs, name == "p24" ? 1.05 : 0,
                [&] { return timed([&] { decodePictureFile(jpg, DecodeMode::Opened); }); },
                [&] { return timed([&] { readAsOpened(jpg); }); });

    // The target of Ouvrir is set on the 24 MP photo; 100 MP is shown beside it.
    interleaved("Ouvrir " + lbl + " (in process) / djpeg -dct float", options.runs, name == "p24" ? 1.05 : 0,
                [&] { return timed([&] { readAsOpened(jpg); }); },
                [&] { return runTimed({"djpeg", "-dct", "float", "-outfile", "/dev/null", jpg}); });

    Picture source, result;
    source.setGraphic(readAsOpened(jpg));
    interleaved("Enregistrer " + lbl + " (in process) / cjpeg -dct float -baseline", options.runs, 1.05,
                [&] { return timed([&] { enregistrer(source, result, out); }); },
                [&] {
                    return runTimed({"cjpeg", "-dct", "float", "-baseline", "-quality", "80", "-outfile", peerOut,
                                     ppm});
                });

    interleaved("open + save " + lbl + ": corvelune-cli jpeg / djpeg | cjpeg", options.runs, name == "p1" ? 1.5 : 0,
                [&] { return runTimed({options.cli, "jpeg", "-j", "1", "--force", "-o", options.work + "/cli", jpg}); },
                [&] {
                    return runShellTimed("djpeg -dct float '" + jpg
                                         + "' | cjpeg -dct float -baseline -quality 80 > '" + peerOut + "'");
                });

    // The export's writing phase: the JPEG data already encoded and shared,
    // as in a second export of the same result picture.
    {
        Picture converted;
        const TJPEGImage jpeg = jpegOnWhite(source, 80);
        converted.assignGraphic(&jpeg);
        ExportPage page;
        page.fillSlots(converted, 12);
        const std::string pdf = path(options, name + "-write.pdf");
        page.write(pdf);
        const std::string bytes = readFile(pdf);
        interleaved("12-copy export " + lbl + ", writing phase / write + fdatasync", options.runs, 1.3,
                    [&] { return timed([&] { page.write(pdf); }); },
                    [&] { return timed([&] { writeAndSync(path(options, name + "-plain.bin"), bytes); }); });
    }

    std::string twelve;
    for (int i = 0; i < 12; ++i)
        twelve += " '" + peerOut + "'";
    interleaved("12-copy export " + lbl + ": corvelune-cli pdf / djpeg | cjpeg + img2pdf", options.runs, 0.6,
                [&] { return runTimed({options.cli, "pdf", "-n", "12", jpg, "-o", path(options, name + "-cli.pdf")}); },
                [&] {
                    return runShellTimed("djpeg -dct float '" + jpg + "' | cjpeg -dct float -baseline -quality 80 > '"
                                         + peerOut + "' && img2pdf" + twelve + " -o '" + path(options, name + "-peer.pdf")
                                         + "'");
                });
}

void batchFigures(const Options& options)
{
    std::vector<std::string> files;
    for (int i = 0; i < options.batch; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "batch/b%02d", i);
        files.push_back(path(options, std::string(name) + ".jpg"));
    }
    auto cli = [&](const std::string& program, int jobs, const std::string& folder) {
        std::vector<std::string> command{program, "jpeg", "-j", std::to_string(jobs), "--force", "-o", folder};
        command.insert(command.end(), files.begin(), files.end());
        return runTimed(command);
    };
    // The peer is the batch program built to read its pictures in its own
    // process, as it did before they were read by workers.
    interleaved("batch of " + std::to_string(options.batch) + " (24 MP), -j " + std::to_string(options.cores)
                    + ": workers / in process (throughput >= 0.95)",
                options.runs, 1 / 0.95, [&] { return cli(options.cli, options.cores, path(options, "batch-all")); },
                [&] { return cli(options.cliInProcess, options.cores, path(options, "batch-in")); });

    std::vector<std::string> mogrify{"mogrify", "-path", path(options, "batch-mogrify"), "-quality", "80"};
    mogrify.insert(mogrify.end(), files.begin(), files.end());

    std::vector<double> all, one, theirs;
    for (int i = 0; i < options.runs; ++i) {
        all.push_back(cli(options.cli, options.cores, path(options, "batch-all")));
        one.push_back(cli(options.cli, 1, path(options, "batch-one")));
        theirs.push_back(runTimed(mogrify));
    }
    const std::string n = std::to_string(options.batch);
    const int counted = std::min(options.cores, 8);
    report({"batch of " + n + " (24 MP): -j " + std::to_string(options.cores) + " / -j 1", median(all), median(one),
            1.0 / (0.7 * counted)});
    report({"batch of " + n + " (24 MP): -j " + std::to_string(options.cores) + " / mogrify -quality 80", median(all),
            median(theirs), 0.5});
}

// From the spawn to the moment the program says its first window's first frame was shown.
double startupSeconds(const std::string& program)
{
    const long long spawned = realTimeNanoseconds();
    const std::string said = runCaptured({program});
    long long shown = 0;
    if (std::sscanf(said.c_str(), "shown %lld", &shown) != 1)
        return -1;
    return double(shown - spawned) / 1e9;
}

// From the spawn of "PROGRAM FILE" to the first picture in the source pane
// and to the whole one; negative when the program did not say.
std::pair<double, double> firstPaintSeconds(const std::string& program, const std::string& file)
{
    const long long spawned = realTimeNanoseconds();
    const std::string said = runCaptured({program, file});
    long long painted = 0, whole = 0;
    if (std::sscanf(said.c_str(), "painted %lld whole %lld", &painted, &whole) != 2)
        return {-1, -1};
    return {double(painted - spawned) / 1e9, double(whole - spawned) / 1e9};
}

void firstPaintFigure(const Options& options)
{
    // Its own pairs: the first picture and the whole one come from the same run.
    std::vector<double> first, whole, ratios;
    for (int i = 0; i < std::max(options.runs, 11); ++i) {
        const auto [painted, done] = firstPaintSeconds(options.oursStartup, path(options, "p24.jpg"));
        if (painted < 0 || done <= 0)
            continue;
        first.push_back(painted);
        whole.push_back(done);
        ratios.push_back(painted / done);
    }
    Figure figure{"corvelune photo.jpg (24 MP): first picture in the pane / whole one", median(first), median(whole), 0};
    if (!ratios.empty())
        figure.ratio = median(ratios);
    report(figure);
    std::printf("%-62s %9.1f ms (at most 118.5: half of 237)\n", "  first picture in the pane", median(first) * 1000);
}

void startupFigure(const Options& options)
{
    interleaved("start-up to the first frame / bare Qt window", std::max(options.runs, 21), 1.2,
                [&] { return startupSeconds(options.oursStartup); },
                [&] { return startupSeconds(options.bareStartup); });
}

// The child's peak above its own size before the command, in rasters.
double peakRasters(const Options& options, const char* mode, const std::string& name)
{
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    const std::string said = runCaptured({self, mode, path(options, name + ".jpg"), path(options, name + "-mem.out")});
    double rasters = -1;
    std::sscanf(said.c_str(), "%lf", &rasters);
    return rasters;
}

void memoryFigures(const Options& options, const std::string& name, const char* label)
{
    for (const auto& [mode, what, target] :
         {std::tuple{"--memory-save", "open + Convertir + Enregistrer", 1.3}, std::tuple{"--memory-export", "12-copy export", 1.4}}) {
        std::vector<double> peaks;
        for (int i = 0; i < options.runs; ++i)
            peaks.push_back(peakRasters(options, mode, name));
        report({std::string("peak memory, ") + what + " " + label + " / one raster", median(peaks), 1, target,
                "r"});
    }
}

// Child mode: one command in this fresh process; prints the peak resident
// size it added, in rasters of the picture.
int memoryChild(const std::string& mode, const std::string& jpg, const std::string& out)
{
    const long before = statusKb("VmRSS");
    resetPeakMemory();
    Picture source, result;
    source.setGraphic(readAsOpened(jpg));
    const double raster = double(source.width()) * source.height() * 3 / 1024.0;
    // Convertir, then Enregistrer or the export of twelve copies.
    const TJPEGImage converted = jpegOnWhite(source, 80);
    result.assignGraphic(&converted);
    if (mode == "--memory-save") {
        enregistrer(source, result, out);
    } else {
        ExportPage page;
        page.fillSlots(result, 12);
        page.write(out);
    }
    std::printf("%.3f\n", double(statusKb("VmHWM") - before) / raster);
    return 0;
}

double loadAverage()
{
    double load = -1;
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1)
            load = -1;
        std::fclose(file);
    }
    return load;
}

} // namespace

int main(int argc, char** argv)
{
    // The suite itself draws offscreen; the programs it starts keep the
    // environment's platform (the start-up figure is taken on the X server).
    std::vector<char*> qtArguments(argv, argv + argc);
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    qtArguments.insert(qtArguments.begin() + 1, {platformOption, offscreen});
    int qtCount = int(qtArguments.size());
    qtArguments.push_back(nullptr);
    QGuiApplication application(qtCount, qtArguments.data());
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && (args[0] == "--memory-save" || args[0] == "--memory-export"))
        return memoryChild(args[0], args[1], args[2]);

    Options options;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        const std::string& key = args[i];
        const std::string& value = args[i + 1];
        if (key == "--cli")
            options.cli = value;
        else if (key == "--cli-in-process")
            options.cliInProcess = value;
        else if (key == "--ours-startup")
            options.oursStartup = value;
        else if (key == "--bare-startup")
            options.bareStartup = value;
        else if (key == "--work")
            options.work = value;
        else if (key == "--runs")
            options.runs = std::stoi(value);
        else if (key == "--batch")
            options.batch = std::stoi(value);
        else if (key == "--cores")
            options.cores = std::stoi(value);
        else if (key == "--only")
            options.only = value;
    }
    if (options.cli.empty() || options.work.empty()) {
        std::fprintf(stderr, "bench_suite --cli CLI --cli-in-process CLI --ours-startup PROG --bare-startup PROG --work DIR [--runs N] "
                             "[--batch N] [--cores N] [--only photos,batch,startup,memory,cli]\n");
        return 2;
    }
    for (const char* folder : {"", "/cli", "/batch", "/batch-in", "/batch-all", "/batch-one", "/batch-mogrify"})
        QDir().mkpath(QString::fromStdString(options.work + folder));

    std::printf("making the photos (24 MP 6000 x 4000, 100 MP 12000 x 8334, %d batch photos of 24 MP)...\n",
                options.batch);
    std::fflush(stdout);
    makePhoto(options, "p24", 6000, 4000, 1);
    makePhoto(options, "p100", 12000, 8334, 2);
    for (int i = 0; i < options.batch && options.wants("batch"); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "batch/b%02d", i);
        makePhoto(options, name, 6000, 4000, unsigned(10 + i));
        QFile::remove(QString::fromStdString(path(options, std::string(name) + ".ppm")));
    }

    std::printf("load average %.2f at the start; %d cores; median ratios of %d interleaved pairs\n\n", loadAverage(),
                options.cores, options.runs);
    std::printf("%-62s %13s %13s %7s  %-9s\n", "figure (r: rasters of w x h x 3 bytes)", "ours", "peer", "ratio",
                "target");
    if (options.wants("cli")) {
        makePhoto(options, "p1", 1224, 816, 3);
        const std::string jpg = path(options, "p1.jpg"), peerOut = path(options, "p1-peer.jpg");
        interleaved("open + save 1 MP: corvelune-cli jpeg (its worker's start too) / djpeg | cjpeg",
                    std::max(options.runs, 11), 1.5,
                    [&] { return runTimed({options.cli, "jpeg", "-j", "1", "--force", "-o", options.work + "/cli", jpg}); },
                    [&] {
                        return runShellTimed("djpeg -dct float '" + jpg
                                             + "' | cjpeg -dct float -baseline -quality 80 > '" + peerOut + "'");
                    });
    }
    if (options.wants("photos")) {
        photoFigures(options, "p24", "24 MP");
        photoFigures(options, "p100", "100 MP");
    }
    if (options.wants("batch"))
        batchFigures(options);
    if (options.wants("startup") && !options.oursStartup.empty() && !options.bareStartup.empty()) {
        startupFigure(options);
        firstPaintFigure(options);
    }
    if (options.wants("memory")) {
        memoryFigures(options, "p24", "24 MP");
        memoryFigures(options, "p100", "100 MP");
    }
    std::printf("\nload average %.2f at the end\n", loadAverage());

    const auto over = std::count_if(figures.begin(), figures.end(), overTarget);
    std::printf("%d of the figures with a target are over it\n", int(over));
    return 0;
}
