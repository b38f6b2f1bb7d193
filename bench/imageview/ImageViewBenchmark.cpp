// Times what a user waits for: the program's first window, and the repaint
// of a pane that holds a 24-megapixel photograph.
//
// Start-up is timed from the moment the process is started to the end of the
// first paint of the main window, in fresh processes (this program run again
// with --startup-child: the program's own main, the windows created and the
// main window shown), against a bare Qt window started the same way.
#include "app/Application.h"
#include "app/PrincipalForm.h"
#include "app/WindowSet.h"
#include "imaging/Bitmap.h"
#include "imaging/view/ImageAdapter.h"
#include "StartupProbe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

double milliseconds(const QElapsedTimer& clock)
{
    return clock.nsecsElapsed() / 1e6;
}

// A photograph-like 6000 x 4000 raster (gradients, so scaling has work to do).
QImage photograph()
{
    QImage image(6000, 4000, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            row[3 * x] = uchar(x * 255 / 6000);
            row[3 * x + 1] = uchar(y * 255 / 4000);
            row[3 * x + 2] = uchar((x ^ y) & 0xFF);
        }
    }
    return image;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

constexpr int kStartRuns = 11;

// As app/main/main.cpp, with the probe.
int startupChild(int argc, char** argv)
{
    QApplication application(argc, argv);
    setupApplication(application);
    createWindowSet();
    FirstPaintProbe probe(windows().PrincipalForm);
    windows().PrincipalForm->show();
    const int result = application.exec();
    destroyWindowSet();
    return result;
}

double startupMs(const QString& program, const QStringList& arguments)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The clock is read last before the start: fork and exec count.
    environment.insert(QStringLiteral("CORVELUNE_BENCH_START_NS"), QString::number(monotonicNs()));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, arguments);
    if (!child.waitForFinished(30000) || child.exitCode() != 0) {
        std::fprintf(stderr, "%s did not start\n", qPrintable(program));
        std::exit(1);
    }
    return child.readAllStandardOutput().trimmed().toDouble();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--startup-child") == 0)
        return startupChild(argc, argv);

    {
        // Interleaved, so that both see the same machine.
        const QString self = QString::fromLocal8Bit(argv[0]);
        std::vector<double> program;
        std::vector<double> bare;
        for (int run = 0; run < kStartRuns; ++run) {
            program.push_back(startupMs(self, {QStringLiteral("--startup-child")}));
            bare.push_back(startupMs(QStringLiteral(CORVELUNE_BARE_WINDOW), {}));
        }
        std::printf("start to the end of the first paint: main window %.1f ms, bare Qt window %.1f ms,"
                    " ratio %.2f (medians of %d interleaved runs)\n",
                    median(program), median(bare), median(program) / median(bare), kStartRuns);
    }

    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication application(argc, argv);
    setupApplication(application);
    createWindowSet();
    TPrincipalForm* form = windows().PrincipalForm;
    form->show();
    if (!QTest::qWaitForWindowExposed(form)) {
        std::fprintf(stderr, "the main window was never shown\n");
        return 1;
    }
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("start to first shown window: %.1f ms\n", milliseconds(sinceStart));

    Picture source;
    source.setGraphic(std::make_unique<Bitmap>(photograph()));
    TImageAdapter* pane = form->Image1;

    // A repaint as the window system asks for it, drawn into the window's backing store.
    auto repaint = [pane]() {
        QElapsedTimer clock;
        clock.start();
        pane->repaint();
        return milliseconds(clock);
    };

    pane->setPicture(&source);
    const double first = repaint();
    std::vector<double> cached;
    for (int i = 0; i < 50; ++i)
        cached.push_back(repaint());
    std::printf("24 MP picture in the 321 x 321 pane: first paint %.1f ms, cached repaint %.3f ms (median of 50)\n",
                first, median(cached));

    // The same picture drawn straight from the raster on each paint, for comparison.
    QImage target(321, 321, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> uncached;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer clock;
        clock.start();
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        source.draw(painter, QRect(0, 53, 321, 214));
        painter.end();
        uncached.push_back(milliseconds(clock));
    }
    std::printf("drawing the raster scaled without the cache: %.1f ms (median of 5)\n", median(uncached));

    destroyWindowSet();
    return 0;
}
