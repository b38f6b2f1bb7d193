// Ouvrir of a large JPEG against `djpeg -dct float`, Enregistrer's encode and
// write against `cjpeg -dct float -baseline -quality 80` of the same pixels,
// each the best of several runs measured in the same process run, and the
// peak memory of open + Convertir + Enregistrer in rasters.
#include "bench/common/Measuring.h"
#include "bench/common/PhotoFiles.h"
#include "imaging/Bitmap.h"
#include "imaging/readers/OpenedPicture.h"
#include "imaging/JpegImage.h"
#include "imaging/Picture.h"
#include "imaging/Rendering.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <random>

namespace {

constexpr int kRuns = 5;

// Blocks until the program ends, so a timing around it includes starting the process. A program
// that cannot start or crashes also gives a nonzero result; it is reported and the benchmark goes
// on.
void runTool(const QString& program, const QStringList& arguments)
{
    if (QProcess::execute(program, arguments) != 0)
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
}

// Ouvrir's work: read by extension, then the JPEG picture becomes a raster.
void openIntoPane(Picture& pane, const QString& path)
{
    pane.clear();
    pane.setGraphic(readAsOpened(path.toStdString()));
}

// Convertir and Enregistrer's work on the panes.
void saveFromPane(const Picture& source, Picture& result, const QString& path)
{
    // Quality 80 in colour has to match the cjpeg command in main, or the ratio and the byte
    // comparison would set different work side by side.
    TJPEGImage jpeg;
    jpeg.assignRaster(renderOnWhite(source));
    jpeg.setCompressionQuality(80);
    jpeg.setGrayscale(false);
    result.assignGraphic(&jpeg);
    jpeg.saveToFile(path.toStdString());
}

// Child mode: one open + Convertir + Enregistrer, then the peak resident size.
int memoryRun(const QString& jpegPath, const QString& outPath)
{
    // VmHWM only rises, so this first reading is the floor that the later peak is compared with.
    // It needs a process of its own, as the timed runs would already have raised the mark.
    const long before = statusKb("VmHWM");
    Picture source, result;
    openIntoPane(source, jpegPath);
    // This picture and both panes live until the function returns, so what they hold counts while
    // saveFromPane renders and encodes again.
    TJPEGImage convert;
    convert.assignRaster(renderOnWhite(source));
    convert.setCompressionQuality(80);
    result.assignGraphic(&convert);
    saveFromPane(source, result, outPath);
    // In kilobytes, like the peaks: 6000 x 4000 x 3 / 1024 is 70 312.5.
    const double raster = double(source.width()) * source.height() * 3 / 1024.0;
    // The parent reads these three numbers with sscanf, so their order and format must change in
    // both places together.
    std::printf("%ld %ld %.0f\n", before, statusKb("VmHWM"), raster);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Tested before the sizes are read, since "--memory" would convert to a width of 0.
    if (args.size() == 4 && args[1] == "--memory")
        return memoryRun(args[2], args[3]);

    const int width = args.size() >= 3 ? args[1].toInt() : 6000;
    const int height = args.size() >= 3 ? args[2].toInt() : 4000;
    QTemporaryDir dir;
    const QString ppm = dir.filePath("photo.ppm"), jpg = dir.filePath("photo.jpg");
    const QString ours = dir.filePath("ours.jpg"), theirs = dir.filePath("theirs.jpg");
    const QImage pixels = photo(width, height, 42);
    writePpm(ppm, pixels);
    // This JPEG is the input of both decoders and of the memory child; the encoders start from the
    // original pixels instead.
    runTool("cjpeg", {"-quality", "90", "-outfile", jpg, ppm});
    std::printf("picture %d x %d (%.1f MP), JPEG %lld bytes\n", width, height, width * double(height) / 1e6,
                QFile(jpg).size());

    Picture pane;
    const double open = bestSeconds(kRuns, [&] { openIntoPane(pane, jpg); });
    const double djpeg = bestSeconds(kRuns, [&] { runTool("djpeg", {"-dct", "float", "-outfile", "/dev/null", jpg}); });
    std::printf("Ouvrir      %.3f s   djpeg -dct float                        %.3f s   ratio %.2f\n", open, djpeg, open / djpeg);

    Picture source, result;
    source.setGraphic(std::make_unique<Bitmap>(pixels));
    const double save = bestSeconds(kRuns, [&] { saveFromPane(source, result, ours); });
    const double cjpeg = bestSeconds(kRuns, 
        [&] { runTool("cjpeg", {"-dct", "float", "-baseline", "-quality", "80", "-outfile", theirs, ppm}); });
    std::printf("Enregistrer %.3f s   cjpeg -dct float -baseline -quality 80  %.3f s   ratio %.2f\n", save, cjpeg,
                save / cjpeg);
    // The first open makes a missing file of ours count as NO; otherwise two missing files would
    // both read as empty and compare equal.
    std::printf("same bytes as cjpeg: %s\n",
                QFile(ours).open(QIODevice::ReadOnly) && [&] {
                    QFile a(ours), b(theirs);
                    a.open(QIODevice::ReadOnly);
                    b.open(QIODevice::ReadOnly);
                    return a.readAll() == b.readAll();
                }() ? "yes" : "NO");

    // The child writes to the same output path, so the byte comparison comes before it.
    QProcess child;
    child.start(app.applicationFilePath(), {"--memory", jpg, ours});
    child.waitForFinished(-1);
    long before = 0, peak = 0;
    // If the child prints nothing, a raster of 1 keeps the divisions below defined.
    double raster = 1;
    std::sscanf(child.readAllStandardOutput().constData(), "%ld %ld %lf", &before, &peak, &raster);
    // With 30 000 KB before, a peak of 210 000 and a raster of 70 312, this prints 2.99 rasters,
    // 2.56 above the start.
    std::printf("peak memory of open + Convertir + Enregistrer: %.1f MB = %.2f rasters (%.2f above the start)\n",
                peak / 1024.0, peak / raster, (peak - before) / raster);
    return 0;
}
