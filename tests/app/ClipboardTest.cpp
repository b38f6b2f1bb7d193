// The clipboard commands against another program on a real X server: xclip
// reads what we place and places what we paste.

#include "app/Application.h"
#include "app/ClipboardExchange.h"
#include "common/Errors.h"
#include "fixtures/SampleMetafiles.h"
#include "imaging/Bitmap.h"
#include "imaging/Icon.h"
#include "imaging/JpegImage.h"
#include "imaging/metafile/Metafile.h"
#include "imaging/RasterGraphic.h"
#include "imaging/readers/PictureReaders.h"
#include "imaging/Rendering.h"
#include "imaging/view/ImageAdapter.h"
#include "tests/app/WindowSetFixture.h"
#include "tests/support/ExpectError.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/QtTestChecks.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPictures.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QTemporaryDir>

namespace {

// The exit code starts at -1, so a result that was not filled in cannot pass for success, which
// callers test as 0.
struct XclipResult {
    int exitCode = -1;
    QByteArray output;
};

// Runs xclip on the clipboard selection. Our own event loop keeps spinning
// meanwhile, since we may be the owner that has to answer it.
XclipResult xclip(const QStringList& arguments, const QByteArray& input = {})
{
    std::vector<std::string> command{"xclip", "-selection", "clipboard"};
    for (const QString& argument : arguments)
        command.push_back(argument.toStdString());
    ToolOptions options;
    options.input = input.toStdString();
    options.timeoutMs = 15000;
    options.whileWaiting = [] { QCoreApplication::processEvents(); };
    const ToolRun run = runTool(command, options);
    return {run.exitCode, QByteArray::fromStdString(run.out)};
}

// A failed read and an empty selection both give an empty list, and the tests take that as the
// sign of an emptied clipboard. The answer holds one target per line; skipping empty parts drops
// the piece after the last newline, so "image/png\nUTF8_STRING\n" gives two entries and not three.
QStringList clipboardTargets()
{
    const XclipResult result = xclip({"-t", "TARGETS", "-o"});
    if (result.exitCode != 0)
        return {};
    return QString::fromLatin1(result.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A null image stands both for a failed read and for bytes that are no PNG, so callers need no
// separate check: their comparison of size or pixels fails.
QImage clipboardPng()
{
    const XclipResult result = xclip({"-t", "image/png", "-o"});
    return result.exitCode == 0 ? QImage::fromData(result.output, "PNG") : QImage();
}

// Another program places text, or a PNG file's bytes.
void otherProgramPlaces(const char* type, const QByteArray& bytes)
{
    // When this comparison fails it returns from the helper alone. The failure is recorded, but
    // the calling test goes on with its next statement.
    QCOMPARE(xclip({"-t", QString::fromLatin1(type), "-i"}, bytes).exitCode, 0);
    // xclip has forked a server for the selection; let it take ownership.
    QTRY_VERIFY(!clipboardTargets().isEmpty());
}

// Encodes in memory through a QBuffer. The byte array is declared before the buffer that writes
// into it, so it is still alive when the buffer is destroyed.
QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Wraps the same pixels in a different class for each kind, so a test can expect the same image
// whatever the row says. An unknown kind ends the program in qFatal, which does not return; that
// is why no return statement follows it.
std::unique_ptr<Graphic> graphicOfKind(const QString& kind, const QImage& pixels)
{
    if (kind == "bitmap")
        return std::make_unique<Bitmap>(pixels);
    if (kind == "jpeg") {
        auto jpeg = std::make_unique<TJPEGImage>();
        jpeg->assignRaster(pixels);
        return jpeg;
    }
    if (kind == "png")
        return std::make_unique<RasterGraphic>(QStringLiteral("PNG"), pixels.convertToFormat(QImage::Format_ARGB32));
    qFatal("unknown kind");
}

}  // namespace

// Each test puts a graphic or foreign clipboard content in place, calls the click handlers of the
// main window and then looks at both sides: the pane through its picture, the clipboard through
// xclip. The helpers take "source" or "result" and choose the matching pane, handler or dialog, so
// one test body serves both panes. Any name other than "source" selects the result pane.
class ClipboardTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void copyGivesThePanePixels_data();
    void copyGivesThePanePixels();
    void pasteTakesAnotherProgramsPng_data();
    void pasteTakesAnotherProgramsPng();
    void pasteWithTextLeavesThePaneEmpty();
    void gifAlsoOffersItsFileBytes();
    void metafileNames_data();
    void metafileNames();
    void iconFailsAfterTheClipboardWasEmptied();
    void emptyPaneEmptiesTheClipboard();
    void cutThenPasteRestoresAnEqualRaster_data();
    void cutThenPasteRestoresAnEqualRaster();

private:
    TImageAdapter* pane(const QString& which) const { return which == "source" ? main_->Image1 : main_->Image2; }
    void copy(const QString& which) { which == "source" ? main_->Image32Click() : main_->Image23Click(); }
    void cut(const QString& which) { which == "source" ? main_->Image4Click() : main_->Image22Click(); }
    // The wait comes before the caller looks at the pane, since the picture may still be being
    // read when the click handler returns. Being a void helper, it records a failed wait without
    // stopping the calling test.
    void paste(const QString& which)
    {
        which == "source" ? main_->Image5Click() : main_->Image24Click();
        QVERIFY(waitForReading(main_));
    }
    // The panes consult different dialogs: the source pane goes by the name in the open dialog,
    // the result pane by the name in the save dialog.
    void setConsultedName(const QString& which, const QString& name)
    {
        (which == "source" ? main_->OpenDialogJPG : main_->SaveDialog1).fileName = name;
    }

    // Belongs to the window set. It is renewed by init and must not be used after cleanup, which
    // destroys that set.
    TPrincipalForm* main_ = nullptr;
    QTemporaryDir dir_;
};

// Runs before each test and each data row, so every row gets new windows. Both dialogs start with
// a .jpg name; tests that depend on another ending set it themselves.
void ClipboardTest::init()
{
    createShownWindowSet();
    main_ = windows().PrincipalForm;
    main_->OpenDialogJPG.fileName = QStringLiteral("/photos/ouvert.jpg");
    main_->SaveDialog1.fileName = QStringLiteral("/photos/ouvert.jpg");
}

void ClipboardTest::cleanup()
{
    // Ends any xclip still serving the selection.
    QGuiApplication::clipboard()->clear();
    destroyWindowSet();
}

void ClipboardTest::copyGivesThePanePixels_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("kind");
    // Two panes and three kinds give six rows, tagged from "source bitmap" to "result png".
    for (const char* which : {"source", "result"})
        for (const char* kind : {"bitmap", "jpeg", "png"})
            QTest::addRow("%s %s", which, kind) << QString::fromLatin1(which) << QString::fromLatin1(kind);
}

void ClipboardTest::copyGivesThePanePixels()
{
    QFETCH(QString, which);
    QFETCH(QString, kind);
    // The sides differ, so an exchange of width and height would show in the comparison.
    const QImage pixels = testPicture(23, 17);
    pane(which)->Picture().setGraphic(graphicOfKind(kind, pixels));

    copy(which);
    QVERIFY(clipboardTargets().contains("image/png"));
    const QImage seen = clipboardPng();
    QVERIFY_CHECK(sameImage(seen, pixels));
    // Copier leaves the pane as it was.
    QCOMPARE(pane(which)->Picture().width(), 23);
}

void ClipboardTest::pasteTakesAnotherProgramsPng_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("source") << "source";
    QTest::newRow("result") << "result";
}

// The pane begins with a 4 by 4 JPEG graphic. Finding a 31 by 9 Bitmap afterwards shows that
// pasting replaces the graphic and does not pour the new pixels into the object already there.
void ClipboardTest::pasteTakesAnotherProgramsPng()
{
    QFETCH(QString, which);
    const QImage pixels = testPicture(31, 9);
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->assignRaster(testPicture(4, 4));
    pane(which)->Picture().setGraphic(std::move(jpeg));
    otherProgramPlaces("image/png", pngBytes(pixels));
    // Kept for both rows: a paste into either pane must leave the name in the open dialog alone.
    const QString openedBefore = main_->OpenDialogJPG.fileName;

    paste(which);
    const Graphic* graphic = pane(which)->Picture().graphic();
    QVERIFY(graphic);
    QCOMPARE(graphic->kind(), GraphicKind::Bitmap);
    QVERIFY_CHECK(sameImage(graphic->toImage(), pixels));
    QCOMPARE(main_->OpenDialogJPG.fileName, openedBefore);
}

// A picture is put in the pane first, so that an empty pane at the end is the work of the paste.
// Clipboard content without an image clears the pane; it does not leave the old picture standing.
void ClipboardTest::pasteWithTextLeavesThePaneEmpty()
{
    for (const QString which : {"source", "result"}) {
        pane(which)->Picture().setGraphic(std::make_unique<Bitmap>(testPicture(5, 5)));
        otherProgramPlaces("UTF8_STRING", "du texte, pas une image");
        paste(which);
        QVERIFY(!pane(which)->Picture().hasGraphic());
    }
}

// The outside tool makes a red 6 by 4 GIF with one blue point at (1, 1). After copying, the
// clipboard must offer the file byte for byte and a PNG with the same pixels. Two flat colours fit
// a GIF palette, so the colours can be compared exactly.
void ClipboardTest::gifAlsoOffersItsFileBytes()
{
    const QString path = dir_.filePath(QStringLiteral("motif.gif"));
    QCOMPARE(runTool({"convert", "-size", "6x4", "xc:red", "-fill", "blue", "-draw", "point 1,1", path.toStdString()})
                 .exitCode,
             0);
    const QByteArray fileBytes = readFile(path);
    QVERIFY(!fileBytes.isEmpty());
    main_->Image1->Picture().setGraphic(readPictureFile(path.toStdString()));
    // The graphic was put in the pane without the open command, so the dialog's name has to be
    // brought into line by hand.
    main_->OpenDialogJPG.fileName = path;

    main_->Image32Click();
    const QStringList targets = clipboardTargets();
    QVERIFY2(targets.contains("image/gif"), qPrintable(targets.join(' ')));
    QVERIFY(targets.contains("image/png"));
    const XclipResult gif = xclip({"-t", "image/gif", "-o"});
    QCOMPARE(gif.exitCode, 0);
    QCOMPARE(gif.output, fileBytes);
    const QImage seen = clipboardPng();
    QCOMPARE(seen.size(), QSize(6, 4));
    QCOMPARE(seen.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(seen.pixelColor(1, 1), QColor(Qt::blue));
}

void ClipboardTest::metafileNames_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("enhanced");      // the picture in the pane
    QTest::addColumn<QString>("fileName");   // the name the pane consults
    QTest::addColumn<bool>("rendered");      // placed as a white-backed raster
    for (const char* which : {"source", "result"}) {
        QTest::addRow("%s x.wmf", which) << which << false << "/d/x.wmf" << true;
        QTest::addRow("%s x.WMF", which) << which << false << "/d/x.WMF" << true;
        QTest::addRow("%s x.Wmf", which) << which << false << "/d/x.Wmf" << false;
        QTest::addRow("%s x.emf", which) << which << true << "/d/x.emf" << false;
        QTest::addRow("%s emf picture, x.wmf", which) << which << true << "/d/x.wmf" << true;
    }
    // The result pane consults the save file name, which Enregistrer proposes with .jpg.
    QTest::newRow("result, save name x.jpg") << "result" << false << "/d/x.jpg" << false;
}

void ClipboardTest::metafileNames()
{
    QFETCH(QString, which);
    QFETCH(bool, enhanced);
    QFETCH(QString, fileName);
    QFETCH(bool, rendered);
    const QByteArray bytes = enhanced ? fixtures::sampleEmf() : fixtures::sampleWmf();
    pane(which)->Picture().setGraphic(Metafile::fromBytes(bytes));
    setConsultedName(which, fileName);
    // The other pane's name does not count.
    setConsultedName(which == "source" ? "result" : "source", QStringLiteral("/d/autre.wmf"));

    copy(which);
    const QStringList targets = clipboardTargets();
    // The type follows the picture and not the name: a plain metafile consulted under x.jpg is
    // still expected as kWmfMimeType.
    const char* ownType = enhanced ? kEmfMimeType : kWmfMimeType;
    if (rendered) {
        QVERIFY(!targets.contains(ownType));
        const QImage seen = clipboardPng();
        QCOMPARE(seen.size(), QSize(fixtures::SampleDrawing::kWidth, fixtures::SampleDrawing::kHeight));
        // Copying leaves the metafile in the pane, so it can be rendered a second time here as the
        // reference.
        QVERIFY_CHECK(sameImage(seen, renderOnWhite(pane(which)->Picture())));
        QCOMPARE(seen.pixelColor(235, 5), QColor(Qt::white));         // white where nothing is drawn
        QCOMPARE(seen.pixelColor(40, 35), fixtures::SampleDrawing::red());
    } else {
        QVERIFY2(targets.contains(ownType), qPrintable(targets.join(' ')));
        QVERIFY(!targets.contains("image/png"));
        const XclipResult placed = xclip({"-t", ownType, "-o"});
        QCOMPARE(placed.exitCode, 0);
        // Equal bytes show that the metafile passes through the clipboard without being rewritten.
        QCOMPARE(placed.output, bytes);
    }
}

// Copies and cuts an icon on each pane, four rounds in all. The text placed beforehand makes the
// order visible: if the error came before the clipboard was emptied, that text would still be
// offered afterwards.
void ClipboardTest::iconFailsAfterTheClipboardWasEmptied()
{
    QImage pixels = testPicture(16, 16).convertToFormat(QImage::Format_ARGB32);
    for (const QString which : {"source", "result"}) {
        for (const bool cutting : {false, true}) {
            pane(which)->Picture().setGraphic(std::make_unique<Icon>(pixels));
            otherProgramPlaces("UTF8_STRING", "avant");
            QVERIFY_CHECK(expectError<EClipboardException>([&] { cutting ? cut(which) : copy(which); },
                                                            "Le Presse-papiers ne supporte pas les icônes"));
            // Polled and not tested once, because the other program's loss of the selection may
            // take a moment to show.
            QTRY_VERIFY(clipboardTargets().isEmpty());
            // The error ended Couper before it emptied the pane.
            QVERIFY(pane(which)->Picture().hasGraphic());
            QCOMPARE(pane(which)->Picture().graphic()->kind(), GraphicKind::Icon);
        }
    }
}

void ClipboardTest::emptyPaneEmptiesTheClipboard()
{
    for (const QString name : {"/d/x.jpg", "/d/x.wmf"}) {
        main_->Image1->setPicture(nullptr);
        main_->OpenDialogJPG.fileName = name;
        otherProgramPlaces("UTF8_STRING", "avant");
        main_->Image4Click();
        QTRY_VERIFY(clipboardTargets().isEmpty());
        QVERIFY(!main_->Image1->Picture().hasGraphic());
    }
}

void ClipboardTest::cutThenPasteRestoresAnEqualRaster_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("kind");
    for (const char* which : {"source", "result"})
        for (const char* kind : {"bitmap", "jpeg"})
            QTest::addRow("%s %s", which, kind) << QString::fromLatin1(which) << QString::fromLatin1(kind);
}

// Makes two trips through the clipboard: a cut and paste within one pane, then a copy from that
// pane into the other one. The check between cut and paste matters, since without it a cut that
// did nothing would still end with the right pixels.
void ClipboardTest::cutThenPasteRestoresAnEqualRaster()
{
    QFETCH(QString, which);
    QFETCH(QString, kind);
    const QImage pixels = testPicture(40, 25);
    pane(which)->Picture().setGraphic(graphicOfKind(kind, pixels));

    cut(which);
    QVERIFY(!pane(which)->Picture().hasGraphic());
    paste(which);
    const Graphic* graphic = pane(which)->Picture().graphic();
    QVERIFY(graphic);
    QCOMPARE(graphic->kind(), GraphicKind::Bitmap);  // a JPEG picture comes back as a raster
    QVERIFY_CHECK(sameImage(graphic->toImage(), pixels));

    // What one pane placed, the other pane takes.
    const QString other = which == "source" ? "result" : "source";
    // The pane holds the pasted Bitmap by now, so this second trip starts from a raster in the
    // jpeg rows too.
    copy(which);
    paste(other);
    QVERIFY(pane(other)->Picture().hasGraphic());
    QVERIFY_CHECK(sameImage(pane(other)->Picture().graphic()->toImage(), pixels));
}

// Written out in place of QTEST_MAIN so that setupApplication runs before the test object exists.
// The application is declared first and therefore outlives the test object and its temporary
// folder.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    setupApplication(application);
    ClipboardTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "ClipboardTest.moc"
