// The about dialog: its fader's timing, its links and its closing.

#include "app/Application.h"
#include "app/ProposForm.h"
#include "tests/app/WindowSetFixture.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/UrlRecorder.h"
#include "widgets/AsUrlLabel.h"
#include "widgets/ClickableIcon.h"
#include "widgets/TextFader.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QLabel>

namespace {

// A clock the test moves by hand: it records what the fader asks for.
class StepClock : public FaderClock {
public:
    // Only records the request and never calls step(), so no time passes by itself: a fade moves
    // on only when the test steps it. The delays pile up in the order asked, which makes
    // asked.back() the latest one.
    void schedule(TTextFader&, int delayMs) override
    {
        asked.push_back(delayMs);
        pending = true;
    }
    // Leaves asked untouched, so the delays asked before a hide can still be read after it.
    void cancel() override { pending = false; }

    std::vector<int> asked;
    bool pending = false;
};

}  // namespace

class ProposFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void faderHoldsEachLineThenCrossFades();
    void faderCyclesWithoutEnd();
    void faderStopsWhenHidden();
    void dialogFaderSettings();
    void aboutIconShowsTheDialogCentredThenWhereLeft();
    void rightClickAnywhereCloses_data();
    void rightClickAnywhereCloses();
    void linkColoursFollowThePointer_data();
    void linkColoursFollowThePointer();
    void linkClickOpensItsAddress();

private:
    // Hands the fader a StepClock it then owns and returns a plain pointer for looking at it; the
    // pointer is good only as long as the fader keeps that clock.
    StepClock* useStepClock(TTextFader& fader);

    // Both are taken again from the window set in init(), before each test, because cleanup()
    // destroys the set they were read from.
    TPrincipalForm* main_ = nullptr;
    TProposForm* form_ = nullptr;
};

void ProposFormTest::init()
{
    createShownWindowSet();
    main_ = windows().PrincipalForm;
    form_ = windows().ProposForm;
}

void ProposFormTest::cleanup()
{
    destroyWindowSet();
}

StepClock* ProposFormTest::useStepClock(TTextFader& fader)
{
    auto clock = std::make_unique<StepClock>();
    // Taken before the move below, which leaves clock empty.
    StepClock* raw = clock.get();
    fader.setClock(std::move(clock));
    return raw;
}

void ProposFormTest::faderHoldsEachLineThenCrossFades()
{
    TTextFader fader;
    StepClock* clock = useStepClock(fader);
    fader.setLines({"un", "deux", "trois"});
    fader.show();
    QCOMPARE(clock->asked, std::vector<int>{1250});
    QCOMPARE(fader.currentLine(), 0);
    QCOMPARE(fader.fadePercent(), 0);

    // 25 steps of 4 % every 30 ms, then the next line holds for 1250 ms.
    for (int k = 1; k <= 24; ++k) {
        fader.step();
        QCOMPARE(fader.currentLine(), 0);
        QCOMPARE(fader.nextLine(), 1);
        QCOMPARE(fader.fadePercent(), 4 * k);
        QCOMPARE(clock->asked.back(), 30);
    }
    // The 25th step would make 100 %: instead the next line becomes the current one, the
    // percentage goes back to 0 and the long hold is asked for again.
    fader.step();
    QCOMPARE(fader.currentLine(), 1);
    QCOMPARE(fader.fadePercent(), 0);
    QCOMPARE(clock->asked.back(), 1250);
    // One request from show(), 24 from the loop and one from the last step.
    QCOMPARE(clock->asked.size(), size_t(26));
    int total = 0;
    for (size_t i = 0; i + 1 < clock->asked.size(); ++i)
        total += clock->asked[i];
    QCOMPARE(total, 1250 + 24 * 30);  // from first showing to the start of the last fade step
}

void ProposFormTest::faderCyclesWithoutEnd()
{
    TTextFader fader;
    StepClock* clock = useStepClock(fader);
    fader.setLines({"a", "b", "c"});
    fader.show();
    QList<int> shown;
    // 175 steps are seven passages; the percentage is 0 at i = 0, 25, ... 150, so seven lines are
    // noted and the list wraps round twice.
    for (int i = 0; i < 7 * 25; ++i) {  // 25 steps from one line to the next
        if (fader.fadePercent() == 0)
            shown << fader.currentLine();
        fader.step();
        // Only cancel() clears pending, so this holds as long as no step cancels the clock without
        // asking for another delay.
        QVERIFY(clock->pending);
    }
    QCOMPARE(shown, (QList<int>{0, 1, 2, 0, 1, 2, 0}));
}

void ProposFormTest::faderStopsWhenHidden()
{
    TTextFader fader;
    StepClock* clock = useStepClock(fader);
    fader.setLines({"a", "b"});
    QVERIFY(!clock->pending);  // not shown yet
    fader.show();
    QVERIFY(clock->pending);
    // One step takes the fade to 4 %, which tells a resumed fade from one begun again at 0 %.
    fader.step();
    fader.hide();
    QVERIFY(!clock->pending);
    // Showing again goes on with the fade where it stopped.
    fader.show();
    // Hiding cleared pending, so a true value here means that the second show() asked again; the
    // delay read next is therefore that of the resumed fade, 30 and not 1250.
    QVERIFY(clock->pending);
    QCOMPARE(clock->asked.back(), 30);
    QCOMPARE(fader.fadePercent(), 4);
}

void ProposFormTest::dialogFaderSettings()
{
    TTextFader* fader = form_->textFader1;
    QCOMPARE(fader->geometry(), QRect(26, 88, 349, 25));
    QCOMPARE(fader->lines().size(), 9);
    QCOMPARE(fader->lineDelay(), 1250);
    QCOMPARE(fader->fadeStep(), 4);
    QCOMPARE(fader->fadeDelay(), 30);
    QVERIFY(fader->active());
    QCOMPARE(fader->font().pixelSize(), 13);
    QCOMPARE(fader->palette().color(QPalette::WindowText), QColor(Qt::white));
}

// Opens the dialog twice: the first time it must be centred on the 1280 x 1024 screen, the second
// time it must come back where the first handler moved it.
void ProposFormTest::aboutIconShowsTheDialogCentredThenWhereLeft()
{
    QPoint first;
    // Set up before the click, since the dialog is modal and the click does not return until the
    // handler has closed it.
    whenModalShown([&](QWidget* dialog) {
        // Any other modal window gives (-1, -1), which fails the comparison with the centre below.
        first = dialog == form_ ? dialog->pos() : QPoint(-1, -1);
        dialog->move(200, 150);
        rightClick(dialog, {390, 230});
    });
    QTest::mouseClick(main_->Image30, Qt::LeftButton, {}, QPoint(16, 16));
    // Integer division drops the half pixel: 879 / 2 gives 439, and 788 / 2 gives 394.
    QCOMPARE(first, QPoint((1280 - 401) / 2, (1024 - 236) / 2));
    QVERIFY(!form_->isVisible());
    QCOMPARE(form_->windowTitle(), QStringLiteral(" A propos"));
    QCOMPARE(form_->size(), QSize(401, 236));

    QPoint second;
    whenModalShown([&](QWidget* dialog) {
        second = dialog->pos();
        rightClick(dialog, {390, 230});
    });
    main_->Image30Click();
    QCOMPARE(second, QPoint(200, 150));
}

// The points are in the dialog's own coordinates, each chosen to fall on a different part: (200,
// 192), for instance, lies in the web link's rectangle, 143 to 348 across and 184 to 201 down.
void ProposFormTest::rightClickAnywhereCloses_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::newRow("banner") << QPoint(100, 40);
    QTest::newRow("author's name") << QPoint(200, 36);
    QTest::newRow("fader") << QPoint(200, 100);
    QTest::newRow("band") << QPoint(20, 150);
    QTest::newRow("title picture") << QPoint(200, 140);
    QTest::newRow("caption") << QPoint(70, 190);
    QTest::newRow("web link") << QPoint(200, 192);
    QTest::newRow("mail link") << QPoint(200, 212);
    QTest::newRow("background") << QPoint(5, 230);
}

void ProposFormTest::rightClickAnywhereCloses()
{
    QFETCH(QPoint, at);
    // Stays false if the handler never runs; once it does, the flag ends up telling whether the
    // right click closed the dialog.
    bool shown = false;
    whenModalShown([&](QWidget* dialog) {
        shown = true;
        rightClick(dialog, at);
        // Closed at once, with no menu left open.
        shown = !dialog->isVisible() && !activeModal();
    });
    form_->exec();
    QVERIFY(shown);
    QVERIFY(!form_->isVisible());
}

void ProposFormTest::linkColoursFollowThePointer_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("web") << "AsUrlLabelSite" << QRect(143, 184, 206, 18);
    QTest::newRow("mail") << "AsUrlLabelEmail" << QRect(135, 204, 200, 18);
}

void ProposFormTest::linkColoursFollowThePointer()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    auto* link = form_->findChild<TAsUrlLabel*>(name);
    QVERIFY(link);
    QCOMPARE(link->geometry(), geometry);
    QCOMPARE(link->font().pixelSize(), 16);
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::white));
    QVERIFY(!link->font().underline());

    // The events are sent straight to the label, so the real pointer's place does not matter, and
    // sendEvent returns only when they are handled, so the checks can follow at once.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(link, &enter);
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0xFF, 0xD1, 0x57));
    QVERIFY(link->font().underline());
    QCOMPARE(link->font().pixelSize(), 16);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::white));
    QVERIFY(!link->font().underline());
}

void ProposFormTest::linkClickOpensItsAddress()
{
    UrlRecorder recorder;
    // Handlers are set for the whole application and must be in place before the clicks, or the
    // addresses would go to the desktop's own programs.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &recorder, "open");
    form_->show();
    QTest::mouseClick(form_->asUrlLabelSite, Qt::LeftButton, {}, QPoint(10, 9));
    QTest::mouseClick(form_->asUrlLabelEmail, Qt::LeftButton, {}, QPoint(10, 9));
    // Taken off before the first check, because a failing QCOMPARE leaves the function at once and
    // the handlers would then point to a destroyed recorder.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    form_->hide();
    QCOMPARE(recorder.opened.size(), 2);
    QCOMPARE(recorder.opened[0].scheme(), QStringLiteral("https"));
    QCOMPARE(recorder.opened[1].scheme(), QStringLiteral("mailto"));
    // In a mailto address the path is what follows the colon, so it must equal the address the
    // label shows.
    QCOMPARE(recorder.opened[1].path(), form_->asUrlLabelEmail->text());
}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    setupApplication(application);
    ProposFormTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "ProposFormTest.moc"
