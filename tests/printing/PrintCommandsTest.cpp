// The two print commands of the main window: no dialog for an empty pane,
// the confirmation's text, "&Non" leaves the slots alone, "&Oui" fills them
// by the copy count. No scheduler is reachable here, so nothing is printed and
// the error box says there is no printer.
#include "app/Application.h"
#include "app/PrincipalForm.h"
#include "app/WindowSet.h"
#include "imaging/Bitmap.h"
#include "imaging/view/ImageAdapter.h"
#include "printing/PrintReportImage.h"
#include "printing/PrintReportImagePlus.h"
#include "tests/support/ModalHelper.h"
#include "widgets/ClickableIcon.h"
#include "widgets/ExTrackBar.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

namespace {

Picture pictureOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::red);
    Picture picture;
    picture.setGraphic(std::make_unique<Bitmap>(image));
    return picture;
}

struct Prompt {
    bool shown = false;
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Prompt* next = nullptr;  // what follows a yes: the error box
};

// Answers the next modal dialog with the button of that text, noting what it
// showed; after a yes, answers the dialog that follows with OK into *next.
void answerWith(Prompt& prompt, const QString& button, int timeoutMs = 3000)
{
    whenModalShown(
        [&prompt, button](QWidget* dialog) {
            prompt.shown = true;
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                prompt.text = box->text();
                prompt.title = box->windowTitle();
                prompt.icon = box->icon();
            }
            if (button == "&Oui" && prompt.next)
                answerWith(*prompt.next, "OK");
            if (!clickDialogButton(dialog, button))
                dialog->close();
        },
        timeoutMs);
}

using Command = void (TPrincipalForm::*)();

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

private:
    TPrincipalForm* form() { return windows().PrincipalForm; }
};

void PrintCommandsTest::init()
{
    createWindowSet();
    form()->show();
    QVERIFY(QTest::qWaitForWindowExposed(form()));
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
    Prompt prompt;
    answerWith(prompt, "&Non", 250);
    // The other pane holds a picture: only the clicked one counts.
    const Picture picture = pictureOf(50, 50);
    (source ? form()->Image2 : form()->Image1)->setPicture(&picture);
    (form()->*(source ? &TPrincipalForm::Image14Click : &TPrincipalForm::Image25Click))();
    QTest::qWait(500);
    QVERIFY(!prompt.shown);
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
    const Picture earlier = pictureOf(30, 20);
    windows().PrintReportImage->PrintImage1.setPicture(&earlier);
    windows().PrintReportImagePlus->fillSlots(earlier, 2);

    const Picture picture = pictureOf(300, 200);
    form()->Image1->setPicture(&picture);
    form()->Image2->setPicture(&picture);
    Prompt prompt;
    answerWith(prompt, answer);
    (form()->*(source ? &TPrincipalForm::Image14Click : &TPrincipalForm::Image25Click))();

    QVERIFY(prompt.shown);
    QCOMPARE(prompt.text, QStringLiteral("Voulez-vous vraiment imprimer cette image ?            "));
    QCOMPARE(prompt.icon, QMessageBox::Question);
    QCOMPARE(windows().PrintReportImage->PrintImage1.Picture().width(), 30);
    QCOMPARE(windows().PrintReportImagePlus->PrintImageAdapter(1).Picture().width(), 30);
    QCOMPARE(windows().PrintReportImagePlus->PrintImageAdapter(2).Picture().width(), 30);
    QVERIFY(!windows().PrintReportImagePlus->PrintImageAdapter(3).Picture().hasGraphic());
    QCOMPARE(form()->Image2->Picture().width(), 300);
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
    windows().PrintReportImagePlus->fillSlots(pictureOf(30, 20), 12);
    const Picture picture = pictureOf(300, 200);
    form()->Image2->setPicture(&picture);
    form()->TrackBarPRINT->setPosition(count);
    Prompt prompt, error;
    prompt.next = &error;
    answerWith(prompt, "&Oui");
    clickIcon(form()->Image25);
    QVERIFY(prompt.shown);
    for (int n = 1; n <= 12; ++n) {
        const Picture& held = windows().PrintReportImagePlus->PrintImageAdapter(n).Picture();
        QCOMPARE(held.hasGraphic(), n <= count);
        if (n <= count)
            QCOMPARE(held.width(), 300);
    }
    QCOMPARE(form()->Image2->Picture().width(), 300);  // the pane is not changed
}

void PrintCommandsTest::yesPrintsTheSourceAlone()
{
    const Picture picture = pictureOf(300, 200);
    form()->Image1->setPicture(&picture);
    Prompt prompt, error;
    prompt.next = &error;
    answerWith(prompt, "&Oui");
    clickIcon(form()->Image14);
    QVERIFY(prompt.shown);
    QCOMPARE(windows().PrintReportImage->PrintImage1.Picture().width(), 300);
    QVERIFY(windows().PrintReportImage->PrintImage1.Picture().graphic() != form()->Image1->Picture().graphic());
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
    const Picture picture = pictureOf(300, 200);
    (source ? form()->Image1 : form()->Image2)->setPicture(&picture);
    Prompt prompt, error;
    prompt.next = &error;
    answerWith(prompt, "&Oui");
    clickIcon(source ? form()->Image14 : form()->Image25);
    QVERIFY(prompt.shown);
    QVERIFY(error.shown);
    QCOMPARE(error.text, QStringLiteral("Aucune imprimante par défaut n'est installée."));
    QCOMPARE(error.title, QStringLiteral("CORVELUNE 1.2"));
    QCOMPARE(error.icon, QMessageBox::Critical);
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
