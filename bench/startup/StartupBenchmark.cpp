// The window program's start as main() runs it, saying when the first frame
// of its first window was on the screen (real-time nanoseconds, which the
// caller compares with the moment it started the program), then leaving.
// Given a picture file, it opens it as "corvelune FILE" does and says when
// the source pane first showed a picture ("painted", a reduced one for a
// large JPEG) and when it showed the whole one ("whole"), then leaves.
#include "app/Application.h"
#include "app/HandedFiles.h"
#include "app/PictureLoading.h"
#include "app/PrincipalForm.h"
#include "app/WindowSet.h"
#include "imaging/decoding/DecoderPool.h"
#include "imaging/view/ImageAdapter.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <time.h>

namespace {

void sayNow(const char* what)
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("%s %lld\n", what, (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
}

// Watches the source pane's paintings: the moment said comes right after
// one, once the window's backing store has been flushed.
class PanePainted : public QObject {
public:
    explicit PanePainted(TPrincipalForm& form) : form_(form) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !form_.Image1->Picture().hasGraphic())
            return false;
        const bool whole = !form_.pictureLoading()->running();
        QTimer::singleShot(0, qApp, [this, whole] {
            if (!painted_) {
                painted_ = true;
                sayNow("painted");
            }
            if (whole && !done_) {
                done_ = true;
                sayNow("whole");
                QCoreApplication::quit();
            }
        });
        return false;
    }

private:
    TPrincipalForm& form_;
    bool painted_ = false;
    bool done_ = false;
};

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
    if (argc > 1)
        prestartForFile(argv[1]);
    QApplication application(argc, argv);
    setupApplication(application);
    createMainWindow();
    windows().PrincipalForm->show();
    createOtherWindowsAfterFirstFrame();
    // Installed last, so that it sees the exposure first: the moment it posts
    // comes before the work that the program posts for after its first frame.
    FirstFrame watch;
    PanePainted pane(*windows().PrincipalForm);
    if (argc > 1) {
        TPrincipalForm* form = windows().PrincipalForm;
        form->Image1->installEventFilter(&pane);
        const QStringList arguments{QString(), QString::fromLocal8Bit(argv[1])};
        QTimer::singleShot(0, form, [form, arguments] { openCommandLineFile(*form, arguments); });
    } else {
        windows().PrincipalForm->windowHandle()->installEventFilter(&watch);
    }
    const int result = application.exec();
    destroyWindowSet();
    return result;
}
