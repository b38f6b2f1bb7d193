#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

// The start-up measure shared by the program's probe and the bare window:
// the parent puts the CLOCK_MONOTONIC time at which it starts the process in
// CORVELUNE_BENCH_START_NS; the child prints the milliseconds from then to
// the end of the first paint of its window, and quits.
inline long long monotonicNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

class FirstPaintProbe : public QObject {
public:
    explicit FirstPaintProbe(QWidget* window) : window_(window)
    {
        const char* start = std::getenv("CORVELUNE_BENCH_START_NS");
        start_ = start ? std::atoll(start) : monotonicNs();
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    // The first paint event of any widget of the window: the paint of the
    // whole window ends before the next pass of the event loop.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() == window_) {
            seen_ = true;
            QTimer::singleShot(0, this, [this] {
                std::printf("%.3f\n", (monotonicNs() - start_) / 1e6);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    QWidget* window_;
    long long start_ = 0;
    bool seen_ = false;
};
