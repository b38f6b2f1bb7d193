// The window program's start as main() runs it, saying when the first frame
// of its first window was on the screen (real-time nanoseconds, which the
// caller compares with the moment it started the program), then leaving.
#include "app/Application.h"
#include "app/PrincipalForm.h"
#include "app/WindowSet.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <time.h>

namespace {

// Qt paints and flushes the window while it handles its first exposure: the
// moment said comes right after, with the first frame on the screen.
class FirstFrame : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window && window->isExposed() && !said_) {
            said_ = true;
            QTimer::singleShot(0, qApp, [] {
                timespec now;
                clock_gettime(CLOCK_REALTIME, &now);
                std::printf("shown %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool said_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    setupApplication(application);
    createMainWindow();
    windows().PrincipalForm->show();
    createOtherWindowsAfterFirstFrame();
    // Installed last, so that it sees the exposure first: the moment it posts
    // comes before the work that the program posts for after its first frame.
    FirstFrame watch;
    windows().PrincipalForm->windowHandle()->installEventFilter(&watch);
    const int result = application.exec();
    destroyWindowSet();
    return result;
}
