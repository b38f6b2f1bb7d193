#include "app/WindowSet.h"

#include "app/InformationForm.h"
#include "app/PrincipalForm.h"
#include "app/PrincipalFormBis.h"
#include "app/ProposForm.h"
#include "imaging/decoding/DecoderPool.h"
#include "printing/PrintReportImage.h"
#include "printing/PrintReportImagePlus.h"

#include <QEvent>
#include <QTimer>
#include <QWindow>

namespace {
WindowSet windowSet;
}

WindowSet& windows()
{
    return windowSet;
}

void createMainWindow()
{
    windowSet.PrincipalForm = new TPrincipalForm();
}

namespace {

void createOtherWindows()
{
    if (!windowSet.PrincipalForm || windowSet.PrincipalFormBis)
        return;
    windowSet.PrincipalFormBis = new TPrincipalFormBis(windowSet.PrincipalForm);
    windowSet.ProposForm = new TProposForm(windowSet.PrincipalForm);
    windowSet.InformationForm = new TInformationForm(windowSet.PrincipalForm);
    windowSet.PrintReportImage = new TPrintReportImage();
    windowSet.PrintReportImagePlus = new TPrintReportImagePlus();
    // The decoding workers start off the start-up path, ready for the first picture.
    DecoderPool::shared().prestart();
}

// Qt paints and flushes a window while it handles its exposure: what is
// posted then runs once the first frame is on the screen.
class AfterFirstFrame : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, windowSet.PrincipalForm, &createOtherWindows);
            deleteLater();
        }
        return false;
    }
};

// A main window that is never exposed (started minimised, say) still gets
// the others soon, before its first frame.
constexpr int kAtTheLatestMs = 250;

} // namespace

void createOtherWindowsAfterFirstFrame()
{
    TPrincipalForm* form = windowSet.PrincipalForm;
    form->windowHandle()->installEventFilter(new AfterFirstFrame(form));
    QTimer::singleShot(kAtTheLatestMs, form, &createOtherWindows);
}

void createWindowSet()
{
    createMainWindow();
    createOtherWindows();
}

void destroyWindowSet()
{
    delete windowSet.PrintReportImagePlus;
    delete windowSet.PrintReportImage;
    delete windowSet.PrincipalForm;  // owns the three dialogs
    windowSet = WindowSet{};
}
