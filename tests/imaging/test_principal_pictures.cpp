// Ouvrir, Convertir, Enregistrer, Récupérer and Effacer in the main window,
// with the file dialogs answered as a user would.
#include "JpegOracles.h"

#include "app/Application.h"
#include "app/CommandGuard.h"
#include "app/PrincipalForm.h"
#include "app/WindowSet.h"
#include "imaging/Bitmap.h"
#include "imaging/view/ImageAdapter.h"
#include "imaging/JpegImage.h"
#include "tests/support/ModalHelper.h"
#include "widgets/ClickableIcon.h"
#include "widgets/ExTrackBar.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QElapsedTimer>

#include <memory>

#include <jerror.h>

// Drives the main window through its icons and compares the panes, sliders, dialog state and saved
// files with what outside JPEG and ImageMagick tools give. A click that opens a dialog returns
// only after the dialog has closed, so each test schedules its answers first; timers then find the
// dialog from inside its own event loop, act on it and record what it showed. answerRound ties the
// answers to one test run. init raises it and resets the panes, dialogs and sliders, so each test
// starts from the same state. This check is a macro so that a failure returns from the test
// function that uses it.
#define compareImages(actual, expected)                                       \
    do {                                                                      \
        const QString difference = oracle::firstDifference(actual, expected); \
        QVERIFY2(difference.isEmpty(), qPrintable(difference));               \
    } while (false)

namespace {

// Looked up on each call, because the window set exists only between initTestCase and
// cleanupTestCase.
TPrincipalForm* form() { return windows().PrincipalForm; }

// Answers go to the modal dialogs of the running test function only.
int answerRound = 0;

// Polls until a modal dialog of type Dialog is shown, then acts on it once.
// Each poll schedules the next with copies of what it needs: nothing refers
// to itself, so all is freed when the polling ends.
template <typename Dialog>
void pollFor(const std::function<void(Dialog*)>& action, int round, const QElapsedTimer& clock)
{
    // Gives up silently when a new round has begun or 20 seconds have passed. A dialog that never
    // comes therefore leaves the recorded answer untouched, and the test's own checks report it.
    if (round != answerRound || clock.elapsed() > 20000)
        return;
    // A modal dialog of another type does not match, so a poll for a message box can wait while
    // the file dialog is in front.
    if (auto* dialog = qobject_cast<Dialog*>(activeModal())) {
        action(dialog);
        return;
    }
    // The copied clock keeps its starting time, so the 20 seconds run from the first call and not
    // from each poll.
    QTimer::singleShot(20, [=]() { pollFor(action, round, clock); });
}

template <typename Dialog>
void whenShown(std::function<void(Dialog*)> action, int delayMs = 0)
{
    // Captured now, so that a poll still waiting when init starts the next round sees a different
    // number and stops.
    const int round = answerRound;
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(delayMs, [=]() { pollFor(action, round, clock); });
}

// What the user does in the next file dialog, and what it showed.
struct FileDialogAnswer {
    QString typed;          // empty: cancel
    QString shownFolder;
    QString shownName;
    QString shownFilter;
    QPoint shownAt;
    bool previewShown = false;
    // Tells a dialog that was shown and cancelled from one that never appeared.
    bool seen = false;
};

// The answer is shared because the timer's action runs after this function has returned, and the
// test reads the fields later still.
void answerFileDialog(std::shared_ptr<FileDialogAnswer> answer)
{
    whenShown<QFileDialog>([answer](QFileDialog* dialog) {
        answer->seen = true;
        answer->shownFolder = dialog->directory().absolutePath();
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        answer->shownName = edit ? edit->text() : QString();
        if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            answer->shownFilter = types->currentText();
        answer->shownAt = dialog->frameGeometry().topLeft();
        answer->previewShown = dialog->findChild<QWidget*>(QStringLiteral("picturePreview")) != nullptr;
        // Also cancels when the name field is not found; otherwise the dialog would stay open and
        // the click that opened it would not return.
        if (answer->typed.isEmpty() || !edit) {
            dialog->reject();
            return;
        }
        // Typed as a user does, with the focus in the name field.
        dialog->activateWindow();
        edit->setFocus();
        edit->setText(answer->typed);
        // Accepting may bring up the overwrite question inside this very call. The message box
        // poll then runs in that box's event loop and answers it.
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

// Answers the next message box with a button and keeps its text.
void answerMessageBox(std::shared_ptr<QString> text, QMessageBox::StandardButton button)
{
    whenShown<QMessageBox>([text, button](QMessageBox* box) {
        *text = box->text();
        // A box without the wanted button is closed instead, so that the click waiting behind it
        // can return.
        if (QAbstractButton* b = box->button(button))
            b->click();
        else
            box->close();
    });
}

void click(ClickableIcon* icon)
{
    QTest::mouseClick(icon, Qt::LeftButton, {}, QPoint(16, 16));
}

// The pointer is borrowed from the pane's picture. Tests compare it by identity to tell an
// untouched graphic from an equal new one.
const Graphic* graphicOf(TImageAdapter* pane) { return pane->Picture().graphic(); }

} // namespace

class PrincipalPicturesTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    QString writeJpeg(const QString& name, const QImage& pixels, int quality = 85)
    {
        oracle::writeFile(path(name), oracle::cjpeg(pixels, quality));
        return path(name);
    }

    void moveSliders(int quality, int copies)
    {
        form()->TrackBarCOMPRESS->setPosition(quality);
        form()->TrackBarPRINT->setPosition(copies);
    }

    // Ouvrir with the name typed in the dialog; returns the error box text (empty: none).
    QString open(const QString& typed)
    {
        auto answer = std::make_shared<FileDialogAnswer>();
        answer->typed = typed;
        answerFileDialog(answer);
        auto error = std::make_shared<QString>();
        // Needed only when opening fails. Without an error box the text is never filled in, and
        // the empty string means success.
        answerMessageBox(error, QMessageBox::Ok);
        click(form()->Image8);
        return *error;
    }

    // Without an overwrite button no question is expected, and Ok answers a possible error box;
    // otherwise the button answers the question. The returned text is that of whichever box was
    // shown. A caller that wants to see what the file dialog showed passes its own answer, whose
    // typed name is replaced here. An empty typed name cancels.
    QString save(const QString& typed, QMessageBox::StandardButton overwrite = QMessageBox::NoButton,
                 std::shared_ptr<FileDialogAnswer> answer = std::make_shared<FileDialogAnswer>())
    {
        answer->typed = typed;
        answerFileDialog(answer);
        auto text = std::make_shared<QString>();
        answerMessageBox(text, overwrite == QMessageBox::NoButton ? QMessageBox::Ok : overwrite);
        click(form()->Image27);
        return *text;
    }

    // Fills the source pane directly, without Ouvrir, so the sliders and the remembered file name
    // stay as they were.
    void setSource(const QImage& pixels)
    {
        form()->Image1->Picture().setGraphic(std::make_unique<Bitmap>(pixels));
    }

private slots:
    void initTestCase()
    {
        // The application is set up before the windows are made, and the main window must be on
        // screen before the tests click in it or compare dialog positions with its frame.
        setupApplication(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        createWindowSet();
        form()->show();
        QVERIFY(QTest::qWaitForWindowExposed(form()));
    }
    void cleanupTestCase() { destroyWindowSet(); }
    // Qt Test calls this before each test function and again before each data row.
    void init()
    {
        ++answerRound;
        form()->Image1->Picture().clear();
        form()->Image2->Picture().clear();
        form()->OpenDialogJPG = {};
        form()->SaveDialog1 = {};
        // Ouvrir sets the sliders to 80 and 6. Starting from other values lets a test see whether
        // that reset took place.
        moveSliders(30, 2);
    }

    void openJpegGivesItsDecodedPixels()
    {
        const QString file = writeJpeg("vacances.jpg", oracle::testPicture(301, 199, 4));
        auto answer = std::make_shared<FileDialogAnswer>();
        answer->typed = file;
        answerFileDialog(answer);
        click(form()->Image8);

        QVERIFY(answer->seen);
        QCOMPARE(answer->shownFilter.trimmed(), QString("Images File Interchange Format (*.JPG)"));
        QVERIFY(answer->previewShown);
        QCOMPARE(answer->shownAt, form()->frameGeometry().topLeft() + QPoint(52, 40));
        QCOMPARE(form()->OpenDialogJPG.fileName, file);

        const Graphic* graphic = graphicOf(form()->Image1);
        // The reader gives a JPEG graphic for such a file, but the source pane ends up with a
        // bitmap of its decoded pixels.
        QVERIFY(graphic && graphic->kind() == GraphicKind::Bitmap);
        compareImages(graphic->toImage(), oracle::djpeg(oracle::readFile(file)));
        QCOMPARE(form()->TrackBarCOMPRESS->position(), 80);
        QCOMPARE(form()->LabelCOMPRESSION->text(), QString("80 %"));
        QCOMPARE(form()->TrackBarPRINT->position(), 6);
        QCOMPARE(form()->LabelPRINT->text(), QString("6"));
    }

    void openOtherKindsKeepsTheirKind()
    {
        const QString file = path("plan.png");
        oracle::run("convert", {"ppm:-", "png:" + file}, oracle::toPnm(oracle::testPicture(20, 10)));
        QCOMPARE(open(file), QString());
        // Only the JPEG file is turned into a bitmap; the PNG stays the raster graphic its reader
        // made.
        QVERIFY(graphicOf(form()->Image1)->kind() == GraphicKind::Raster);
    }

    void openCancelledStillResets()
    {
        setSource(oracle::testPicture(5, 5));
        QCOMPARE(open(QString()), QString());
        // Cancelling keeps the old source picture but moves the sliders all the same, unlike a
        // failed opening, which empties the pane and leaves the sliders alone.
        QVERIFY(form()->Image1->Picture().hasGraphic());
        QCOMPARE(form()->TrackBarCOMPRESS->position(), 80);
        QCOMPARE(form()->TrackBarPRINT->position(), 6);
        QVERIFY(form()->OpenDialogJPG.fileName.isEmpty());
    }

    void openFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");  // null: no file
        QTest::addColumn<QString>("message");      // %1: the path
        QTest::newRow("unknown extension") << "notes.xyz" << QByteArray("x") << "Extension de fichier image inconnue (.xyz)";
        QTest::newRow("missing file") << "absent.jpg" << QByteArray() << "Impossible d'ouvrir le fichier %1";
        // The number is taken from libjpeg's own header, so the expected text follows the library
        // the test is built with.
        QTest::newRow("not a JPEG") << "texte.jpg" << QByteArray("plain text\n") << "Erreur JPEG #" + QString::number(int(JERR_NO_SOI));
        QTest::newRow("bad PNG") << "bad.png" << QByteArray("not a png") << "Image PNG incorrecte";
        QTest::newRow("huge JPEG") << "huge.jpg" << QByteArray("huge") << "Mémoire insuffisante pour une image de 60000 x 60000 pixels";
        // Readers of our own: cut and corrupt files.
        QTest::newRow("cut Animator picture") << "cut.pic" << QByteArray("\x19\x91\x04\x00", 4) << "Image Autodesk incorrecte";
        QTest::newRow("cut Wavefront picture") << "cut.rla" << QByteArray(600, '\0') << "Image Wavefront incorrecte";
        QTest::newRow("text as WMF") << "notes.wmf" << QByteArray("not a metafile at all, only words") << "Métafichier incorrect";
        QTest::newRow("cut EMF") << "cut.emf" << QByteArray("\x01\x00\x00\x00\x6C\x00", 6) << "Métafichier incorrect";
    }
    void openFailures()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        // The short text is only a marker for this row; a real JPEG file is made here and its
        // dimensions are then overwritten.
        if (contents == "huge") {
            contents = oracle::cjpeg(oracle::testPicture(8, 8), 80);
            // The baseline frame header holds the height at offset 5 from its marker and the width
            // at offset 7, after the length and the precision. Both are big-endian: 60000 is
            // 0xEA60, so EA is written first and then 60.
            const qsizetype sof = contents.indexOf("\xFF\xC0");
            for (int i : {5, 7}) {
                contents[sof + i] = char(60000 >> 8);
                contents[sof + i + 1] = char(60000 & 0xFF);
            }
        }
        // A null array means that the file must be missing; an empty one would still be written.
        if (!contents.isNull())
            oracle::writeFile(path(name), contents);
        // Gives the pane a picture to lose, so that the check for an empty pane below means
        // something.
        setSource(oracle::testPicture(5, 5));

        const QString error = open(path(name));
        QCOMPARE(error, errorBoxText(message.contains("%1") ? message.arg(path(name)) : message));
        QVERIFY(!form()->Image1->Picture().hasGraphic());
        // Still the values from init: a failed opening does not reach the slider reset. The failed
        // path is remembered nevertheless.
        QCOMPARE(form()->TrackBarCOMPRESS->position(), 30);
        QCOMPARE(form()->TrackBarPRINT->position(), 2);
        QCOMPARE(form()->OpenDialogJPG.fileName, path(name));
    }

    void undecodableJpegLeavesThePaneEmptyWithoutAWord()
    {
        // The header reads; the scan needs a quantisation table that is not there.
        QByteArray file = oracle::cjpeg(oracle::testPicture(24, 24), 80);
        const qsizetype second = file.indexOf("\xFF\xDB", file.indexOf("\xFF\xDB") + 2);
        // Renames the second table to number 2, so that the colour channels refer to a table 1
        // that does not exist. Its number lies 4 bytes after a second marker; if one segment holds
        // both tables, it lies at 69: marker 2, length 2, first number 1 and 64 entries.
        file[second > 0 ? second + 4 : file.indexOf("\xFF\xDB") + 69] = 2;
        oracle::writeFile(path("broken.jpg"), file);
        QCOMPARE(open(path("broken.jpg")), QString());
        QVERIFY(!form()->Image1->Picture().hasGraphic());
        // The slider has moved to 80, so this file counts as opened although nothing could be
        // shown.
        QCOMPARE(form()->TrackBarCOMPRESS->position(), 80);
    }

    void convertIsLazyAndCarriesTheQuality()
    {
        // The 5-versus-95 case: equal panes, copies written at their own quality.
        const QImage pixels = oracle::testPicture(77, 51, 9);
        setSource(pixels);
        form()->TrackBarCOMPRESS->setPosition(5);
        click(form()->Image20);
        // A copy taken before the next conversion replaces the pane's picture; it must keep
        // quality 5 while the pane goes on to 95.
        const Picture low = form()->Image2->Picture();
        form()->TrackBarCOMPRESS->setPosition(95);
        click(form()->Image20);
        const Picture high = form()->Image2->Picture();

        for (const Picture* picture : {&low, &high}) {
            QVERIFY(picture->graphic()->kind() == GraphicKind::Jpeg);
            const auto& jpeg = static_cast<const TJPEGImage&>(*picture->graphic());
            // Nothing has been coded yet. This has to be checked before codedBytes is called
            // below, because that call produces the bytes.
            QVERIFY(jpeg.data()->bytes.empty());
            QVERIFY(!jpeg.grayscale());
            // Both copies show the source pixels exactly, so the chosen quality has no effect on
            // what the panes display.
            compareImages(jpeg.toImage(), pixels);
        }
        auto& resultJpeg = static_cast<TJPEGImage&>(*form()->Image2->Picture().graphic());
        // The copy and the pane point to the same coded data, which the last check of this test
        // relies on.
        QCOMPARE(resultJpeg.data(), static_cast<const TJPEGImage&>(*high.graphic()).data());
        QCOMPARE(static_cast<TJPEGImage&>(*low.graphic()).compressionQuality(), 5);

        auto bytesOf = [](const Picture& p) {
            const auto& bytes = static_cast<TJPEGImage&>(*p.graphic()).codedBytes();
            return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        };
        QCOMPARE(bytesOf(low), oracle::cjpeg(pixels, 5));
        QCOMPARE(bytesOf(high), oracle::cjpeg(pixels, 95));
        // The pane shares the coded data the copy wrote.
        QVERIFY(!resultJpeg.data()->bytes.empty());
    }

    void convertWithEmptySourceDoesNothing()
    {
        setSource(oracle::testPicture(5, 5));
        click(form()->Image20);
        // The second click must leave this very graphic in place, neither clearing the pane nor
        // putting in a new one.
        const Graphic* before = graphicOf(form()->Image2);
        form()->Image1->Picture().clear();
        click(form()->Image20);
        QCOMPARE(graphicOf(form()->Image2), before);
    }

    void saveWritesCjpegBytes_data()
    {
        QTest::addColumn<int>("quality");
        for (int q : {0, 1, 50, 100})
            QTest::addRow("q%d", q) << q;
    }
    void saveWritesCjpegBytes()
    {
        QFETCH(int, quality);
        const QString file = writeJpeg("photo.jpg", oracle::testPicture(123, 87, 2));
        QCOMPARE(open(file), QString());
        // The expected file is built from the opened pixels and not from the test picture, which
        // already lost detail when photo.jpg was written.
        const QImage opened = graphicOf(form()->Image1)->toImage();
        // Set after opening, because Ouvrir moves the slider to 80.
        form()->TrackBarCOMPRESS->setPosition(quality);
        const QString target = path(QString("saved-%1.jpg").arg(quality));
        QCOMPARE(save(target), QString());

        const QByteArray written = oracle::readFile(target);
        QCOMPARE(written, oracle::cjpeg(opened, quality));
        const auto& result = static_cast<const TJPEGImage&>(*graphicOf(form()->Image2));
        QCOMPARE(result.data()->bytes.size(), size_t(written.size()));
        // The result pane shows the pixels that went into the encoder, not the lossy ones that
        // decoding the saved file would give.
        compareImages(result.toImage(), opened);
        QCOMPARE(form()->SaveDialog1.fileName, target);
    }

    void transparentPictureIsSavedOnWhite()
    {
        // ImageMagick flattens the same file onto white for the oracle.
        QImage pixels(31, 17, QImage::Format_RGB888);
        pixels.fill(qRgb(10, 120, 200));
        // One black pixel per column, wrapping after 17 rows: column 16 has it in row 16, column
        // 17 in row 0 again.
        for (int x = 0; x < 31; ++x)
            pixels.setPixel(x, x % 17, qRgb(0, 0, 0));
        const QString png = path("logo.png");
        // The png32 coder writes an alpha channel, so the transparency reaches the file.
        oracle::run("convert", {"ppm:-", "-transparent", "black", "png32:" + png}, oracle::toPnm(pixels));
        const QImage onWhite = oracle::fromPnm(oracle::run("convert", {png, "-background", "white", "-flatten", "ppm:-"}));
        QCOMPARE(open(png), QString());
        const QString target = path("logo-saved.jpg");
        form()->TrackBarCOMPRESS->setPosition(80);
        QCOMPARE(save(target), QString());
        QCOMPARE(oracle::readFile(target), oracle::cjpeg(onWhite, 80));
    }

    void proposedNames_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        const QString d = dir_.path();
        QTest::newRow("a.jpg") << d + "/a.jpg" << d << "a.jpg";
        QTest::newRow("b.png") << d + "/b.png" << d << "b.jpg";
        // Only the last extension is replaced, so c.tar.gz becomes c.tar.jpg.
        QTest::newRow("c.tar.gz") << d + "/c.tar.gz" << d << "c.tar.jpg";
        QTest::newRow("no dot") << d + "/sansextension" << d << "sansextension.jpg";
        // The last dot counts only within the file name; taken over the whole path, it would cut
        // the folder at dossier.
        QTest::newRow("dot in the folder only") << d + "/dossier.v2/photo" << d + "/dossier.v2" << "photo.jpg";
        QTest::newRow("at the root") << "/photo.gif" << "/" << "photo.jpg";
        QTest::newRow("no file opened") << "" << "" << ".jpg";
    }
    void proposedNames()
    {
        QFETCH(QString, current);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        setSource(oracle::testPicture(5, 5));
        form()->OpenDialogJPG.fileName = current;
        auto answer = std::make_shared<FileDialogAnswer>();
        // The empty name cancels the dialog, which is enough to see what it proposed.
        save(QString(), QMessageBox::NoButton, answer);

        QVERIFY(answer->seen);
        QCOMPARE(form()->SaveDialog1.initialDir, folder);
        QCOMPARE(form()->SaveDialog1.fileName, name);
        QCOMPARE(answer->shownName, name);
        // The folder dossier.v2 is never created, and a dialog cannot be expected to show a folder
        // that does not exist; the proposed initialDir is checked in any case.
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            QCOMPARE(answer->shownFolder, folder);
        QCOMPARE(answer->shownAt, form()->frameGeometry().topLeft() + QPoint(52, 40));
        // Cancelled: nothing converted.
        QVERIFY(!form()->Image2->Picture().hasGraphic());
    }

    void savingOverAFileAsksFirst()
    {
        const QString file = writeJpeg("original.jpg", oracle::testPicture(40, 30, 6), 92);
        const QByteArray original = oracle::readFile(file);
        QCOMPARE(open(file), QString());

        // "Non" leaves the file and the dialog open; the test then cancels it.
        auto answer = std::make_shared<FileDialogAnswer>();
        answer->typed = file;
        answerFileDialog(answer);
        auto prompt = std::make_shared<QString>();
        answerMessageBox(prompt, QMessageBox::No);
        // The scheduled file dialog answer acts only once and has been used up by typing the name.
        // After the refusal the dialog is still open, so this later timer cancels it and lets the
        // click return.
        QTimer::singleShot(600, []() {
            if (auto* dialog = qobject_cast<QFileDialog*>(activeModal()))
                dialog->reject();
        });
        click(form()->Image27);
        QVERIFY2(prompt->contains("original.jpg"), qPrintable(*prompt));
        QCOMPARE(oracle::readFile(file), original);

        // "Oui" replaces it.
        const QImage opened = graphicOf(form()->Image1)->toImage();
        QVERIFY(save(file, QMessageBox::Yes).contains("original.jpg"));
        // Quality 80 is the value Ouvrir set when the file was opened, not the 92 the file was
        // first written with.
        QCOMPARE(oracle::readFile(file), oracle::cjpeg(opened, 80));
    }

    void saveIntoAMissingFolderFails()
    {
        setSource(oracle::testPicture(9, 9));
        const QString target = path("nulle-part/x.jpg");
        const QString error = save(target);
        QCOMPARE(error, errorBoxText("Impossible de créer le fichier " + target));
        // The failure leaves no file behind, although the conversion itself has already been done.
        QVERIFY(!QFileInfo::exists(target));
        // The result pane already holds the new JPEG picture.
        QVERIFY(graphicOf(form()->Image2) && graphicOf(form()->Image2)->kind() == GraphicKind::Jpeg);
    }

    void emptySourceSavesAnEmptyFile()
    {
        // A null image gives the pane a graphic without pixels, which is not the same as an empty
        // pane. Saving succeeds and creates a file of zero bytes.
        setSource(QImage());
        const QString target = path("vide.jpg");
        QCOMPARE(save(target), QString());
        QVERIFY(QFileInfo::exists(target));
        QCOMPARE(QFileInfo(target).size(), 0);
    }

    void recoverAndClear()
    {
        // Récupérer fills an empty result pane only.
        click(form()->Image26);
        QVERIFY(!form()->Image2->Picture().hasGraphic());
        const QImage pixels = oracle::testPicture(12, 8);
        setSource(pixels);
        click(form()->Image26);
        const Graphic* copy = graphicOf(form()->Image2);
        // The result pane gets a graphic of its own, not the source's pointer, so replacing the
        // source below cannot change it.
        QVERIFY(copy && copy->kind() == GraphicKind::Bitmap && copy != graphicOf(form()->Image1));
        compareImages(copy->toImage(), pixels);
        // A different source makes a second copy detectable; the unchanged pointer shows that the
        // filled pane was left alone.
        setSource(oracle::testPicture(12, 8, 99));
        click(form()->Image26);
        QCOMPARE(graphicOf(form()->Image2), copy);

        // Each Effacer empties its own pane; the file name stays.
        form()->OpenDialogJPG.fileName = "/tmp/x.jpg";
        click(form()->Image6);
        QVERIFY(!form()->Image1->Picture().hasGraphic());
        QVERIFY(form()->Image2->Picture().hasGraphic());
        click(form()->Image21);
        QVERIFY(!form()->Image2->Picture().hasGraphic());
        QCOMPARE(form()->OpenDialogJPG.fileName, QString("/tmp/x.jpg"));
        // Still the value from init, so neither Récupérer nor Effacer moves this slider.
        QCOMPARE(form()->TrackBarCOMPRESS->position(), 30);
    }
};

// Provides the QApplication that initTestCase casts to and that the widgets need.
QTEST_MAIN(PrincipalPicturesTest)
#include "test_principal_pictures.moc"
