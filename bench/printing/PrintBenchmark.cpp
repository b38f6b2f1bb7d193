// Prints the N-up report with 1 and 12 copies of a 6000 x 4000 picture:
// - into a PDF file (what the job holds, and its size);
// - through the default printer when there is one (time until CUPS has the job);
// - for contrast, into a PDF file with every slot drawing its own full-size
//   raster, as a canvas without the scaled drawing would.
#include "imaging/Bitmap.h"
#include "printing/DefaultPrinter.h"
#include "printing/QtPrinterCanvas.h"
#include "printing/PrintReportImagePlus.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// A photograph-like raster: smooth colour ramps with grain, so that the
// PDF writer's compression has real work.
QImage photo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    QRandomGenerator random(42);
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const int grain = int(random.bounded(24)) - 12;
            line[3 * x] = uchar(std::clamp(x * 255 / width + grain, 0, 255));
            line[3 * x + 1] = uchar(std::clamp(y * 255 / height + grain, 0, 255));
            line[3 * x + 2] = uchar(std::clamp(128 + grain * 3, 0, 255));
        }
    }
    return image;
}

// Draws each slot's picture at full size, from a raster of its own.
class FullSizeCanvas : public QtPrinterCanvas {
public:
    FullSizeCanvas(QPainter& painter, int dpiX, int dpiY) : QtPrinterCanvas(painter, dpiX, dpiY, 0, 0), painter_(painter) {}
    void drawGraphic(const Graphic& graphic, const Rect& dest) override
    {
        const QImage own = graphic.toImage().copy();
        painter_.drawImage(QRect(dest.left, dest.top, dest.width(), dest.height()), own);
    }

private:
    QPainter& painter_;
};

double bestOf(int runs, const std::function<void()>& job)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        job();
        best = std::min(best, clock.nsecsElapsed() / 1e6);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    Picture picture;
    picture.setGraphic(std::make_unique<Bitmap>(photo(6000, 4000)));
    const bool printer = !QPrinterInfo::defaultPrinter().isNull();

    std::printf("%-28s %6s %12s %12s\n", "job", "copies", "ms (best/3)", "bytes");
    for (int count : {1, 12}) {
        TPrintReportImagePlus report;
        report.fillSlots(picture, count);

        const QString file = QDir(folder).filePath(QStringLiteral("print-bench-%1.pdf").arg(count));
        const double fileMs = bestOf(3, [&] { printToPdfFile(report, file); });
        std::printf("%-28s %6d %12.0f %12lld\n", "PDF file", count, fileMs, QFileInfo(file).size());

        if (printer) {
            const double cupsMs = bestOf(3, [&] { printOnDefaultPrinter(report); });
            std::printf("%-28s %6d %12.0f %12s\n", "default printer (hand-over)", count, cupsMs, "-");
        }

        const QString full = QDir(folder).filePath(QStringLiteral("print-bench-full-%1.pdf").arg(count));
        const double fullMs = bestOf(1, [&] {
            QPrinter out(QPrinter::HighResolution);
            out.setOutputFormat(QPrinter::PdfFormat);
            out.setOutputFileName(full);
            out.setPageSize(QPageSize(QPageSize::A4));
            QPainter painter(&out);
            FullSizeCanvas canvas(painter, out.logicalDpiX(), out.logicalDpiY());
            report.printOn(canvas);
        });
        std::printf("%-28s %6d %12.0f %12lld\n", "contrast: full size per slot", count, fullMs,
                    QFileInfo(full).size());
    }
    return 0;
}
