// What assistive technologies see of the stand-ins: the icon as a push button
// pressed through its action, the slider's name and value text, the link
// label as a link, the text fader's line.
#include "tests/support/AccessibleQueries.h"
#include "widgets/AsUrlLabel.h"
#include "widgets/ClickableIcon.h"
#include "widgets/ExTrackBar.h"
#include "widgets/TextFader.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QDesktopServices>
#include <QDialog>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QUrl>

namespace {

// A fader clock that never fires: the test steps the fader itself.
class StillClock : public FaderClock {
public:
    // Nothing is scheduled, so the fade moves on only when a test calls step() and the result does
    // not depend on timing.
    void schedule(TTextFader&, int) override {}
    void cancel() override {}
};

}  // namespace

// Receives the addresses the link label opens.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

// These tests read and drive the widgets through the interfaces that assistive technologies use.
// Many actions there are queued, so a check that follows one has to let the event loop run first.
class AccessibleWidgetsTest : public QObject {
    Q_OBJECT
private slots:
    void iconIsAPushButtonNamedByItsHint_data();
    void iconIsAPushButtonNamedByItsHint();
    void iconPressActionClicksOnTheEventLoop();
    void iconNotPressedUnderAnotherWindowsModalDialog();
    void iconTellsItsKeyBinding();
    void sliderNameAndValueText();
    void sliderMovedThroughItsValue();
    void linkLabelIsALinkThatOpens();
    void faderReadsItsCurrentLine();
};

// Each row pairs the hint given to the icon with the name expected from it. The constructor trims
// the hint, so " Ouvrir " is announced as "Ouvrir".
void AccessibleWidgetsTest::iconIsAPushButtonNamedByItsHint_data()
{
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("name");
    QTest::newRow("blanks dropped") << " Ouvrir " << "Ouvrir";
    QTest::newRow("accented") << " Rafraîchir " << "Rafraîchir";
    // An empty hint must give an empty name, not some text made up from the object name "Image8".
    QTest::newRow("no hint") << "" << "";
}

void AccessibleWidgetsTest::iconIsAPushButtonNamedByItsHint()
{
    QFETCH(QString, hint);
    QFETCH(QString, name);
    QWidget window;
    // The window owns the icon and deletes it when the test function returns.
    auto* icon = new ClickableIcon(QStringLiteral("Image8"), QStringLiteral(":/icons/ouvrir.svg"), hint, &window);
    QAccessibleInterface* button = accessible(icon);
    QCOMPARE(button->role(), QAccessible::Button);
    QCOMPARE(button->text(QAccessible::Name), name);
    // The whole list is compared, so the press must be the sole action offered, even though the
    // icon also accepts the focus through Tab.
    QCOMPARE(button->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    // The look stays: no tooltip, no description drawn from one.
    QVERIFY(icon->toolTip().isEmpty());
    QVERIFY(button->text(QAccessible::Description).isEmpty());
}

// Checks both halves of the queued press: nothing happens during doAction(), then exactly one
// click arrives once events are processed.
void AccessibleWidgetsTest::iconPressActionClicksOnTheEventLoop()
{
    QWidget window;
    auto* icon = new ClickableIcon(QStringLiteral("Image12"), QStringLiteral(":/icons/rafraichir.svg"),
                                   QStringLiteral(" Rafraîchir "), &window);
    QSignalSpy clicks(icon, &ClickableIcon::clicked);
    // doAction() only posts the call to click(), so it returns before the signal is raised.
    accessible(icon)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Not at once: a command that opens a modal dialog must not keep the
    // assistive technology waiting for its answer.
    QCOMPARE(clicks.count(), 0);
    // QTRY_COMPARE runs the event loop while it waits, which is what delivers the posted press.
    QTRY_COMPARE(clicks.count(), 1);
    // An action the icon does not offer must be ignored. The wait that follows gives a click
    // queued by mistake the time to arrive, so the count staying at 1 means something.
    accessible(icon)->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    QTest::qWait(50);
    QCOMPARE(clicks.count(), 1);
}

// A press is refused while a modal dialog of another window is up, accepted for an icon inside
// that dialog, and accepted again once the dialog is hidden.
void AccessibleWidgetsTest::iconNotPressedUnderAnotherWindowsModalDialog()
{
    QWidget window;
    auto* icon = new ClickableIcon(QStringLiteral("Image8"), QStringLiteral(":/icons/ouvrir.svg"),
                                   QStringLiteral(" Ouvrir "), &window);
    window.show();
    QDialog dialog;
    // Modal and shown with show() rather than exec(): the dialog counts as the active modal
    // widget, yet the test keeps control.
    dialog.setModal(true);
    dialog.show();
    QSignalSpy clicks(icon, &ClickableIcon::clicked);
    QAccessibleActionInterface* actions = accessible(icon)->actionInterface();
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Without this wait the count would be 0 in any case, since the press is queued. The event
    // loop has to run for the modal check to be reached at all.
    QTest::qWait(50);
    QCOMPARE(clicks.count(), 0);

    // The icon of the modal dialog itself, and any icon once it is closed.
    auto* own = new ClickableIcon(QStringLiteral("Image20"), QStringLiteral(":/icons/convertir.svg"),
                                  QStringLiteral(" Convertir "), &dialog);
    QSignalSpy ownClicks(own, &ClickableIcon::clicked);
    // The icon's window is the modal dialog itself, so the check does not hold the press back.
    accessible(own)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(ownClicks.count(), 1);
    dialog.hide();
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Expecting 1 and not 2 also shows that the press made under the dialog was dropped, not kept
    // until the dialog closed.
    QTRY_COMPARE(clicks.count(), 1);
}

void AccessibleWidgetsTest::iconTellsItsKeyBinding()
{
    QWidget window;
    auto* icon = new ClickableIcon(QStringLiteral("Image8"), QStringLiteral(":/icons/ouvrir.svg"),
                                   QStringLiteral(" Ouvrir "), &window);
    QAccessibleActionInterface* actions = accessible(icon)->actionInterface();
    // Without a shortcut the list itself is empty. It does not hold one empty string, which would
    // be a binding with no text.
    QVERIFY(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()).isEmpty());
    icon->setKeyBinding(QKeySequence(Qt::CTRL | Qt::Key_O));
    // The expected text is built with the same native format as the interface uses, because the
    // spelling of the modifier differs between platforms. The interface was fetched before the
    // binding was set, so the binding must be read at each request.
    QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
             QStringList{QKeySequence(Qt::CTRL | Qt::Key_O).toString(QKeySequence::NativeText)});
}

void AccessibleWidgetsTest::sliderNameAndValueText()
{
    QWidget window;
    TExTrackBar bar(QStringLiteral("TrackBarCOMPRESS"), 0, 100, 80, 10, 10, 10, &window);
    // Giving the texts must describe the present value at once: 80 is the starting position, so no
    // value change will come to trigger the first "80 %".
    bar.setAccessibleTexts(QStringLiteral("Compression"), [](int value) { return QString::number(value) + " %"; });
    QAccessibleInterface* slider = accessible(bar.slider());
    QCOMPARE(slider->role(), QAccessible::Slider);
    QCOMPARE(slider->text(QAccessible::Name), QStringLiteral("Compression"));
    QCOMPARE(slider->text(QAccessible::Description), QStringLiteral("80 %"));
    QCOMPARE(slider->valueInterface()->currentValue().toInt(), 80);

    // Moved by code, as the reset does.
    bar.setPosition(35);
    // The description is rewritten during setPosition(), by a direct connection to the slider's
    // valueChanged, so no waiting is needed here.
    QCOMPARE(slider->text(QAccessible::Description), QStringLiteral("35 %"));
    bar.setPosition(0);
    // Zero is a value like the others: it reads "0 %", not an empty description.
    QCOMPARE(slider->text(QAccessible::Description), QStringLiteral("0 %"));
}

// A value set by an assistive technology must take the same path as a drag: the slider moves,
// changed is raised once and the value text follows.
void AccessibleWidgetsTest::sliderMovedThroughItsValue()
{
    QWidget window;
    TExTrackBar bar(QStringLiteral("TrackBarPRINT"), 0, 12, 6, 1, 1, 10, &window);
    bar.setAccessibleTexts(QStringLiteral("Impression"), [](int value) { return QString::number(value) + " copies"; });
    QSignalSpy changes(&bar, &TExTrackBar::changed);
    // The interface belongs to the inner slider, not to the track bar around it. The track bar
    // hears of the move through valueChanged, here from 6 to 9 in the range 0 to 12.
    accessible(bar.slider())->valueInterface()->setCurrentValue(9);
    QCOMPARE(bar.position(), 9);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(accessible(bar.slider())->text(QAccessible::Description), QStringLiteral("9 copies"));
}

void AccessibleWidgetsTest::linkLabelIsALinkThatOpens()
{
    OpenedUrls urls;
    // While this handler is set, openUrl() calls the open slot for mailto addresses, so no mail
    // program starts. The slot is looked up by name, so renaming it breaks the test.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &urls, "open");
    QWidget window;
    auto* link = new TAsUrlLabel(QStringLiteral("LabelMail"), QStringLiteral("contact@corvelune.example"),
                                 QStringLiteral("mailto:contact@corvelune.example"), &window);
    QSignalSpy clicks(link, &TAsUrlLabel::clicked);
    QAccessibleInterface* accessibleLink = accessible(link);
    QCOMPARE(accessibleLink->role(), QAccessible::Link);
    // No accessible name was set on the label, so its visible text is used.
    QCOMPARE(accessibleLink->text(QAccessible::Name), QStringLiteral("contact@corvelune.example"));
    QVERIFY(accessibleLink->state().linked);
    accessibleLink->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Once the click is counted the address has been handed over too: activate() raises clicked
    // and opens the address in one go, within the same queued call.
    QTRY_COMPARE(clicks.count(), 1);
    QCOMPARE(urls.opened, QList<QUrl>{QUrl(QStringLiteral("mailto:contact@corvelune.example"))});
    // Handlers are registered for the whole process, so this one is removed before another test
    // can meet it.
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
}

void AccessibleWidgetsTest::faderReadsItsCurrentLine()
{
    TTextFader fader;
    fader.setClock(std::make_unique<StillClock>());
    fader.setLines({QStringLiteral("première ligne"), QStringLiteral("deuxième ligne")});
    QAccessibleInterface* text = accessible(&fader);
    QCOMPARE(text->role(), QAccessible::StaticText);
    QCOMPARE(text->text(QAccessible::Name), QStringLiteral("première ligne"));
    // Through the whole fade, until the next line is shown.
    for (int i = 0; i < 200 && fader.currentLine() == 0; ++i)
        fader.step();
    // The loop stops after 200 steps even if the line does not change, so a fader that is stuck
    // fails here and does not hang the test.
    QCOMPARE(fader.currentLine(), 1);
    // The same interface object gives the new line, because the name is worked out at each request
    // and not kept from the first.
    QCOMPARE(text->text(QAccessible::Name), QStringLiteral("deuxième ligne"));
}

QTEST_MAIN(AccessibleWidgetsTest)
#include "AccessibleWidgetsTest.moc"
