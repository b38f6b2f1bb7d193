// The export window's Convertir and Enregistrer of 12 copies (the dialog
// answered in advance) against cjpeg of the same pixels plus twelve writes of
// its bytes, each the best of several runs in the same process run; then the
// peak memory of one export beyond what the source picture holds.
#include "bench/common/Measuring.h"
#include "bench/common/PhotoFiles.h"
#include "app/Application.h"
#include "app/PrincipalFormBis.h"
#include "imaging/Bitmap.h"
#include "common/FileWriting.h"
#include "imaging/view/ImageAdapter.h"
#include "imaging/Rendering.h"
#include "widgets/ExTrackBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>

namespace {

constexpr int kRuns = 3;

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    setupApplication(application);
    const int width = argc > 2 ? std::atoi(argv[1]) : 6000;
    const int height = argc > 2 ? std::atoi(argv[2]) : 4000;
    QTemporaryDir folder;
    const QString pdfPath = folder.filePath(QStringLiteral("export.pdf"));

    TPrincipalFormBis window;
    {
        Picture source;
        source.setGraphic(std::make_unique<Bitmap>(photo(width, height, 42)));
        window.Image1->setPicture(&source);
    }
    window.TrackBarCOMPRESS->setPosition(80);

    // The export: Convertir, then the slots and the report's three steps, as
    // Enregistrer runs them once the dialog is confirmed.
    const auto exportTwelve = [&]() {
        window.Image20Click();
        window.exportPage.fillSlots(window.Image2->Picture(), 12);
        window.exportPage.write(pdfPath.toStdString());
    };

    // Peak memory of a first export, in a fresh process, beyond the source
    // picture that the window holds and the program itself.
    const long before = statusKb("VmRSS");
    resetPeakMemory();
    exportTwelve();
    const long peak = statusKb("VmHWM");
    const double raster = double(width) * height * 3 / 1024.0;
    std::printf("peak memory of the first export: %.1f MB above the %.1f MB before = %.2f rasters of %.1f MB;"
                " whole process %.2f rasters (the program and the source picture included)\n",
                (peak - before) / 1024.0, before / 1024.0, (peak - before) / raster, raster / 1024.0, peak / raster);

    // The reference: cjpeg of the same rendered pixels, then twelve copies of
    // its bytes written to one file.
    const QImage rendered = renderOnWhite(window.Image1->Picture());
    const QString ppm = folder.filePath(QStringLiteral("photo.ppm"));
    {
        QFile file(ppm);
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral("P6\n%1 %2\n255\n").arg(width).arg(height).toLatin1());
        for (int y = 0; y < height; ++y)
            file.write(reinterpret_cast<const char*>(rendered.constScanLine(y)), width * 3);
    }
    QByteArray jpegBytes;
    const auto reference = [&]() {
        QProcess cjpeg;
        cjpeg.start(QStringLiteral("cjpeg"), {QStringLiteral("-dct"), QStringLiteral("float"), QStringLiteral("-baseline"),
                                             QStringLiteral("-quality"), QStringLiteral("80"), ppm});
        cjpeg.waitForFinished(-1);
        jpegBytes = cjpeg.readAllStandardOutput();
        QByteArray twelve;
        twelve.reserve(jpegBytes.size() * 12);
        for (int i = 0; i < 12; ++i)
            twelve.append(jpegBytes);
        writeFileAtomically(folder.filePath(QStringLiteral("twelve.bin")).toStdString(), twelve.constData(),
                            std::size_t(twelve.size()));
    };

    const double ours = bestSeconds(kRuns, exportTwelve);
    const double theirs = bestSeconds(kRuns, reference);
    std::printf("picture %d x %d, JPEG %lld bytes, PDF %lld bytes\n", width, height,
                static_cast<long long>(jpegBytes.size()), static_cast<long long>(QFile(pdfPath).size()));
    std::printf("export of 12 copies: %.3f s; cjpeg + 12 writes: %.3f s; ratio %.2f (target <= 1.3)\n", ours,
                theirs, ours / theirs);

    return 0;
}
