// The main window: layout, sliders, reset, focus rule, quit confirmation.
#include "app/Application.h"
#include "app/Confirmation.h"
#include "app/PrincipalForm.h"
#include "app/PrincipalFormBis.h"
#include "app/WindowSet.h"
#include "imaging/view/ImageAdapter.h"
#include "tests/app/WindowSetFixture.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/TestPictures.h"
#include "widgets/ClickableIcon.h"
#include "widgets/ExTrackBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

// Works one main window, shared by all the tests, with synthetic clicks and direct calls, and
// compares its geometry, texts, focus and dialogs with fixed values. Qt Test runs the slots in the
// order declared here, and that order matters: window and sliderStrip read the starting state, so
// they stand before the tests that move sliders or fill panes. Those later tests put back the
// panes and file names they changed.
class PrincipalFormTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { destroyWindowSet(); }
    // Qt Test calls this before each test function and each data row, so a row that closed the
    // window does not leave the next one without it.
    void init() { showActive(mainForm()); }

    void window();
    void icons_data();
    void icons();
    void sliderStrip();
    void sliderLabels_data();
    void sliderLabels();
    void reset();
    void sliderClickGivesTheFocusBack();
    void sourcePaneClickRunsInformer();
    void multiplierDoesNothingWithoutPictureOrFile_data();
    void multiplierDoesNothingWithoutPictureOrFile();
    void multiplierCopiesTheSourceAndShowsTheExportWindow();
    void rightClickAsksToQuit_data();
    void rightClickAsksToQuit();
    void ouiEndsTheProgram_data();
    void ouiEndsTheProgram();
    void titleBarCloseEndsWithoutAsking();
};

// The application is set up first because the windows are built under its settings. A failed check
// here makes Qt Test skip all the tests, so none of them has to ask whether mainForm() is null.
void PrincipalFormTest::initTestCase()
{
    setupApplication(*qApp);
    createWindowSet();
    QVERIFY(mainForm());
}

// The corner checked below follows from the size: (1280 - 770) / 2 = 255 and (1024 - 568) / 2 =
// 228. This counts no border or title bar around the window.
void PrincipalFormTest::window()
{
    TPrincipalForm* f = mainForm();
    QCOMPARE(f->windowTitle(), QStringLiteral("CORVELUNE (Version 1.2)"));
    // Equal size, minimum and maximum mean that the window cannot be resized.
    QCOMPARE(f->size(), QSize(770, 568));
    QCOMPARE(f->minimumSize(), QSize(770, 568));
    QCOMPARE(f->maximumSize(), QSize(770, 568));
    QVERIFY(!(f->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Centred on the 1280 x 1024 screen.
    QCOMPARE(f->frameGeometry().topLeft(), QPoint(255, 228));
    QCOMPARE(f->palette().color(QPalette::Window), QColor(0x66, 0x5E, 0x55));
    // "MS Sans Serif", drawn with the family it resolves to here.
    QCOMPARE(QFontInfo(f->font()).family(), QFontInfo(QFont(QStringLiteral("MS Sans Serif"))).family());
    // pixelSize() gives -1 for a font whose size was set in points, so this also holds the font to
    // a size in pixels.
    QCOMPARE(f->font().pixelSize(), 11);

    // The panes leave 48 pixels between them, 361 to 409, where the middle column of icons stands:
    // 32 wide from x = 369, with 8 pixels free on each side.
    QCOMPARE(f->Image1->geometry(), QRect(40, 16, 321, 321));
    QCOMPARE(f->Image2->geometry(), QRect(409, 16, 321, 321));
    // Needs both panes still empty, so no earlier test may leave a picture in them.
    for (TImageAdapter* pane : {f->Image1, f->Image2}) {
        QVERIFY(pane->Center());
        QVERIFY(pane->Proportional());
        QVERIFY(!pane->Stretch());
        QCOMPARE(pane->ZoomX(), 100);
        QVERIFY(!pane->Picture().hasGraphic());
    }

    // The labels are looked up by object name; renaming one makes findChild return null and stops
    // the test at the check that follows.
    auto* banner = f->findChild<QLabel*>(QStringLiteral("Banner"));
    QVERIFY(banner);
    // 418 + 150 = 568 brings the banner down to the window's bottom edge. The slider strip ends at
    // 352 + 73 = 425 and so covers the banner's top seven rows; the point at y = 420 probed at the
    // end lies in them.
    QCOMPARE(banner->geometry(), QRect(0, 418, 770, 150));
    QCOMPARE(banner->palette().color(QPalette::Window), QColor(0x4D, 0x4D, 0x39));
    auto* credit = f->findChild<QLabel*>(QStringLiteral("LabelCredit"));
    QVERIFY(credit);
    QCOMPARE(credit->geometry(), QRect(129, 512, 513, 25));
    QCOMPARE(credit->font().pixelSize(), 19);
    QCOMPARE(credit->palette().color(QPalette::WindowText), QColor(0xFF, 0xFF, 0xE8));
    auto* link = f->findChild<QLabel*>(QStringLiteral("LabelMail"));
    QVERIFY(link);
    QCOMPARE(link->geometry(), QRect(272, 534, 227, 22));
    // The strip lies over the banner's top edge.
    QVERIFY(f->childAt(300, 420) == f->Panel1 || f->Panel1->isAncestorOf(f->childAt(300, 420)));
}

void PrincipalFormTest::icons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("picture");
    // Icons stand in three columns, at x = 4, 369 and 734. Within a column they are 38 pixels
    // apart: 32 for the icon and 6 for the gap.
    const struct {
        const char* name;
        int x, y;
        const char* hint;
        const char* picture;
    } rows[] = {
        {"Image6", 4, 64, " Effacer ", "effacer"},      {"Image12", 4, 102, " Rafraîchir ", "rafraichir"},
        {"Image4", 4, 140, " Couper ", "couper"},       {"Image32", 4, 178, " Copier ", "copier"},
        {"Image5", 4, 216, " Coller ", "coller"},       {"Image14", 4, 254, " Imprimer ", "imprimer"},
        {"Image8", 369, 26, " Ouvrir ", "ouvrir"},      {"Image20", 369, 64, " Convertir ", "convertir"},
        {"Image27", 369, 102, " Enregistrer ", "enregistrer"}, {"Image29", 369, 140, " Informer ", "informer"},
        {"Image31", 369, 178, " Multiplier ", "multiplier"},   {"Image33", 369, 216, "", "aide"},
        {"Image30", 369, 254, "", "propos"},            {"ImageQuitter", 369, 292, " Quitter ", "quitter"},
        {"Image21", 734, 64, " Effacer ", "effacer"},   {"Image26", 734, 102, " Récupérer ", "recuperer"},
        {"Image22", 734, 140, " Couper ", "couper"},    {"Image23", 734, 178, " Copier ", "copier"},
        {"Image24", 734, 216, " Coller ", "coller"},    {"Image25", 734, 254, " Imprimer ", "imprimer"},
    };
    // The hints go through fromUtf8 because some carry accents; names and pictures are plain
    // ASCII, for which fromLatin1 is enough.
    for (const auto& row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << QPoint(row.x, row.y) << QString::fromUtf8(row.hint)
                                << QString::fromLatin1(row.picture);
}

void PrincipalFormTest::icons()
{
    QFETCH(QString, name);
    QFETCH(QPoint, position);
    QFETCH(QString, hint);
    QFETCH(QString, picture);
    auto* icon = mainForm()->findChild<ClickableIcon*>(name);
    QVERIFY(icon);
    // Positions are relative to the icon's parent, here the window itself, as the direct-children
    // count below confirms for the whole set.
    QCOMPARE(icon->geometry(), QRect(position, QSize(32, 32)));
    QCOMPARE(icon->hint(), hint);
    // The hint is held by the icon, not set as Qt's own tooltip, which would otherwise pop up by
    // itself.
    QVERIFY(icon->toolTip().isEmpty());
    QCOMPARE(icon->resource(), QStringLiteral(":/icons/%1.svg").arg(picture));
    // The ":/" path is looked up in the resources built into the program, so a picture left out of
    // them fails here.
    QVERIFY(QFile::exists(icon->resource()));
    // Twenty is the number of rows in icons_data. An icon added to the window without a row there
    // fails this count.
    QCOMPARE(mainForm()->findChildren<ClickableIcon*>(Qt::FindDirectChildrenOnly).size(), 20);
}

void PrincipalFormTest::sliderStrip()
{
    TPrincipalForm* f = mainForm();
    // The strip starts 7 pixels left of the window and ends at -7 + 777 = 770, its right edge.
    QCOMPARE(f->Panel1->geometry(), QRect(-7, 352, 777, 73));
    QCOMPARE(f->LabelCOMPRESSION->geometry(), QRect(314, 8, 60, 13));
    // Tests the horizontal flag alone; the vertical alignment is left free.
    QVERIFY(f->LabelCOMPRESSION->alignment() & Qt::AlignRight);
    QCOMPARE(f->LabelPRINT->geometry(), QRect(700, 8, 48, 13));
    QCOMPARE(f->TrackBarCOMPRESS->geometry(), QRect(20, 22, 365, 41));
    QCOMPARE(f->TrackBarPRINT->geometry(), QRect(394, 22, 365, 41));
    QCOMPARE(f->TrackBarCOMPRESS->minimum(), 0);
    QCOMPARE(f->TrackBarCOMPRESS->maximum(), 100);
    // 80 and, further down, 6 are the values that reset() also expects after a click on Image12.
    // They hold here because no earlier test has moved a slider.
    QCOMPARE(f->TrackBarCOMPRESS->position(), 80);
    QCOMPARE(f->TrackBarCOMPRESS->tickEvery(), 10);
    QCOMPARE(f->TrackBarCOMPRESS->tickLabels(),
             (QStringList{"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}));
    QCOMPARE(f->TrackBarPRINT->maximum(), 12);
    QCOMPARE(f->TrackBarPRINT->position(), 6);
    QCOMPARE(f->TrackBarPRINT->tickLabels(),
             (QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    QCOMPARE(f->LabelCOMPRESSION->text(), QStringLiteral("80 %"));
    QCOMPARE(f->LabelPRINT->text(), QStringLiteral("6"));
    // focusWidget() is the window's own record of which child has the focus, so it answers even
    // when the window is not the active one.
    QCOMPARE(f->focusWidget(), f->Image8);  // Ouvrir, for the keyboard
}

void PrincipalFormTest::sliderLabels_data()
{
    QTest::addColumn<bool>("quality");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("label");
    QTest::newRow("quality 0") << true << 0 << "0 %";
    QTest::newRow("quality 35") << true << 35 << "35 %";
    QTest::newRow("quality 80") << true << 80 << "80 %";
    QTest::newRow("quality 100") << true << 100 << "100 %";
    // Every number of copies the slider allows gets its row, while the quality is only sampled.
    for (int copies = 0; copies <= 12; ++copies)
        QTest::addRow("copies %d", copies) << false << copies << QString::number(copies);
}

void PrincipalFormTest::sliderLabels()
{
    QFETCH(bool, quality);
    QFETCH(int, position);
    QFETCH(QString, label);
    TPrincipalForm* f = mainForm();
    TExTrackBar* slider = quality ? f->TrackBarCOMPRESS : f->TrackBarPRINT;
    QLabel* value = quality ? f->LabelCOMPRESSION : f->LabelPRINT;
    // Moves away first, so that the next call is a real change: position 0 goes by way of 1, the
    // others by way of 0. Otherwise a row equal to the present position could pass on a label left
    // from before.
    slider->setPosition(position == 0 ? 1 : 0);
    slider->setPosition(position);
    QCOMPARE(value->text(), label);
    // The user's way: the channel's own steps.
    slider->slider()->triggerAction(QAbstractSlider::SliderToMinimum);
    // The label must also follow a move made on the inner slider, not only one made through
    // setPosition.
    QCOMPARE(value->text(), quality ? QStringLiteral("0 %") : QStringLiteral("0"));
    slider->setPosition(position);
    QCOMPARE(value->text(), label);
}

void PrincipalFormTest::reset()
{
    TPrincipalForm* f = mainForm();
    // Both sliders and the focus are put off their expected end values, so that each check after
    // the click proves a change.
    f->TrackBarCOMPRESS->setPosition(15);
    f->TrackBarPRINT->setPosition(11);
    f->Image1->setFocus();
    f->Image1->Picture() = solidPicture(20, 10);

    QTest::mouseClick(f->Image12, Qt::LeftButton, {}, QPoint(16, 16));
    QCOMPARE(f->TrackBarCOMPRESS->position(), 80);
    QCOMPARE(f->LabelCOMPRESSION->text(), QStringLiteral("80 %"));
    QCOMPARE(f->TrackBarPRINT->position(), 6);
    QCOMPARE(f->LabelPRINT->text(), QStringLiteral("6"));
    QCOMPARE(f->focusWidget(), f->Panel1);
    QVERIFY(f->Image1->Picture().hasGraphic());  // the panes are not touched
    // Empties the pane again for the tests that follow.
    f->Image1->Picture().clear();
}

void PrincipalFormTest::sliderClickGivesTheFocusBack()
{
    TPrincipalForm* f = mainForm();
    for (TExTrackBar* bar : {f->TrackBarCOMPRESS, f->TrackBarPRINT}) {
        f->Image1->setFocus();  // somewhere else first
        QSlider* channel = bar->slider();
        // The click can only lower the position if the thumb stands to the right of x = 3. The
        // reset test before this one leaves the sliders at 80 and 6, which provides that.
        const int before = bar->position();
        // A click in the channel at its left end moves the thumb down a step.
        QTest::mouseClick(channel, Qt::LeftButton, {}, QPoint(3, 9));
        QCOMPARE(f->focusWidget(), f->Panel1);
        QVERIFY(bar->position() < before);
        // The arrow keys no longer reach it.
        const int moved = bar->position();
        QTest::keyClick(f->focusWidget(), Qt::Key_Right);
        QTest::keyClick(f->focusWidget(), Qt::Key_Left);
        QCOMPARE(bar->position(), moved);
    }
    // Puts the sliders back to their defaults by calling the handler directly.
    f->Image12Click();
}

void PrincipalFormTest::sourcePaneClickRunsInformer()
{
    // Clicking the pane and clicking the Informer icon lead to the same dialog
    // (or to none while no file was opened).
    auto modalAfter = [](QWidget* target) {
        // Stays empty when no dialog comes up, so "no dialog" is a result that can be compared
        // too.
        QString seen;
        whenModalShown([&seen](QWidget* dialog) {
            seen = QString::fromLatin1(dialog->metaObject()->className());
            dialog->close();
        }, 1000);
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(16, 16));
        // The wait is longer than the 1000 given to whenModalShown, because the callback writes to
        // this lambda's local string and should be done with it before the lambda returns.
        QTest::qWait(1200);
        return seen;
    };
    QSignalSpy clicks(mainForm()->Image1, &TImageAdapter::clicked);
    const QString byPane = modalAfter(mainForm()->Image1);
    // Counted before the second click, which goes to the icon and is no part of this count.
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(byPane, modalAfter(mainForm()->Image29));
    QVERIFY(mainForm()->isVisible());
}

void PrincipalFormTest::multiplierDoesNothingWithoutPictureOrFile_data()
{
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QString>("fileName");
    // Each row supplies one of the two things the command needs and leaves out the other.
    QTest::newRow("empty pane, file opened") << false << "/tmp/vacances.jpg";
    QTest::newRow("picture pasted, no file ever opened") << true << "";
}

void PrincipalFormTest::multiplierDoesNothingWithoutPictureOrFile()
{
    QFETCH(bool, picture);
    QFETCH(QString, fileName);
    TPrincipalForm* f = mainForm();
    // Only the name is set; no dialog runs and the file need not exist.
    f->OpenDialogJPG.fileName = fileName;
    if (picture)
        f->Image1->Picture() = solidPicture(20, 10);
    const auto shown = watchForModal(500);
    f->Image31Click();
    // Outlasts the 500 of the watch set before the click, so a dialog that opens late is still
    // noticed.
    QTest::qWait(700);
    QVERIFY(!*shown);
    f->Image1->Picture().clear();
    f->OpenDialogJPG.fileName.clear();
}

void PrincipalFormTest::multiplierCopiesTheSourceAndShowsTheExportWindow()
{
    TPrincipalFormBis* exportWindow = windows().PrincipalFormBis;
    TPrincipalForm* f = mainForm();
    // Comparing two QImage values also compares their formats, so the copy must come back as
    // RGB888 for the last comparison to hold.
    QImage pixels(20, 10, QImage::Format_RGB888);
    pixels.fill(Qt::red);
    f->Image1->Picture() = bitmapPicture(pixels);
    f->OpenDialogJPG.fileName = QStringLiteral("/tmp/vacances.jpg");
    // Keeps its null value if no dialog opens, which then fails the comparison. The pointer is
    // only compared, not followed.
    QWidget* shown = nullptr;
    whenModalShown([&](QWidget* dialog) {
        shown = dialog;
        dialog->close();
    });
    f->Image31Click();
    QCOMPARE(shown, static_cast<QWidget*>(exportWindow));
    const Graphic* copy = exportWindow->Image1->Picture().graphic();
    QVERIFY(copy);
    // The export window must have a Graphic object of its own, not the one in the main window's
    // pane.
    QVERIFY(copy != f->Image1->Picture().graphic());
    QCOMPARE(copy->toImage(), pixels);
    f->Image1->Picture().clear();
    f->OpenDialogJPG.fileName.clear();
}

void PrincipalFormTest::rightClickAsksToQuit_data()
{
    QTest::addColumn<QPoint>("where");
    QTest::addColumn<QString>("answer");
    // The points fall on different widgets: (200, 200) inside the left pane, (385, 5) above and
    // between the panes, (200, 400) in the strip, and (700, 550) on the banner, right of the
    // credit that ends at x = 642. None of the answers agrees to quit.
    QTest::newRow("pane, Non") << QPoint(200, 200) << "&Non";
    QTest::newRow("window background, Escape") << QPoint(385, 5) << "Escape";
    QTest::newRow("slider strip, closed") << QPoint(200, 400) << "close";
    QTest::newRow("banner, Non") << QPoint(700, 550) << "&Non";
}

void PrincipalFormTest::rightClickAsksToQuit()
{
    QFETCH(QPoint, where);
    QFETCH(QString, answer);
    TPrincipalForm* f = mainForm();
    f->Image1->setFocus();

    auto seen = std::make_shared<MessageBoxSeen>();
    answerMessageBox(seen, answer);
    // The click is queued so that it happens inside the event loop that loopEnds runs; that loop
    // must still be going when the time is up.
    QTimer::singleShot(0, f, [&]() { rightClick(f, where); });
    QVERIFY(!loopEnds(1500));

    QVERIFY(seen->shown);
    QCOMPARE(seen->text, QStringLiteral("Voulez-vous vraiment quitter le programme ?           "));
    QCOMPARE(seen->caption, QStringLiteral("Confirmation"));
    // Button order depends on the platform's style, so the list is sorted before it is compared.
    seen->buttons.sort();
    QCOMPARE(seen->buttons, (QStringList{QStringLiteral("&Non"), QStringLiteral("&Oui")}));
    QCOMPARE(seen->frame.topLeft(), centredOver(f->frameGeometry(), seen->frame.size()));
    QVERIFY(f->isVisible());
    // The focus was put on Image1 at the start, so finding it on Panel1 shows that asking moved
    // it.
    QCOMPARE(f->focusWidget(), f->Panel1);
}

void PrincipalFormTest::ouiEndsTheProgram_data()
{
    QTest::addColumn<bool>("byIcon");
    QTest::newRow("right click") << false;
    QTest::newRow("quit icon") << true;
}

void PrincipalFormTest::ouiEndsTheProgram()
{
    QFETCH(bool, byIcon);
    TPrincipalForm* f = mainForm();
    // The answer is prepared before the click is queued, since the dialog holds up the code that
    // opened it.
    whenModalShown([](QWidget* dialog) { clickDialogButton(dialog, QStringLiteral("&Oui")); });
    QTimer::singleShot(0, f, [&]() {
        if (byIcon)
            QTest::mouseClick(f->ImageQuitter, Qt::LeftButton, {}, QPoint(16, 16));
        else
            rightClick(f, QPoint(200, 200));
    });
    QVERIFY(loopEnds(5000));
    QCOMPARE(f->focusWidget(), f->Panel1);
}

void PrincipalFormTest::titleBarCloseEndsWithoutAsking()
{
    TPrincipalForm* f = mainForm();
    const auto asked = watchForModal(1000);
    // close() sends the window the same kind of close event as its title bar button does.
    QTimer::singleShot(0, f, [f]() { f->close(); });
    QVERIFY(loopEnds(5000));
    QVERIFY(!f->isVisible());
    // Waits past the 1000 of the watch, so a question asked after the loop ended would be seen as
    // well.
    QTest::qWait(1100);
    QVERIFY(!*asked);
}

QTEST_MAIN(PrincipalFormTest)
#include "PrincipalFormTest.moc"
