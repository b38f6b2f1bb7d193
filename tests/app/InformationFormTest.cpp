/*
 * Drives the information dialog through the main window's Informer command and checks what it
 * displays, where it appears and when it stays away. Each test gets a fresh window set from
 * init(), puts a picture and a file name in the main window with setSource, then triggers the
 * command. The dialog is modal and blocks the caller, so a callback registered beforehand reads
 * its labels and closes it with a right click. What runInformer sees is kept in the shown… fields,
 * which the tests compare after the call returns. Files are made in one temporary folder shared by
 * all tests.
 */
#include "app/Application.h"
#include "app/InformationForm.h"
#include "common/Errors.h"
#include "imaging/view/ImageAdapter.h"
#include "tests/app/WindowSetFixture.h"
#include "tests/support/ExpectError.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/QtTestChecks.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPictures.h"
#include "widgets/ClickableIcon.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>

namespace {

// The dialog's labels as shown, in the order of its rows.
QStringList labelTexts(const TInformationForm& form)
{
    return {form.LabelNOM->text(),     form.LabelREPERTOIRE->text(), form.LabelFORMAT->text(),
            form.LabelDATE->text(),    form.LabelLARGEUR->text(),    form.LabelHAUTEUR->text(),
            form.LabelTAILLE->text()};
}

// The texts of a dialog that was never filled, in the order of labelTexts. Tests index that order
// directly: 0 is the name, 2 the format, 4 the width, 5 the height and 6 the size.
const QStringList kInitialTexts{"Nom", "Répertoire", "Format", "Date", "Largeur", "Hauteur", "Taille"};

}  // namespace

class InformationFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void informerFillsAndShowsTheDialog();
    void formatLabelKeptWhenNoRowMatches_data();
    void formatLabelKeptWhenNoRowMatches();
    void contentsAndPlaceKeptBetweenShowings();
    void pictureZeroPixelsWide();
    void missingFileFailsAfterTheEarlierLabels();
    void nothingWithoutPictureOrFileName_data();
    void nothingWithoutPictureOrFileName();
    void sourcePaneClickAndIconShowTheSame();

private:
    void setSource(const QSize& size, const QString& fileName);
    // Runs Informer; while the dialog is shown, records its labels and
    // position and closes it with a right click at `at`.
    bool runInformer(QPoint at = {150, 380});

    TPrincipalForm* main_ = nullptr;
    TInformationForm* form_ = nullptr;
    QTemporaryDir dir_;
    // Written by runInformer while the dialog is open and valid only after it has returned true;
    // otherwise these three fields may hold values from an earlier run.
    QStringList shownLabels_;
    QPoint shownAt_;
    QSize shownPicture_;
};

void InformationFormTest::init()
{
    // Rebuilding the windows resets the labels to their initial words and forgets the dialog's
    // last position, which several tests rely on.
    createShownWindowSet();
    main_ = windows().PrincipalForm;
    form_ = windows().InformationForm;
}

void InformationFormTest::cleanup()
{
    destroyWindowSet();
}

// Sets the pane and the file name directly, so no file dialog is involved and the picture need not
// match the file's contents. A size with a zero side gives a picture made from a null image, which
// is not the same as having no picture.
void InformationFormTest::setSource(const QSize& size, const QString& fileName)
{
    main_->Image1->Picture() = size.isEmpty() ? bitmapPicture(QImage()) : solidPicture(size.width(), size.height(), Qt::darkCyan);
    main_->OpenDialogJPG.fileName = fileName;
}

bool InformationFormTest::runInformer(QPoint at)
{
    bool shown = false;
    // Must be registered before the click, which does not return until the dialog closes. For the
    // same reason the lambda can capture locals by reference.
    whenModalShown([&](QWidget* dialog) {
        shown = dialog == form_;
        shownLabels_ = labelTexts(*form_);
        shownAt_ = form_->pos();
        shownPicture_ = QSize(form_->Image1->Picture().width(), form_->Image1->Picture().height());
        // Closing the dialog comes last: the labels and position are read while it is still on
        // screen, and without this click Image29Click would not return.
        rightClick(dialog, at);
    });
    main_->Image29Click();
    return shown;
}

// Checks every label against a file of known length. The expected position comes from integer
// division: (1280 - 313) / 2 = 483 and (1024 - 452) / 2 = 286.
void InformationFormTest::informerFillsAndShowsTheDialog()
{
    const QString path = makeSizedFile(dir_.filePath(QStringLiteral("photo.JPG")), 1234567);
    setSource(QSize(40, 30), path);
    // Takes the focus off the strip first, so that finding it there at the end proves the command
    // put it back.
    main_->Panel1->clearFocus();
    QVERIFY(main_->focusWidget() != main_->Panel1);

    QVERIFY(runInformer());
    // Read back from the file and formatted with the system locale, so the test does not depend on
    // the day or the machine's language.
    const QString date = QLocale::system().toString(QFileInfo(path).lastModified().date(), QLocale::ShortFormat);
    QCOMPARE(shownLabels_, (QStringList{"photo.JPG", dir_.path(), "File Interchange Format", date, "40 pixels",
                                        "30 pixels", "1234567 octets"}));
    QCOMPARE(shownPicture_, QSize(40, 30));
    // Centred on the 1280 x 1024 screen the first time.
    QCOMPARE(shownAt_, QPoint((1280 - 313) / 2, (1024 - 452) / 2));

    // The right click closed it, and the focus is back on the slider strip.
    QVERIFY(!form_->isVisible());
    QCOMPARE(main_->focusWidget(), main_->Panel1);
}

void InformationFormTest::formatLabelKeptWhenNoRowMatches_data()
{
    QTest::addColumn<QStringList>("names");   // opened one after another
    QTest::addColumn<QStringList>("formats"); // the format label after each
    QTest::newRow("first time keeps the initial word")
        << QStringList{"photo.jpeg", "photo.Jpg"} << QStringList{"Format", "Format"};
    // "Jpg" and "jpeg" match no row and leave the JPG text standing. "PCD" matches and replaces
    // it, and "LISEZMOI", which has no extension, then keeps the Kodak text.
    QTest::newRow("later keeps the last format")
        << QStringList{"photo.JPG", "photo.Jpg", "photo.jpeg", "scan.PCD", "LISEZMOI"}
        << QStringList{"File Interchange Format", "File Interchange Format", "File Interchange Format",
                       "Kodak Photo CD", "Kodak Photo CD"};
}

void InformationFormTest::formatLabelKeptWhenNoRowMatches()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, formats);
    for (int i = 0; i < names.size(); ++i) {
        // The file is i bytes long, so the size label changes on every pass. This shows the dialog
        // was refilled even where the format label stayed the same.
        setSource(QSize(8, 8), makeSizedFile(dir_.filePath(names[i]), i));
        QVERIFY(runInformer());
        QCOMPARE(shownLabels_.at(0), names[i]);
        QCOMPARE(shownLabels_.at(2), formats[i]);
        QCOMPARE(shownLabels_.at(6), QStringLiteral("%1 octets").arg(i));
    }
}

void InformationFormTest::contentsAndPlaceKeptBetweenShowings()
{
    setSource(QSize(64, 48), makeSizedFile(dir_.filePath(QStringLiteral("vacances.png")), 321));
    // The dialog is moved while open and then closed, which leaves a position other than the
    // centred one to be remembered.
    whenModalShown([&](QWidget* dialog) {
        dialog->move(100, 120);
        rightClick(dialog, {150, 150});  // on the picture pane
    });
    main_->Image29Click();
    QVERIFY(!form_->isVisible());
    const QStringList afterFirst = labelTexts(*form_);
    QCOMPARE(afterFirst.at(2), QStringLiteral("Portable Network Graphics"));

    // Shown again without a new Informer: the same contents, where it was left.
    main_->Image1->setPicture(nullptr);
    QStringList seen;
    QPoint at;
    whenModalShown([&](QWidget* dialog) {
        seen = labelTexts(*form_);
        at = dialog->pos();
        rightClick(dialog, {10, 440});
    });
    // Calling exec directly skips Informer, so nothing refills the labels or the picture.
    form_->exec();
    QCOMPARE(seen, afterFirst);
    QCOMPARE(at, QPoint(100, 120));
    // The main pane was emptied before this showing, yet the dialog still has its 64-pixel-wide
    // picture: it must not depend on the pane once filled.
    QCOMPARE(form_->Image1->Picture().width(), 64);

    // A second Informer comes back at the same place.
    setSource(QSize(5, 6), makeSizedFile(dir_.filePath(QStringLiteral("x.gif")), 7));
    QVERIFY(runInformer());
    QCOMPARE(shownAt_, QPoint(100, 120));
    QCOMPARE(shownLabels_.at(2), QStringLiteral("Compuserve Graphical"));
}

// A picture of no width still counts as a picture, so the dialog opens and reports zeros. Compare
// nothingWithoutPictureOrFileName, where the pane holds none and the dialog stays away.
void InformationFormTest::pictureZeroPixelsWide()
{
    setSource(QSize(0, 0), makeSizedFile(dir_.filePath(QStringLiteral("vide.bmp")), 0));
    QVERIFY(runInformer());
    QCOMPARE(shownLabels_.at(4), QStringLiteral("0 pixels"));
    QCOMPARE(shownLabels_.at(5), QStringLiteral("0 pixels"));
    QCOMPARE(shownLabels_.at(6), QStringLiteral("0 octets"));
}

void InformationFormTest::missingFileFailsAfterTheEarlierLabels()
{
    // The file is never created, only named, so its date cannot be read.
    setSource(QSize(12, 34), dir_.filePath(QStringLiteral("parti.jpg")));
    const auto shown = watchForModal(500);
    // The error leaves the command before the dialog is shown, but labels already written keep
    // their new text. Starting from a fresh window set, only the date still has its initial word;
    // the format has become "File Interchange Format" and the size reads 0.
    QVERIFY_CHECK(expectError<EConvertError>([this] { main_->Image29Click(); },
                                             "Argument incorrect pour l'encodage de date"));
    // Waits longer than the 500 given to the watch, so a dialog that opens late is still noticed
    // before the flag is read.
    QTest::qWait(600);
    QVERIFY(!*shown);
    // Name, folder, height, width and size were written; format (not in the
    // table) and date were not.
    QCOMPARE(labelTexts(*form_), (QStringList{"parti.jpg", dir_.path(), "File Interchange Format", "Date",
                                              "12 pixels", "34 pixels", "0 octets"}));
}

void InformationFormTest::nothingWithoutPictureOrFileName_data()
{
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("fileName");
    QTest::newRow("empty source pane") << false << true;
    QTest::newRow("no current file name") << true << false;
}

// Each row takes away one of the two things Informer needs. The command must then return without
// an error, and the untouched initial labels show that it stopped before writing anything.
void InformationFormTest::nothingWithoutPictureOrFileName()
{
    QFETCH(bool, picture);
    QFETCH(bool, fileName);
    setSource(QSize(10, 10), fileName ? makeSizedFile(dir_.filePath(QStringLiteral("a.jpg")), 3) : QString());
    // setSource always installs a picture, so the empty pane has to be made afterwards.
    if (!picture)
        main_->Image1->setPicture(nullptr);
    const auto shown = watchForModal(500);
    main_->Image29Click();
    QTest::qWait(600);
    QVERIFY(!*shown);
    QCOMPARE(labelTexts(*form_), kInitialTexts);
    QVERIFY(!form_->Image1->Picture().hasGraphic());
}

void InformationFormTest::sourcePaneClickAndIconShowTheSame()
{
    setSource(QSize(20, 10), makeSizedFile(dir_.filePath(QStringLiteral("clic.tif")), 99));
    QStringList byIcon;
    QStringList byPane;
    for (QWidget* target : {static_cast<QWidget*>(main_->Image29), static_cast<QWidget*>(main_->Image1)}) {
        // A reference, so the callback below stores its labels straight into the list for the
        // widget being clicked.
        QStringList& seen = target == main_->Image1 ? byPane : byIcon;
        whenModalShown([&](QWidget* dialog) {
            seen = labelTexts(*form_);
            rightClick(dialog, {150, 380});
        });
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!form_->isVisible());
    }
    // Checks one known text first; otherwise two empty lists would compare equal and the test
    // would pass without a dialog.
    QCOMPARE(byIcon.at(2), QStringLiteral("Tagged Image Files"));
    QCOMPARE(byPane, byIcon);
}

// The application must exist and be set up before the tests create windows. The exit code is the
// number of failed tests, so zero means success.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    setupApplication(application);
    InformationFormTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "InformationFormTest.moc"
