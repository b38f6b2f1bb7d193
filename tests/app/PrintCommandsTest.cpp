// The two print commands of the main window: no dialog for an empty pane,
// the confirmation's text, "&Non" leaves the slots alone, "&Oui" fills them
// by the copy count. No scheduler is reachable here, so nothing is printed and
// the error box says there is no printer.
#include "app/Application.h"
#include "app/PrincipalForm.h"
#include "app/WindowSet.h"
#include "imaging/view/ImageAdapter.h"
#include "printing/PrintReportImage.h"
#include "printing/PrintReportImagePlus.h"
#include "tests/app/WindowSetFixture.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/TestPictures.h"
#include "widgets/ClickableIcon.h"
#include "widgets/ExTrackBar.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

namespace {

// Answers the confirmation with "&Oui", noting it in *prompt, and the error
// box that follows it with OK, noting it in *error.
void answerYesThenError(std::shared_ptr<MessageBoxSeen> prompt, std::shared_ptr<MessageBoxSeen> error)
{
    whenModalShown<QMessageBox>([prompt, error](QMessageBox* box) {
        prompt->shown = true;
        prompt->text = box->text();
        prompt->icon = box->icon();
        answerMessageBox(error, QStringLiteral("OK"));
        clickDialogButton(box, QStringLiteral("&Oui"));
    });
}

// As the user does: the command runs inside the guard that shows errors.
void clickIcon(ClickableIcon* icon)
{
    QTest::mouseClick(icon, Qt::LeftButton, {}, QPoint(16, 16));
}

}  // namespace

class PrintCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void emptyPaneShowsNoDialog_data();
    void emptyPaneShowsNoDialog();
    void noLeavesTheSlots_data();
    void noLeavesTheSlots();
    void yesFillsTheSlotsByCount_data();
    void yesFillsTheSlotsByCount();
    void yesPrintsTheSourceAlone();
    void yesWithoutAPrinterSaysSo_data();
    void yesWithoutAPrinterSaysSo();
};

void PrintCommandsTest::init()
{
    createShownWindowSet();
}

void PrintCommandsTest::cleanup()
{
    destroyWindowSet();
}

void PrintCommandsTest::emptyPaneShowsNoDialog_data()
{
    QTest::addColumn<bool>("source");
    QTest::newRow("source pane") << true;
    QTest::newRow("result pane") << false;
}

void PrintCommandsTest::emptyPaneShowsNoDialog()
{
    QFETCH(bool, source);
    // The watch ends before the test does: it outlives no prompt.
    const auto shown = watchForModal(250);
    // The other pane holds a picture: only the clicked one counts.
    const Picture picture = solidPicture(50, 50);
    (source ? mainForm()->Image2 : mainForm()->Image1)->setPicture(&picture);
    (mainForm()->*(source ? &TPrincipalForm::Image14Click : &TPrincipalForm::Image25Click))();
    QTest::qWait(500);
    QVERIFY(!*shown);
    QVERIFY(!windows().PrintReportImage->PrintImage1.Picture().hasGraphic());
    QVERIFY(!windows().PrintReportImagePlus->PrintImageAdapter(1).Picture().hasGraphic());
}

void PrintCommandsTest::noLeavesTheSlots_data()
{
    QTest::addColumn<bool>("source");
    QTest::addColumn<QString>("answer");
    QTest::newRow("source, &Non") << true << "&Non";
    QTest::newRow("result, &Non") << false << "&Non";
    QTest::newRow("result, closed") << false << QString();
}

void PrintCommandsTest::noLeavesTheSlots()
{
    QFETCH(bool, source);
    QFETCH(QString, answer);
    // What an earlier print left in the slots.
    const Picture earlier = solidPicture(30, 20);
    windows().PrintReportImage->PrintImage1.setPicture(&earlier);
    windows().PrintReportImagePlus->fillSlots(earlier, 2);

    const Picture picture = solidPicture(300, 200);
    mainForm()->Image1->setPicture(&picture);
    mainForm()->Image2->setPicture(&picture);
    auto prompt = std::make_shared<MessageBoxSeen>();
    answerMessageBox(prompt, answer);
    (mainForm()->*(source ? &TPrincipalForm::Image14Click : &TPrincipalForm::Image25Click))();

    QVERIFY(prompt->shown);
    QCOMPARE(prompt->text, QStringLiteral("Voulez-vous vraiment imprimer cette image ?            "));
    QCOMPARE(prompt->icon, QMessageBox::Question);
    QCOMPARE(windows().PrintReportImage->PrintImage1.Picture().width(), 30);
    QCOMPARE(windows().PrintReportImagePlus->PrintImageAdapter(1).Picture().width(), 30);
    QCOMPARE(windows().PrintReportImagePlus->PrintImageAdapter(2).Picture().width(), 30);
    QVERIFY(!windows().PrintReportImagePlus->PrintImageAdapter(3).Picture().hasGraphic());
    QCOMPARE(mainForm()->Image2->Picture().width(), 300);
}

void PrintCommandsTest::yesFillsTheSlotsByCount_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("N=0") << 0;
    QTest::newRow("N=5") << 5;
    QTest::newRow("N=12") << 12;
}

void PrintCommandsTest::yesFillsTheSlotsByCount()
{
    QFETCH(int, count);
    windows().PrintReportImagePlus->fillSlots(solidPicture(30, 20), 12);
    const Picture picture = solidPicture(300, 200);
    mainForm()->Image2->setPicture(&picture);
    mainForm()->TrackBarPRINT->setPosition(count);
    auto prompt = std::make_shared<MessageBoxSeen>();
    answerYesThenError(prompt, std::make_shared<MessageBoxSeen>());
    clickIcon(mainForm()->Image25);
    QVERIFY(prompt->shown);
    for (int n = 1; n <= 12; ++n) {
        const Picture& held = windows().PrintReportImagePlus->PrintImageAdapter(n).Picture();
        QCOMPARE(held.hasGraphic(), n <= count);
        if (n <= count)
            QCOMPARE(held.width(), 300);
    }
    QCOMPARE(mainForm()->Image2->Picture().width(), 300);  // the pane is not changed
}

void PrintCommandsTest::yesPrintsTheSourceAlone()
{
    const Picture picture = solidPicture(300, 200);
    mainForm()->Image1->setPicture(&picture);
    auto prompt = std::make_shared<MessageBoxSeen>();
    answerYesThenError(prompt, std::make_shared<MessageBoxSeen>());
    clickIcon(mainForm()->Image14);
    QVERIFY(prompt->shown);
    QCOMPARE(windows().PrintReportImage->PrintImage1.Picture().width(), 300);
    QVERIFY(windows().PrintReportImage->PrintImage1.Picture().graphic() != mainForm()->Image1->Picture().graphic());
}

void PrintCommandsTest::yesWithoutAPrinterSaysSo_data()
{
    QTest::addColumn<bool>("source");
    QTest::newRow("source pane") << true;
    QTest::newRow("result pane") << false;
}

void PrintCommandsTest::yesWithoutAPrinterSaysSo()
{
    QFETCH(bool, source);
    const Picture picture = solidPicture(300, 200);
    (source ? mainForm()->Image1 : mainForm()->Image2)->setPicture(&picture);
    auto prompt = std::make_shared<MessageBoxSeen>();
    auto error = std::make_shared<MessageBoxSeen>();
    answerYesThenError(prompt, error);
    clickIcon(source ? mainForm()->Image14 : mainForm()->Image25);
    QVERIFY(prompt->shown);
    QTRY_VERIFY(error->shown);
    QCOMPARE(error->text, QStringLiteral("Aucune imprimante par défaut n'est installée."));
    QCOMPARE(error->caption, QStringLiteral("CORVELUNE 1.2"));
    QCOMPARE(error->icon, QMessageBox::Critical);
}

int main(int argc, char** argv)
{
    // No scheduler to reach: "&Oui" goes the whole way, prints nothing and says so.
    qputenv("CUPS_SERVER", "/nonexistent/corvelune-no-scheduler.sock");
    QApplication app(argc, argv);
    setupApplication(app);
    PrintCommandsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "PrintCommandsTest.moc"
