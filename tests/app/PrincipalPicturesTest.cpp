// Ouvrir, Convertir, Enregistrer, Récupérer and Effacer in the main window,
// with the file dialogs answered as a user would.
#include "app/Application.h"
#include "app/CommandGuard.h"
#include "app/PrincipalForm.h"
#include "app/WindowSet.h"
#include "fixtures/BitmapWriter.h"
#include "imaging/JpegImage.h"
#include "imaging/view/ImageAdapter.h"
#include "tests/app/WindowSetFixture.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/JpegOracles.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/QtTestChecks.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPictures.h"
#include "widgets/ClickableIcon.h"
#include "widgets/ExTrackBar.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <jerror.h>

namespace {

// The click is delivered before mouseClick returns, so a modal dialog opened by the icon runs
// inside this call. Answers to dialogs must therefore be prepared before click(), not after it.
void click(ClickableIcon* icon)
{
    QTest::mouseClick(icon, Qt::LeftButton, {}, QPoint(16, 16));
}

// The pointer belongs to the pane's picture. Several tests compare it by address to learn whether
// a command replaced the picture or left it alone.
const Graphic* graphicOf(TImageAdapter* pane) { return pane->Picture().graphic(); }

} // namespace

// Plays a user's work with the two panes: a test prepares the dialog answers, clicks an icon, then
// looks at panes, sliders, dialog records and the files on disk. Saved files are compared byte for
// byte with what cjpeg makes of the same pixels, so the coder is not checked against itself. The
// tests share one window, which init() brings to a known state, and one temporary folder, in which
// their file names are kept apart.
class PrincipalPicturesTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    // The file is written by cjpeg, not by the program's own coder, so reading is tested
    // independently of saving.
    QString writeJpeg(const QString& name, const QImage& pixels, int quality = 85)
    {
        writeFile(path(name), oracle::cjpeg(pixels, quality));
        return path(name);
    }

    void moveSliders(int quality, int copies)
    {
        mainForm()->TrackBarCOMPRESS->setPosition(quality);
        mainForm()->TrackBarPRINT->setPosition(copies);
    }

    // Ouvrir with the name typed in the dialog; returns the error box text (empty: none).
    QString open(const QString& typed)
    {
        // An empty name cancels the dialog, as openCancelledStillResets relies on.
        answerFileDialog(typed);
        auto error = std::make_shared<MessageBoxSeen>();
        answerMessageBox(error, "OK");
        click(mainForm()->Image8);
        // Reading may still be going on when the click returns, and its error box may come only
        // then, so the wait comes before the text is looked at.
        waitForReading();
        // Drops the answer for an error box that did not come; left waiting, it could answer a
        // dialog of a later step.
        forgetPendingAnswers();
        return error->text;
    }

    // Enregistrer with the name typed in the dialog; the message box that
    // follows, if any, is answered with `answer`. Returns its text.
    QString save(const QString& typed, const QString& answer = "OK",
                 std::shared_ptr<FileDialogSeen> dialog = {})
    {
        answerFileDialog(typed, dialog);
        // The record is shared with the prepared answer, and its text stays empty if no box
        // appears. That is why callers compare with QString() for a save without a message.
        auto box = std::make_shared<MessageBoxSeen>();
        answerMessageBox(box, answer);
        click(mainForm()->Image27);
        forgetPendingAnswers();
        return box->text;
    }

    // Fills the source pane without Ouvrir, so the sliders keep their positions and OpenDialogJPG
    // its file name.
    void setSource(const QImage& pixels)
    {
        mainForm()->Image1->Picture() = bitmapPicture(pixels);
    }

private slots:
    void initTestCase()
    {
        setupApplication(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        createShownWindowSet();
    }
    void cleanupTestCase() { destroyWindowSet(); }
    void init()
    {
        mainForm()->Image1->Picture().clear();
        mainForm()->Image2->Picture().clear();
        // Assigning {} also clears the file name and folder that an earlier test left in the
        // dialogs.
        mainForm()->OpenDialogJPG = {};
        mainForm()->SaveDialog1 = {};
        // 30 and 2 differ from the defaults 80 and 6, so a test can tell whether a command reset
        // the sliders.
        moveSliders(30, 2);
    }

    void openJpegGivesItsDecodedPixels()
    {
        // Neither 301 nor 199 is a multiple of 8, so the JPEG has incomplete blocks at its right
        // and bottom edges, and these must decode correctly too.
        const QString file = writeJpeg("vacances.jpg", testPicture(301, 199, 4));
        auto dialog = std::make_shared<FileDialogSeen>();
        answerFileDialog(file, dialog);
        click(mainForm()->Image8);
        QVERIFY(waitForReading());

        QVERIFY(dialog->shown);
        QCOMPARE(dialog->filter.trimmed(), QString("Images File Interchange Format (*.JPG)"));
        QVERIFY(dialog->previewShown);
        // The dialog is placed relative to the main window: with the window's corner at (255, 228)
        // it opens at (307, 268).
        QCOMPARE(dialog->topLeft, mainForm()->frameGeometry().topLeft() + QPoint(52, 40));
        QCOMPARE(mainForm()->OpenDialogJPG.fileName, file);

        const Graphic* graphic = graphicOf(mainForm()->Image1);
        // An opened JPEG is held as a decoded bitmap, not as a Jpeg graphic; the latter comes from
        // Convertir or Enregistrer.
        QVERIFY(graphic && graphic->kind() == GraphicKind::Bitmap);
        // djpeg decodes the same file, and the pixels must agree with its result.
        QVERIFY_CHECK(sameImage(graphic->toImage(), oracle::djpeg(readFile(file))));
        QCOMPARE(mainForm()->TrackBarCOMPRESS->position(), 80);
        QCOMPARE(mainForm()->LabelCOMPRESSION->text(), QString("80 %"));
        QCOMPARE(mainForm()->TrackBarPRINT->position(), 6);
        QCOMPARE(mainForm()->LabelPRINT->text(), QString("6"));
    }

    void openOtherKindsKeepsTheirKind()
    {
        const QString file = path("plan.png");
        // ImageMagick makes the PNG from pixels passed to its standard input.
        oracle::run("convert", {"ppm:-", "png:" + file}, oracle::toPnm(testPicture(20, 10)));
        QCOMPARE(open(file), QString());
        // Unlike a JPEG, which becomes a Bitmap, a PNG stays a Raster.
        QVERIFY(graphicOf(mainForm()->Image1)->kind() == GraphicKind::Raster);
    }

    void openCancelledStillResets()
    {
        setSource(testPicture(5, 5));
        QCOMPARE(open(QString()), QString());
        // Cancelling leaves the source picture in place, yet the sliders go from 30 and 2 back to
        // their defaults.
        QVERIFY(mainForm()->Image1->Picture().hasGraphic());
        QCOMPARE(mainForm()->TrackBarCOMPRESS->position(), 80);
        QCOMPARE(mainForm()->TrackBarPRINT->position(), 6);
        QVERIFY(mainForm()->OpenDialogJPG.fileName.isEmpty());
    }

    void openFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");  // null: no file
        QTest::addColumn<QString>("message");      // %1: the path
        QTest::newRow("unknown extension") << "notes.xyz" << QByteArray("x") << "Extension de fichier image inconnue (.xyz)";
        QTest::newRow("missing file") << "absent.jpg" << QByteArray() << "Impossible d'ouvrir le fichier %1";
        // The expected number is taken from libjpeg's own header, so it follows the library the
        // tests are built with.
        QTest::newRow("not a JPEG") << "texte.jpg" << QByteArray("plain text\n") << "Erreur JPEG #" + QString::number(int(JERR_NO_SOI));
        QTest::newRow("bad PNG") << "bad.png" << QByteArray("not a png") << "Image PNG incorrecte";
        // Opened as an empty picture, its Enregistrer would empty the file it came from.
        QTest::newRow("empty JPEG") << "zero-octet.jpg" << QByteArray("") << "Image JPEG incorrecte.";
        // "huge" is only a mark: openFailures replaces it with a real JPEG whose header claims
        // 60000 x 60000 pixels.
        QTest::newRow("huge JPEG") << "huge.jpg" << QByteArray("huge") << "Mémoire insuffisante pour une image de 60000 x 60000 pixels";
        // Readers of our own: cut and corrupt files.
        QTest::newRow("cut Animator picture") << "cut.pic" << QByteArray("\x19\x91\x04\x00", 4) << "Image Autodesk incorrecte";
        QTest::newRow("cut Wavefront picture") << "cut.rla" << QByteArray(600, '\0') << "Image Wavefront incorrecte";
        QTest::newRow("text as WMF") << "notes.wmf" << QByteArray("not a metafile at all, only words") << "Métafichier incorrect";
        // The length is passed because the data contains zero bytes, at which the constructor
        // would otherwise stop.
        QTest::newRow("cut EMF") << "cut.emf" << QByteArray("\x01\x00\x00\x00\x6C\x00", 6) << "Métafichier incorrect";
    }
    void openFailures()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        if (contents == "huge") {
            contents = oracle::cjpeg(testPicture(8, 8), 80);
            // FF C0 starts the frame header. After the marker come two bytes of length and one of
            // precision, so the height is at offset 5 and the width at 7, high byte first: 60000
            // is EA60 in hexadecimal, written as EA then 60.
            const qsizetype sof = contents.indexOf("\xFF\xC0");
            for (int i : {5, 7}) {
                contents[sof + i] = char(60000 >> 8);
                contents[sof + i + 1] = char(60000 & 0xFF);
            }
        }
        // isNull(), not isEmpty(): the row with QByteArray("") must produce a file of no bytes,
        // and only the null value means that no file is written.
        if (!contents.isNull())
            writeFile(path(name), contents);
        // Starts with a picture in the pane, so that finding it empty afterwards shows that the
        // failed reading removed it.
        setSource(testPicture(5, 5));

        const QString error = open(path(name));
        // arg() is called only for messages that contain %1, since Qt warns when there is no place
        // to fill.
        QCOMPARE(error, errorBoxText(message.contains("%1") ? message.arg(path(name)) : message));
        QVERIFY(!mainForm()->Image1->Picture().hasGraphic());
        // A failed opening leaves the sliders alone, whereas a cancelled one resets them. The name
        // of the failed file is kept all the same.
        QCOMPARE(mainForm()->TrackBarCOMPRESS->position(), 30);
        QCOMPARE(mainForm()->TrackBarPRINT->position(), 2);
        QCOMPARE(mainForm()->OpenDialogJPG.fileName, path(name));
    }

    void undecodableJpegLeavesThePaneEmptyWithoutAWord()
    {
        // The header reads; the scan needs a quantisation table that is not there.
        QByteArray file = oracle::cjpeg(testPicture(24, 24), 80);
        // FF DB starts a quantisation table segment, and the table's number is at offset 4, after
        // marker and length. If there is a second segment, its table is renumbered 2. If both
        // tables share one segment, the second number lies 1 + 64 bytes further on, at 4 + 65 =
        // 69. Either way the colour channels refer to table 1, which is no longer defined.
        const qsizetype second = file.indexOf("\xFF\xDB", file.indexOf("\xFF\xDB") + 2);
        file[second > 0 ? second + 4 : file.indexOf("\xFF\xDB") + 69] = 2;
        writeFile(path("broken.jpg"), file);
        QCOMPARE(open(path("broken.jpg")), QString());
        QVERIFY(!mainForm()->Image1->Picture().hasGraphic());
        // The sliders are reset as after a successful opening, unlike in openFailures, where they
        // stay at 30.
        QCOMPARE(mainForm()->TrackBarCOMPRESS->position(), 80);
    }

    void convertIsLazyAndCarriesTheQuality()
    {
        // The 5-versus-95 case: equal panes, copies written at their own quality.
        const QImage pixels = testPicture(77, 51, 9);
        setSource(pixels);
        mainForm()->TrackBarCOMPRESS->setPosition(5);
        click(mainForm()->Image20);
        // This copy must keep its quality of 5 while the slider moves on and the pane gets another
        // picture.
        const Picture low = mainForm()->Image2->Picture();
        mainForm()->TrackBarCOMPRESS->setPosition(95);
        click(mainForm()->Image20);
        const Picture high = mainForm()->Image2->Picture();

        for (const Picture* picture : {&low, &high}) {
            QVERIFY(picture->graphic()->kind() == GraphicKind::Jpeg);
            const auto& jpeg = static_cast<const TJPEGImage&>(*picture->graphic());
            // No coded bytes exist yet: Convertir only notes the pixels and the quality.
            QVERIFY(jpeg.data()->bytes.empty());
            QVERIFY(!jpeg.grayscale());
            // Until something is coded, the picture gives back the source pixels without any JPEG
            // loss, whatever the quality.
            QVERIFY_CHECK(sameImage(jpeg.toImage(), pixels));
        }
        auto& resultJpeg = static_cast<TJPEGImage&>(*mainForm()->Image2->Picture().graphic());
        // Equal pointers mean that copying the picture shared its data instead of duplicating it.
        QCOMPARE(resultJpeg.data(), static_cast<const TJPEGImage&>(*high.graphic()).data());
        QCOMPARE(static_cast<TJPEGImage&>(*low.graphic()).compressionQuality(), 5);

        // codedBytes() is what brings about the coding; the checks above must come first, as they
        // expect the bytes to be missing.
        auto bytesOf = [](const Picture& p) {
            const auto& bytes = static_cast<TJPEGImage&>(*p.graphic()).codedBytes();
            return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        };
        // Each copy is coded at the quality the slider had when it was converted, 5 and 95, not at
        // the slider's present position.
        QCOMPARE(bytesOf(low), oracle::cjpeg(pixels, 5));
        QCOMPARE(bytesOf(high), oracle::cjpeg(pixels, 95));
        // The pane shares the coded data the copy wrote.
        QVERIFY(!resultJpeg.data()->bytes.empty());
    }

    void convertWithEmptySourceDoesNothing()
    {
        setSource(testPicture(5, 5));
        click(mainForm()->Image20);
        // The first conversion gives the result pane a picture, so the address can show that the
        // second click neither replaced nor removed it.
        const Graphic* before = graphicOf(mainForm()->Image2);
        mainForm()->Image1->Picture().clear();
        click(mainForm()->Image20);
        QCOMPARE(graphicOf(mainForm()->Image2), before);
    }

    void saveWritesCjpegBytes_data()
    {
        QTest::addColumn<int>("quality");
        // Covers both ends of the slider. libjpeg raises a quality of 0 to 1, so those two rows
        // expect the same compression.
        for (int q : {0, 1, 50, 100})
            QTest::addRow("q%d", q) << q;
    }
    void saveWritesCjpegBytes()
    {
        QFETCH(int, quality);
        const QString file = writeJpeg("photo.jpg", testPicture(123, 87, 2));
        QCOMPARE(open(file), QString());
        // The reference is made from the pixels now in the pane, which already carry the loss of
        // the first JPEG, and not from the original test picture.
        const QImage opened = graphicOf(mainForm()->Image1)->toImage();
        // Set after opening, because a successful opening puts the slider back to 80.
        mainForm()->TrackBarCOMPRESS->setPosition(quality);
        const QString target = path(QString("saved-%1.jpg").arg(quality));
        QCOMPARE(save(target), QString());

        const QByteArray written = readFile(target);
        QCOMPARE(written, oracle::cjpeg(opened, quality));
        const auto& result = static_cast<const TJPEGImage&>(*graphicOf(mainForm()->Image2));
        QCOMPARE(result.data()->bytes.size(), size_t(written.size()));
        // Although the coded bytes are now there, the result pane still shows the pixels as they
        // were before compression.
        QVERIFY_CHECK(sameImage(result.toImage(), opened));
        QCOMPARE(mainForm()->SaveDialog1.fileName, target);
    }

    void transparentPictureIsSavedOnWhite()
    {
        // ImageMagick flattens the same file onto white for the oracle.
        QImage pixels(31, 17, QImage::Format_RGB888);
        pixels.fill(qRgb(10, 120, 200));
        // Draws a black diagonal that starts again at the top after 17 columns: x = 17 falls on
        // row 0. ImageMagick then turns black into transparency.
        for (int x = 0; x < 31; ++x)
            pixels.setPixel(x, x % 17, qRgb(0, 0, 0));
        const QString png = path("logo.png");
        // The png32 prefix forces an alpha channel into the file, so the transparency is stored
        // per pixel.
        oracle::run("convert", {"ppm:-", "-transparent", "black", "png32:" + png}, oracle::toPnm(pixels));
        const QImage onWhite = oracle::fromPnm(oracle::run("convert", {png, "-background", "white", "-flatten", "ppm:-"}));
        QCOMPARE(open(png), QString());
        const QString target = path("logo-saved.jpg");
        mainForm()->TrackBarCOMPRESS->setPosition(80);
        QCOMPARE(save(target), QString());
        QCOMPARE(readFile(target), oracle::cjpeg(onWhite, 80));
    }

    // Valgrind-checked too (see the readers' tests): the indices past the
    // colour table are saved black, not as whatever lay beyond it in memory.
    void shortColourTableIsSavedBlackPastIt()
    {
        const QString file = path("one-colour.bmp");
        writeFile(file, fixtures::shortColourTableBitmap(16, 16, {qRgb(200, 30, 60)}));
        QCOMPARE(open(file), QString());
        QImage expected(16, 16, QImage::Format_RGB888);
        // Pixel i uses colour index i, running along the rows: i = 35 is column 3 of row 2. The
        // table has a single colour, so only pixel 0 keeps one and the other 255 are expected
        // black.
        for (int i = 0; i < 256; ++i)
            expected.setPixel(i % 16, i / 16, i == 0 ? qRgb(200, 30, 60) : qRgb(0, 0, 0));
        const QString target = path("one-colour.jpg");
        mainForm()->TrackBarCOMPRESS->setPosition(80);
        QCOMPARE(save(target), QString());
        QCOMPARE(readFile(target), oracle::cjpeg(expected, 80));
    }

    void proposedNames_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        const QString d = dir_.path();
        QTest::newRow("a.jpg") << d + "/a.jpg" << d << "a.jpg";
        QTest::newRow("b.png") << d + "/b.png" << d << "b.jpg";
        // Only the part after the last dot is replaced, so c.tar.gz becomes c.tar.jpg.
        QTest::newRow("c.tar.gz") << d + "/c.tar.gz" << d << "c.tar.jpg";
        QTest::newRow("no dot") << d + "/sansextension" << d << "sansextension.jpg";
        // The dot must be looked for in the file name alone; searched over the whole path, the
        // last one would be in the folder's name and the proposal would be cut there.
        QTest::newRow("dot in the folder only") << d + "/dossier.v2/photo" << d + "/dossier.v2" << "photo.jpg";
        QTest::newRow("at the root") << "/photo.gif" << "/" << "photo.jpg";
        // Without an opened file there is no folder to propose, and the name falls back to
        // image.jpg.
        QTest::newRow("no file opened") << "" << "" << "image.jpg";
    }
    void proposedNames()
    {
        QFETCH(QString, current);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        setSource(testPicture(5, 5));
        mainForm()->OpenDialogJPG.fileName = current;
        auto dialog = std::make_shared<FileDialogSeen>();
        // The empty name cancels the dialog, so the test sees what was proposed without a file
        // being written.
        save(QString(), "OK", dialog);

        QVERIFY(dialog->shown);
        QCOMPARE(mainForm()->SaveDialog1.initialDir, folder);
        QCOMPARE(mainForm()->SaveDialog1.fileName, name);
        QCOMPARE(dialog->name, name);
        // dossier.v2 is never created, so the dialog cannot stand in it; in that row only the
        // requested folder is checked, not the one shown.
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            QCOMPARE(dialog->folder, folder);
        QCOMPARE(dialog->topLeft, mainForm()->frameGeometry().topLeft() + QPoint(52, 40));
        // Cancelled: nothing converted.
        QVERIFY(!mainForm()->Image2->Picture().hasGraphic());
    }

    void savingOverAFileAsksFirst()
    {
        // Made at quality 92, while opening sets the slider to 80, so the saved bytes can be told
        // from the original ones.
        const QString file = writeJpeg("original.jpg", testPicture(40, 30, 6), 92);
        const QByteArray original = readFile(file);
        QCOMPARE(open(file), QString());

        // "Non" leaves the file and the dialog open; the test then cancels it.
        answerFileDialog(file);
        auto prompt = std::make_shared<MessageBoxSeen>();
        answerMessageBox(prompt, "&Non");
        // After "Non" the file dialog is still open and would keep click() from returning. The
        // timer cancels it, and the cast makes sure that only a file dialog is rejected, not some
        // other box.
        QTimer::singleShot(600, []() {
            if (auto* dialog = qobject_cast<QFileDialog*>(activeModal()))
                dialog->reject();
        });
        click(mainForm()->Image27);
        QVERIFY2(prompt->text.contains("original.jpg"), qPrintable(prompt->text));
        // Refusing must leave the existing file unchanged to the last byte.
        QCOMPARE(readFile(file), original);

        // "Oui" replaces it.
        const QImage opened = graphicOf(mainForm()->Image1)->toImage();
        QVERIFY(save(file, "&Oui").contains("original.jpg"));
        QCOMPARE(readFile(file), oracle::cjpeg(opened, 80));
    }

    void saveIntoAMissingFolderFails()
    {
        setSource(testPicture(9, 9));
        // The folder is deliberately not created, so the file cannot be made.
        const QString target = path("nulle-part/x.jpg");
        const QString error = save(target);
        QCOMPARE(error, errorBoxText("Impossible de créer le fichier " + target));
        QVERIFY(!QFileInfo::exists(target));
        // The result pane already holds the new JPEG picture.
        QVERIFY(graphicOf(mainForm()->Image2) && graphicOf(mainForm()->Image2)->kind() == GraphicKind::Jpeg);
    }

    void emptySourceSavesAnEmptyFile()
    {
        // A null QImage still gives the pane a graphic, one without pixels. That differs from a
        // cleared pane, and saving it succeeds with a file of zero bytes.
        setSource(QImage());
        const QString target = path("vide.jpg");
        QCOMPARE(save(target), QString());
        QVERIFY(QFileInfo::exists(target));
        QCOMPARE(QFileInfo(target).size(), 0);
    }

    void recoverAndClear()
    {
        // Récupérer fills an empty result pane only.
        click(mainForm()->Image26);
        QVERIFY(!mainForm()->Image2->Picture().hasGraphic());
        const QImage pixels = testPicture(12, 8);
        setSource(pixels);
        click(mainForm()->Image26);
        const Graphic* copy = graphicOf(mainForm()->Image2);
        // The result pane gets a Graphic of its own with the same pixels, so the two panes can
        // then be changed or emptied separately.
        QVERIFY(copy && copy->kind() == GraphicKind::Bitmap && copy != graphicOf(mainForm()->Image1));
        QVERIFY_CHECK(sameImage(copy->toImage(), pixels));
        setSource(testPicture(12, 8, 99));
        click(mainForm()->Image26);
        // The source now has other pixels, from seed 99, but the result pane was already filled,
        // so Récupérer must leave its picture alone.
        QCOMPARE(graphicOf(mainForm()->Image2), copy);

        // Each Effacer empties its own pane; the file name stays.
        mainForm()->OpenDialogJPG.fileName = "/tmp/x.jpg";
        click(mainForm()->Image6);
        QVERIFY(!mainForm()->Image1->Picture().hasGraphic());
        QVERIFY(mainForm()->Image2->Picture().hasGraphic());
        click(mainForm()->Image21);
        QVERIFY(!mainForm()->Image2->Picture().hasGraphic());
        QCOMPARE(mainForm()->OpenDialogJPG.fileName, QString("/tmp/x.jpg"));
        // Still the value set by init(): neither Récupérer nor Effacer resets the sliders.
        QCOMPARE(mainForm()->TrackBarCOMPRESS->position(), 30);
    }
};

QTEST_MAIN(PrincipalPicturesTest)
#include "PrincipalPicturesTest.moc"
