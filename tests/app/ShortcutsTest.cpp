// The keys of the main window and of the export window. Each runs its icon's
// click, so exactly what a click runs (confirmations included), and the focus
// is back on the slider strip afterwards, or where it was for the commands
// that leave it alone; the pane commands act on the pane that has the focus.
// Esc closes the dialogs. Tab goes through each window in reading order with
// a frame around the focused control; Space and Entrée run the focused icon
// and leave the focus on it; the sliders move from the keyboard.
#include "tests/app/WindowSetFixture.h"

#include "app/Application.h"
#include "app/HelpComponent.h"
#include "app/HelpViewer.h"
#include "app/InformationForm.h"
#include "app/PrincipalFormBis.h"
#include "app/ProposForm.h"
#include "imaging/Bitmap.h"
#include "imaging/view/ImageAdapter.h"
#include "tests/support/ModalDialogs.h"
#include "widgets/ClickableIcon.h"
#include "widgets/ExTrackBar.h"
#include "widgets/FocusFrame.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QShortcut>
#include <QSlider>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Compared for equality with the text of the message box, so the run of spaces at the end is part
// of the expected value and must not be trimmed.
const QString kPrintQuestion = QStringLiteral("Voulez-vous vraiment imprimer cette image ?            ");
const QString kQuitQuestion = QStringLiteral("Voulez-vous vraiment quitter le programme ?           ");

// How the test answers the modal window a command shows.
enum class Answer {
    None,       // the command shows nothing modal
    TypeFile,   // a file dialog: the test's target file is typed, then Return
    Escape,     // Esc, which must close the window
    Non,        // a confirmation: "&Non"
};

// What the modal window was, and whether Esc closed it.
struct Seen {
    // Listed from the window's own class up to QObject, so a row can name the class itself, such
    // as TProposForm, or a base, such as QFileDialog.
    QStringList classes;  // the window's class and its bases
    QString title;
    QString text;
    // Set by the delayed check in answerNextModal, just before it closes the window that Esc left
    // open.
    bool escapeFailed = false;
};

// A one-colour picture that holds a Bitmap. The tests put it in a pane before a command, so a Jpeg
// found there afterwards was made by the command.
Picture bitmapPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(QColor(0x30, 0x80, 0xC0));
    Picture picture;
    picture.setGraphic(std::make_unique<Bitmap>(image));
    return picture;
}

// The size of the picture in the pane, not of the pane itself.
QSize sizeOf(const TImageAdapter* pane)
{
    return QSize(pane->Picture().width(), pane->Picture().height());
}

bool holdsJpeg(const TImageAdapter* pane)
{
    // An empty pane has a null graphic and counts as not holding a Jpeg, so callers need not check
    // for a picture first.
    const Graphic* graphic = pane->Picture().graphic();
    return graphic && graphic->kind() == GraphicKind::Jpeg;
}

QByteArray fileStart(const QString& path)
{
    QFile file(path);
    // Eight bytes are just enough for the longest signature compared, "%PDF-1.2". A file that is
    // missing or cannot be opened gives an empty array, which then fails the comparison in the
    // calling test.
    return file.open(QIODevice::ReadOnly) ? file.read(8) : QByteArray();
}

// Answers the next modal window, noting what it was.
void answerNextModal(Answer answer, const QString& typed, std::shared_ptr<Seen> seen)
{
    // Nothing is registered when no window is expected, so seen keeps its empty class list and
    // empty text, as the rows for such commands expect.
    if (answer == Answer::None)
        return;
    // Callers register the answer before they send the key or the click, because it has to be
    // given while the command is still held up by its modal window. The shared pointer is captured
    // by value, so seen stays valid for the timer below even after the test function has returned.
    whenModalShown([answer, typed, seen](QWidget* modal) {
        for (const QMetaObject* type = modal->metaObject(); type; type = type->superClass())
            seen->classes << QString::fromLatin1(type->className());
        seen->title = modal->windowTitle();
        // Only a message box fills in the text. For a file dialog or a form it stays empty, which
        // matches the default text of the rows.
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            seen->text = box->text();
        switch (answer) {
        case Answer::TypeFile:
            // This is the name field of Qt's own file dialog. If the window has no such field it
            // is closed below, so the command can return and the checks after it can fail.
            if (auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                // Typed as a user does, with the focus in the name field: the
                // dialog then leaves the field alone when its folder has loaded.
                modal->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(modal));
                edit->setFocus();
                // Focus arrives through the event loop, so the text is set only once the field
                // really has it.
                QTRY_VERIFY(edit->hasFocus());
                edit->setText(typed);
                // Return in the name field accepts the dialog with the typed path.
                QTest::keyClick(edit, Qt::Key_Return);
            } else {
                modal->close();
            }
            break;
        case Answer::Escape: {
            // Esc goes to the control that has the focus inside the window, as from a real
            // keyboard, and to the window itself when no control has it.
            QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
            QTest::keyClick(target, Qt::Key_Escape);
            // A window that Esc left open is closed here, so that the test
            // fails instead of waiting.
            QPointer<QWidget> still(modal);
            // The timer runs in the modal window's own event loop. If Esc failed, the command is
            // still waiting at that point, so the flag is set before the test gets to read it. If
            // Esc worked, the window is hidden, or destroyed and the QPointer null, and nothing
            // happens.
            QTimer::singleShot(500, [still, seen]() {
                if (still && still->isVisible()) {
                    seen->escapeFailed = true;
                    still->close();
                }
            });
            break;
        }
        case Answer::Non:
            // The label is matched with its ampersand. If the button is not found the window is
            // closed instead, so the command does not wait for ever.
            if (!clickDialogButton(modal, QStringLiteral("&Non")))
                modal->close();
            break;
        case Answer::None:
            break;
        }
    });
}

// Counts the clicks of every icon of a window.
class IconClicks {
public:
    // Counting starts here: build the object after the preparations of a test and just before its
    // key, or clicks made while preparing would be counted too.
    explicit IconClicks(QWidget* window)
    {
        // The search covers the icons at every depth of the window, so a key that runs the wrong
        // icon shows up as well as one that runs none.
        for (ClickableIcon* icon : window->findChildren<ClickableIcon*>())
            spies_.emplace_back(icon->objectName(), std::make_unique<QSignalSpy>(icon, &ClickableIcon::clicked));
    }

    // The names of the icons clicked, once per click.
    QStringList clicked() const
    {
        // The names are grouped by icon and not in order of time. Comparing with a list of one
        // name therefore rejects a missing click, a second click of the same icon and a click of
        // any other icon in one check.
        QStringList names;
        for (const auto& [name, spy] : spies_)
            for (qsizetype i = 0; i < spy->count(); ++i)
                names << name;
        return names;
    }

private:
    // A QSignalSpy cannot be copied or moved, so each is held by pointer and the vector can grow
    // without touching the spies.
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> spies_;
};

}  // namespace

// QtTest calls init() before each data row and cleanup() after it, so each row starts with a newly
// built set of windows. Only the temporary directory and the files in it are carried from one row
// to the next.
class ShortcutsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setupApplication(*qApp); }
    void init();
    void cleanup() { destroyWindowSet(); }

    void mainWindowKeys_data();
    void mainWindowKeys();
    void exportWindowKeys_data();
    void exportWindowKeys();
    void escapeClosesTheAboutDialog();
    void startsOnOuvrir();
    void tabGoesThroughTheWindow_data();
    void tabGoesThroughTheWindow();
    void focusedIconRunsItsCommand_data();
    void focusedIconRunsItsCommand();
    void slidersMoveFromTheKeyboard_data();
    void slidersMoveFromTheKeyboard();

private:
    // Every file the tests write goes through here and so lands in the temporary directory, which
    // is deleted along with the test object.
    QString path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    // Belongs to the window set and is fetched again by init(). It no longer points to a live
    // window once destroyWindowSet() has run.
    TPrincipalForm* main_ = nullptr;
    QString photo_;
};

void ShortcutsTest::init()
{
    // A photo of 64 x 48 opened in the source pane, a small picture in the
    // result pane: every command has something to work on.
    photo_ = path(QStringLiteral("photo.jpg"));
    // The file on disk has the same size as the picture put in the source pane below, so the pane
    // and the file name agree.
    QVERIFY(bitmapPicture(64, 48).graphic()->toImage().save(photo_, "JPEG"));
    createShownWindowSet();
    main_ = windows().PrincipalForm;
    const Picture source = bitmapPicture(64, 48);
    // 10 x 10 differs from the source's 64 x 48 on purpose: after a conversion the size tells
    // whether the result pane was really replaced.
    const Picture result = bitmapPicture(10, 10);
    main_->Image1->setPicture(&source);
    main_->Image2->setPicture(&result);
    // Set by hand because no file dialog has run. The Informer row expects the name photo.jpg.
    main_->OpenDialogJPG.fileName = photo_;
    // A new window starts with the focus on Ouvrir, as startsOnOuvrir checks. The other tests
    // start from the strip, so the focus is moved there and waited for.
    main_->setActiveControl(main_->Panel1);
    QTRY_COMPARE(QApplication::focusWidget(), main_->Panel1);
}

void ShortcutsTest::mainWindowKeys_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("icon");  // empty: no icon
    // An Answer stored as an int, cast back in the test function.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("modal");  // the class of the modal window shown
    QTest::addColumn<QString>("text");   // a confirmation's question
    QTest::addColumn<QString>("focused");  // the control focused before and after; empty: the strip

    // The defaults suit the common row: no confirmation text, and the focus on the strip, which
    // the empty name stands for.
    const auto row = [](const char* name, QKeySequence keys, const char* icon, Answer answer, const char* modal,
                        const QString& text = {}, const char* focused = "") {
        QTest::newRow(name) << keys << QString::fromLatin1(icon) << int(answer) << QString::fromLatin1(modal)
                            << text << QString::fromLatin1(focused);
    };
    row("Ctrl+O Ouvrir", QKeySequence(Qt::CTRL | Qt::Key_O), "Image8", Answer::TypeFile, "QFileDialog");
    row("Ctrl+Maj+C Convertir", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), "Image20", Answer::None, "");
    row("Ctrl+S Enregistrer", QKeySequence(Qt::CTRL | Qt::Key_S), "Image27", Answer::TypeFile, "QFileDialog");
    row("Ctrl+I Informer", QKeySequence(Qt::CTRL | Qt::Key_I), "Image29", Answer::Escape, "TInformationForm");
    row("Ctrl+E Multiplier", QKeySequence(Qt::CTRL | Qt::Key_E), "Image31", Answer::Escape, "TPrincipalFormBis");
    // Both print rows answer "&Non", so the test gets as far as the question and no further. The
    // same holds for Ctrl+Q, whose window must still be there for the focus checks.
    row("Ctrl+P result copies", QKeySequence(Qt::CTRL | Qt::Key_P), "Image25", Answer::Non, "QMessageBox",
        kPrintQuestion);
    row("Ctrl+Maj+P source alone", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), "Image14", Answer::Non,
        "QMessageBox", kPrintQuestion);
    row("Ctrl+Q Quitter", QKeySequence(Qt::CTRL | Qt::Key_Q), "ImageQuitter", Answer::Non, "QMessageBox",
        kQuitQuestion);
    // F1 runs no icon. The empty name makes the test expect no click at all and look for the help
    // viewer instead.
    row("F1 help", QKeySequence(Qt::Key_F1), "", Answer::None, "");
    row("F5 Rafraîchir", QKeySequence(Qt::Key_F5), "Image12", Answer::None, "");
    row("Ctrl+R Récupérer", QKeySequence(Qt::CTRL | Qt::Key_R), "Image26", Answer::None, "");
    row("Ctrl+Maj+A about", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), "Image30", Answer::Escape, "TProposForm");
    // The pane commands: the source pane unless the result pane has the focus.
    row("Suppr source", QKeySequence(Qt::Key_Delete), "Image6", Answer::None, "");
    // Same key as the row above, but with Image2 focused: the click must come from Image21 and the
    // result pane must be the one emptied.
    row("Suppr result", QKeySequence(Qt::Key_Delete), "Image21", Answer::None, "", {}, "Image2");
    row("Suppr source focused", QKeySequence(Qt::Key_Delete), "Image6", Answer::None, "", {}, "Image1");
    row("Ctrl+C source", QKeySequence(Qt::CTRL | Qt::Key_C), "Image32", Answer::None, "");
    row("Ctrl+C result", QKeySequence(Qt::CTRL | Qt::Key_C), "Image23", Answer::None, "", {}, "Image2");
    row("Ctrl+X source", QKeySequence(Qt::CTRL | Qt::Key_X), "Image4", Answer::None, "");
    row("Ctrl+X result", QKeySequence(Qt::CTRL | Qt::Key_X), "Image22", Answer::None, "", {}, "Image2");
    // For the paste rows, as for the copy rows, only the click and the focus are checked, since
    // the test puts nothing on the clipboard itself.
    row("Ctrl+V source", QKeySequence(Qt::CTRL | Qt::Key_V), "Image5", Answer::None, "");
    row("Ctrl+V result", QKeySequence(Qt::CTRL | Qt::Key_V), "Image24", Answer::None, "", {}, "Image2");
}

void ShortcutsTest::mainWindowKeys()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, icon);
    QFETCH(int, answer);
    QFETCH(QString, modal);
    QFETCH(QString, text);
    QFETCH(QString, focused);
    // The control is looked up by object name, so the names in the table must match those set in
    // the window.
    QWidget* focus = focused.isEmpty() ? main_->Panel1 : main_->findChild<QWidget*>(focused);
    focus->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), focus);

    // Ouvrir reads a photo of another size; Enregistrer writes a new file.
    const QString other = path(QStringLiteral("other.jpg"));
    // 40 x 30 is neither the source's size nor the result's, so finding it in the source pane
    // proves that this file was read.
    QVERIFY(bitmapPicture(40, 30).graphic()->toImage().save(other, "JPEG"));
    const QString saved = path(QStringLiteral("saved.jpg"));
    // The directory is shared between rows and runs. Without the removal, a file left from before
    // could pass for the one this command should write.
    QFile::remove(saved);
    const QString typed = icon == QLatin1String("Image8") ? other : saved;

    auto seen = std::make_shared<Seen>();
    answerNextModal(Answer(answer), typed, seen);
    IconClicks clicks(main_);
    // Each row holds a single key combination, so the first entry of the sequence is the whole of
    // it.
    const QKeyCombination combination = keys[0];
    // The key is sent to the window and not to a widget, which leaves it to Qt to pick between a
    // shortcut and the focused control, as for a real key press.
    QTest::keyClick(main_->windowHandle(), combination.key(), combination.keyboardModifiers());

    // The icon's click ran, and no other; the modal window was the command's.
    QCOMPARE(clicks.clicked(), icon.isEmpty() ? QStringList() : QStringList{icon});
    QVERIFY2(modal.isEmpty() ? seen->classes.isEmpty() : seen->classes.contains(modal),
             qPrintable(seen->classes.join(u' ')));
    QCOMPARE(seen->text, text);
    QVERIFY2(!seen->escapeFailed, "Esc left the window open");

    // What the command did.
    if (icon == QLatin1String("Image8")) {
        // The reading may go on after the dialog has closed, so the name and the size are checked
        // only once it is over.
        QVERIFY(waitForReading(main_));
        QCOMPARE(main_->OpenDialogJPG.fileName, other);
        QCOMPARE(sizeOf(main_->Image1), QSize(40, 30));
    } else if (icon == QLatin1String("Image20")) {
        // init() put a 10 x 10 Bitmap here. A Jpeg of 64 x 48 can only come from converting the
        // source.
        QVERIFY(holdsJpeg(main_->Image2));
        QCOMPARE(sizeOf(main_->Image2), QSize(64, 48));
    } else if (icon == QLatin1String("Image27")) {
        // The pane held a Bitmap before, so Enregistrer must leave a Jpeg in the pane as well as
        // write one to disk.
        QVERIFY(holdsJpeg(main_->Image2));
        // FF D8 are the two bytes every JPEG file starts with.
        QCOMPARE(fileStart(saved).left(2), QByteArray("\xFF\xD8"));
    } else if (icon == QLatin1String("Image29")) {
        QCOMPARE(windows().InformationForm->LabelNOM->text(), QStringLiteral("photo.jpg"));
        // The form outlives its closing, as part of the window set, so its label can be read and
        // its visibility asked after Esc.
        QVERIFY(!windows().InformationForm->isVisible());
    } else if (icon == QLatin1String("Image31")) {
        // The export window must have received the main window's source picture, here 64 x 48.
        QCOMPARE(sizeOf(windows().PrincipalFormBis->Image1), QSize(64, 48));
        QVERIFY(!windows().PrincipalFormBis->isVisible());
    } else if (icon == QLatin1String("Image6") || icon == QLatin1String("Image4")) {
        // Effacer and Couper both empty their own pane. The other pane is checked too, to catch a
        // command that went to the wrong one.
        QVERIFY(!main_->Image1->Picture().hasGraphic());
        QVERIFY(main_->Image2->Picture().hasGraphic());
    } else if (icon == QLatin1String("Image21") || icon == QLatin1String("Image22")) {
        QVERIFY(main_->Image1->Picture().hasGraphic());
        QVERIFY(!main_->Image2->Picture().hasGraphic());
    } else if (icon.isEmpty()) {
        // The pointer is tested before use, so a viewer that was not created fails the check
        // instead of crashing the test.
        HelpViewer* viewer = main_->HHComp1->viewer();
        QVERIFY(viewer && viewer->isVisible());
        // The viewer may have taken the activation, so it is closed and the main window made
        // active before the focus is checked.
        viewer->close();
        main_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main_));
    }

    // The focus is parked on the slider strip again (or left where it was):
    // the keyboard focus lands there once the window is active again.
    QCOMPARE(main_->focusWidget(), focus);
    main_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_));
    QTRY_COMPARE(QApplication::focusWidget(), focus);
}

void ShortcutsTest::exportWindowKeys_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("converted");  // a result picture before the keys

    // The result pane is left empty here, so that the Jpeg found afterwards can only come from the
    // key.
    QTest::newRow("Ctrl+Maj+C Convertir") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C) << "Image20" << false;
    QTest::newRow("Ctrl+S Enregistrer") << QKeySequence(Qt::CTRL | Qt::Key_S) << "Image18" << true;
    QTest::newRow("Suppr Effacer") << QKeySequence(Qt::Key_Delete) << "Image8" << true;
    QTest::newRow("Esc closes") << QKeySequence(Qt::Key_Escape) << "" << true;
}

void ShortcutsTest::exportWindowKeys()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, icon);
    QFETCH(bool, converted);

    TPrincipalFormBis* bis = windows().PrincipalFormBis;
    const Picture source = bitmapPicture(50, 40);
    bis->Image1->setPicture(&source);
    // The window is shown directly and not by Multiplier, so the test supplies the picture and the
    // file name itself.
    bis->setCurrentFileName(photo_);
    bis->show();
    bis->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(bis));
    // The handler is called before IconClicks exists, so this preparing conversion is not counted
    // as a click of the key under test.
    if (converted)
        bis->Image20Click();
    QTRY_COMPARE(QApplication::focusWidget(), bis->Panel1);

    const QString pdf = path(QStringLiteral("photo.pdf"));
    QFile::remove(pdf);
    auto seen = std::make_shared<Seen>();
    // Of these keys only Enregistrer is expected to show a dialog, so only its row registers an
    // answer.
    if (icon == QLatin1String("Image18"))
        answerNextModal(Answer::TypeFile, pdf, seen);
    IconClicks clicks(bis);
    const QKeyCombination combination = keys[0];
    QTest::keyClick(bis->windowHandle(), combination.key(), combination.keyboardModifiers());

    QCOMPARE(clicks.clicked(), icon.isEmpty() ? QStringList() : QStringList{icon});
    if (icon == QLatin1String("Image20")) {
        QVERIFY(holdsJpeg(bis->Image2));
        QCOMPARE(sizeOf(bis->Image2), QSize(50, 40));
    } else if (icon == QLatin1String("Image8")) {
        QVERIFY(!bis->Image2->Picture().hasGraphic());
    } else if (icon == QLatin1String("Image18")) {
        // The space at the start belongs to the title and is compared with the rest.
        QCOMPARE(seen->title, QStringLiteral(" Exporter les images en PDF"));
        QCOMPARE(fileStart(pdf), QByteArray("%PDF-1.2"));
    } else {
        // Closed as its right click closes it: the result picture is gone.
        QVERIFY(!bis->isVisible());
        QVERIFY(!bis->Image2->Picture().hasGraphic());
        // The window is closed, so the focus checks below have nothing to apply to.
        return;
    }
    QCOMPARE(bis->focusWidget(), bis->Panel1);
    bis->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(bis));
    QTRY_COMPARE(QApplication::focusWidget(), bis->Panel1);
    bis->close();
}

void ShortcutsTest::escapeClosesTheAboutDialog()
{
    auto seen = std::make_shared<Seen>();
    answerNextModal(Answer::Escape, {}, seen);
    // Clicked directly and not through Ctrl+Maj+A, so this covers the dialog reached by mouse. The
    // answer registered above is given before click() returns.
    main_->Image30->click();
    QVERIFY(seen->classes.contains(QStringLiteral("TProposForm")));
    QVERIFY2(!seen->escapeFailed, "Esc left the about dialog open");
    QVERIFY(!windows().ProposForm->isVisible());
    QCOMPARE(main_->focusWidget(), main_->Panel1);
}

void ShortcutsTest::startsOnOuvrir()
{
    // init() has already moved the focus to the strip, so the windows are built again to see where
    // it starts. main_ is stale from here on, which is why the check goes through windows().
    destroyWindowSet();
    createShownWindowSet();
    QTRY_COMPARE(QApplication::focusWidget(), windows().PrincipalForm->Image8);
}

void ShortcutsTest::tabGoesThroughTheWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("order");  // object names; a slider by its bar's
    // Panel1 is not in the list: Tab must pass over the strip, although commands park the focus
    // there.
    QTest::newRow("main") << "PrincipalForm"
                          << QStringList{"Image6",  "Image12", "Image4",  "Image32",  "Image5",       "Image14",
                                         "Image1",  "Image8",  "Image20", "Image27",  "Image29",      "Image31",
                                         "Image33", "Image30", "ImageQuitter", "Image2", "Image21",   "Image26",
                                         "Image22", "Image23", "Image24", "Image25", "TrackBarCOMPRESS",
                                         "TrackBarPRINT", "LabelMail"};
    QTest::newRow("export") << "PrincipalFormBis"
                            << QStringList{"Image1", "Image20", "Image18", "Image8", "Image2", "TrackBarCOMPRESS",
                                           "TrackBarPRINT"};
    QTest::newRow("about") << "ProposForm" << QStringList{"AsUrlLabelSite", "AsUrlLabelEmail"};
}

// Tab goes round the window in reading order and Maj+Tab back, a frame
// around each control it reaches.
void ShortcutsTest::tabGoesThroughTheWindow()
{
    QFETCH(QString, window);
    QFETCH(QStringList, order);
    QWidget* shown = window == QLatin1String("PrincipalForm") ? static_cast<QWidget*>(main_)
                     : window == QLatin1String("PrincipalFormBis") ? static_cast<QWidget*>(windows().PrincipalFormBis)
                                                                   : windows().ProposForm;
    // The main window is already shown and active from init(); the other two have to be brought up
    // first.
    if (shown != main_) {
        shown->show();
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown));
    }
    // What takes the focus in a track bar is its inner slider, so the bar's name is read from the
    // slider's parent. Without a focused widget the name is empty and the comparison fails.
    const auto nameOf = [](QWidget* widget) {
        if (auto* bar = qobject_cast<TExTrackBar*>(widget ? widget->parentWidget() : nullptr))
            return bar->objectName();
        return widget ? widget->objectName() : QString();
    };
    auto* frame = shown->findChild<FocusFrame*>();
    QVERIFY(frame);
    // Starting on the last control makes the first Tab wrap round to the first one. As many
    // presses as there are names then visit each control once and end where they began.
    QWidget* last = shown->findChild<QWidget*>(order.last());
    if (auto* bar = qobject_cast<TExTrackBar*>(last))
        last = bar->slider();
    last->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), last);
    QStringList forward;
    for (qsizetype i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        forward << nameOf(focused);
        QVERIFY2(frame->isVisible() && frame->framed() == focused, qPrintable(forward.join(' ')));
        // The control may sit inside a panel, so its corner is converted to window coordinates,
        // the ones the frame's geometry is compared in.
        const QRect around(focused->mapTo(shown, QPoint(0, 0)), focused->size());
        // The frame lies just outside the control: kWidth further on each side, so wider and
        // higher by twice kWidth.
        QCOMPARE(frame->geometry(), around.adjusted(-FocusFrame::kWidth, -FocusFrame::kWidth, FocusFrame::kWidth,
                                                    FocusFrame::kWidth));
    }
    QCOMPARE(forward, order);
    QStringList backward;
    for (qsizetype i = 0; i < order.size(); ++i) {
        // Maj+Tab reaches a widget as Key_Backtab with the Shift modifier, not as Key_Tab.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward.prepend(nameOf(QApplication::focusWidget()));
    }
    // Going back from the last control, that control is reached by the final press and so
    // prepended last. For the about window the presses give Site then Email, the list reads Email,
    // Site, and moving the last expected name to the front gives the same.
    order.move(order.size() - 1, 0);
    QCOMPARE(backward, order);
    if (shown != main_)
        shown->close();
    else {
        main_->setActiveControl(main_->Panel1);
        QVERIFY(!frame->isVisible());  // the strip is no control of its own
    }
}

void ShortcutsTest::focusedIconRunsItsCommand_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    QTest::newRow("Rafraîchir by Space") << "Image12" << int(Qt::Key_Space) << int(Answer::None);
    // Key_Enter is the key of the number pad and Key_Return the main one. The rows use both
    // because Qt reports them as different keys.
    QTest::newRow("Rafraîchir by Entrée") << "Image12" << int(Qt::Key_Enter) << int(Answer::None);
    QTest::newRow("Quitter by Return, Non") << "ImageQuitter" << int(Qt::Key_Return) << int(Answer::Non);
    QTest::newRow("Ouvrir by Space") << "Image8" << int(Qt::Key_Space) << int(Answer::TypeFile);
}

// The commands that park the focus on the strip after a click leave it on
// the icon they were started from.
void ShortcutsTest::focusedIconRunsItsCommand()
{
    QFETCH(QString, icon);
    QFETCH(int, key);
    QFETCH(int, answer);
    // 15 differs from the 80 that a reset gives, so the position afterwards shows whether the
    // command ran. Quitter answered with "&Non" must leave it at 15.
    main_->TrackBarCOMPRESS->setPosition(15);
    auto* target = main_->findChild<ClickableIcon*>(icon);
    // The focus is given with the reason Tab would give, since the test is about icons reached
    // from the keyboard.
    target->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), target);
    const QString other = path(QStringLiteral("other.jpg"));
    QVERIFY(bitmapPicture(40, 30).graphic()->toImage().save(other, "JPEG"));
    auto seen = std::make_shared<Seen>();
    answerNextModal(Answer(answer), other, seen);
    IconClicks clicks(main_);
    QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(clicks.clicked(), QStringList{icon});
    // Ouvrir reads its file after the dialog has closed, so the slider and the focus are looked at
    // only when the reading is done.
    QVERIFY(waitForReading(main_));
    // Rafraîchir and Ouvrir reset the sliders.
    QCOMPARE(main_->TrackBarCOMPRESS->position(), icon == QLatin1String("ImageQuitter") ? 15 : 80);
    QCOMPARE(main_->focusWidget(), target);
    main_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_));
    QTRY_COMPARE(QApplication::focusWidget(), target);
}

void ShortcutsTest::slidersMoveFromTheKeyboard_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("quality");
    QTest::addColumn<bool>("focused");  // else the keys reach the window with the strip focused
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("position");  // from 80 and 6
    for (const char* window : {"PrincipalForm", "PrincipalFormBis"}) {
        const auto row = [window](const char* what, bool quality, bool focused, QKeySequence keys, int position) {
            QTest::addRow("%s %s", window, what)
                << QString::fromLatin1(window) << quality << focused << keys << position;
        };
        // From 80, an arrow moves the quality by 1 and a page key by 10; Home and End go to the
        // ends, 0 and 100.
        row("quality right", true, true, QKeySequence(Qt::Key_Right), 81);
        row("quality left", true, true, QKeySequence(Qt::Key_Left), 79);
        row("quality page up", true, true, QKeySequence(Qt::Key_PageUp), 90);
        row("quality page down", true, true, QKeySequence(Qt::Key_PageDown), 70);
        row("quality home", true, true, QKeySequence(Qt::Key_Home), 0);
        row("quality end", true, true, QKeySequence(Qt::Key_End), 100);
        row("copies right", false, true, QKeySequence(Qt::Key_Right), 7);
        // For the copies a page key moves by one as an arrow does, so 6 becomes 5; End stops at
        // 12.
        row("copies page down", false, true, QKeySequence(Qt::Key_PageDown), 5);
        row("copies end", false, true, QKeySequence(Qt::Key_End), 12);
        // With Alt the arrows work while the strip has the focus: left and right change the
        // quality, up and down the copies, each by one.
        row("quality Alt+Gauche unfocused", true, false, QKeySequence(Qt::ALT | Qt::Key_Left), 79);
        row("quality Alt+Droite unfocused", true, false, QKeySequence(Qt::ALT | Qt::Key_Right), 81);
        row("copies Alt+Bas unfocused", false, false, QKeySequence(Qt::ALT | Qt::Key_Down), 5);
        row("copies Alt+Haut unfocused", false, false, QKeySequence(Qt::ALT | Qt::Key_Up), 7);
    }
}

void ShortcutsTest::slidersMoveFromTheKeyboard()
{
    QFETCH(QString, window);
    QFETCH(bool, quality);
    QFETCH(bool, focused);
    QFETCH(QKeySequence, keys);
    QFETCH(int, position);
    QWidget* shown = window == QLatin1String("PrincipalForm") ? static_cast<QWidget*>(main_)
                                                             : windows().PrincipalFormBis;
    if (shown != main_) {
        shown->show();
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown));
    }
    auto* bar = shown->findChild<TExTrackBar*>(quality ? "TrackBarCOMPRESS" : "TrackBarPRINT");
    // The track bars have the same names in both windows, but the quality label is
    // LabelCOMPRESSION in the main window and LabelCOMPRESS in the export window.
    auto* label = shown->findChild<QLabel*>(quality ? (shown == main_ ? "LabelCOMPRESSION" : "LabelCOMPRESS")
                                                    : "LabelPRINT");
    // The starting values that the expected positions are counted from.
    bar->setPosition(quality ? 80 : 6);
    QWidget* strip = shown->findChild<QWidget*>(QStringLiteral("Panel1"));
    QWidget* target = focused ? static_cast<QWidget*>(bar->slider()) : strip;
    // Tab reaches a slider and it keeps the focus; the strip otherwise.
    target->setFocus(focused ? Qt::TabFocusReason : Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), target);
    const QKeyCombination combination = keys[0];
    QTest::keyClick(shown->windowHandle(), combination.key(), combination.keyboardModifiers());
    QCOMPARE(bar->position(), position);
    // The label must follow the slider: "81 %" for the quality, the bare number for the copies.
    QCOMPARE(label->text(), quality ? QStringLiteral("%1 %").arg(position) : QString::number(position));
    // Moving a slider must not move the focus, whether the key came through the slider or through
    // the window.
    QCOMPARE(QApplication::focusWidget(), target);
    if (shown != main_)
        shown->close();
}

QTEST_MAIN(ShortcutsTest)
#include "ShortcutsTest.moc"
