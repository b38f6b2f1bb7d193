// The PDF export window: layout, activation, closing, Convertir, and the
// export checked with outside tools (qpdf, pdfinfo, pdfimages, cjpeg).
#include "app/Application.h"
#include "app/PrincipalForm.h"
#include "app/PrincipalFormBis.h"
#include "imaging/SaveProposal.h"
#include "app/WindowSet.h"
#include "common/Errors.h"
#include "imaging/JpegImage.h"
#include "imaging/Rendering.h"
#include "imaging/view/ImageAdapter.h"
#include "tests/app/WindowSetFixture.h"
#include "tests/support/ExpectError.h"
#include "tests/support/JpegOracles.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/PdfChecks.h"
#include "tests/support/QtTestChecks.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPictures.h"
#include "widgets/ClickableIcon.h"
#include "widgets/ExTrackBar.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One picture painted on the page: its resource name and its box in page units. As usual in PDF, y
// counts upwards from the bottom edge to the lower side of the box.
struct DrawnImage {
    QString name;
    int x;
    int y;
    int width;
    int height;
};

// The image drawings of the page content, in order.
QList<DrawnImage> drawnImages(const QByteArray& pdf)
{
    // The matrix "w 0 0 h x y cm" stretches the unit square to w by h and moves it to (x, y); Do
    // then paints the named image there. The captures arrive as width, height, x, y and name, so
    // the code below reorders them to fit DrawnImage. The pattern finds drawings only in content
    // that is stored uncompressed.
    static const QRegularExpression draw(
        QStringLiteral("q\n(\\d+) 0 0 (\\d+) (-?\\d+) (-?\\d+) cm\n/(\\w+) Do\nQ\n"));
    QList<DrawnImage> images;
    // Latin-1 turns each byte into one character, so the binary image data in the file cannot
    // upset the conversion.
    auto it = draw.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        const auto m = it.next();
        images.append({m.captured(5), m.captured(3).toInt(), m.captured(4).toInt(), m.captured(1).toInt(),
                       m.captured(2).toInt()});
    }
    return images;
}

}  // namespace

// One window set serves all tests, and init brings the panes and file names back to a known state
// before each. A typical test fills the left pane, shows the window, moves the sliders, calls
// Image20Click to make the JPEG in the right pane and Image18Click to export it. The order
// matters: showing the window resets the sliders, the JPEG takes its quality at conversion, and
// the export takes its number of copies when it runs.
class ExportWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void layout();
    void reportPage();
    void activationResetsSliders();
    void sliderLabelsAndFocus();
    void closingEmptiesTheResult();
    void rightClickCloses();
    void multiplierOpensTheWindow();
    void convertirMakesAnUnencodedJpeg();
    void effacerAndEmptyPanes();
    void proposedNames_data();
    void proposedNames();
    void exportCopies_data();
    void exportCopies();
    void embeddedBytesFollowTheLastConvertir();
    void cancelWritesNothingButFillsSlots();
    void failedWriteLeavesTheOldFile();

private:
    TPrincipalFormBis* window() const { return windows().PrincipalFormBis; }
    void exportTo(const QString& path, std::shared_ptr<FileDialogSeen> seen = {});

    QTemporaryDir folder_;
};

// The windows are made once for the whole class, so whatever a test changes and init does not
// reset is still there for the next test.
void ExportWindowTest::initTestCase()
{
    setupApplication(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    createWindowSet();
    QVERIFY(folder_.isValid());
}

void ExportWindowTest::cleanupTestCase()
{
    destroyWindowSet();
}

// Runs before each test and each data row. The sliders are left out because showing the window
// resets them; the report page is not touched either, so its slots keep what the last export put
// in them.
void ExportWindowTest::init()
{
    window()->hide();
    window()->Image1->setPicture(nullptr);
    window()->Image2->setPicture(nullptr);
    windows().PrincipalForm->OpenDialogJPG.fileName = folder_.filePath(QStringLiteral("photos/vacances.jpeg"));
    window()->setCurrentFileName(windows().PrincipalForm->OpenDialogJPG.fileName);
    // Does no harm when the folder exists already, which is the case from the second test on.
    QDir(folder_.path()).mkpath(QStringLiteral("photos"));
}

// The answer has to be arranged before the click, because the click does not return until the
// dialog is closed. Without a record to fill, the caller simply learns nothing about the dialog.
void ExportWindowTest::exportTo(const QString& path, std::shared_ptr<FileDialogSeen> seen)
{
    answerFileDialog(path, seen);
    window()->Image18Click();
}

void ExportWindowTest::layout()
{
    TPrincipalFormBis* w = window();
    QCOMPARE(w->windowTitle(), QStringLiteral("PrincipalFormBis"));
    QCOMPARE(w->size(), QSize(684, 452));
    // Equal limits mean that the user cannot resize the window, so the fixed positions below hold.
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QCOMPARE(w->palette().color(QPalette::Window), QColor(0x4D, 0x4D, 0x39));

    QCOMPARE(w->Image1->geometry(), QRect(8, 8, 308, 351));
    QVERIFY(w->Image1->Center() && w->Image1->Proportional() && !w->Image1->Stretch());
    QCOMPARE(w->Image2->geometry(), QRect(367, 30, 308, 308));
    QVERIFY(w->Image2->Center() && w->Image2->Proportional() && w->Image2->Stretch());

    // The three icons form one column, 38 pixels from one to the next: 130, 168, 206. At 32 pixels
    // each this leaves 6 between them. The blanks around the hint texts are part of what is
    // compared.
    const struct {
        ClickableIcon* icon;
        const char* name;
        const char* resource;
        const char* hint;
        QPoint at;
    } icons[] = {
        {w->Image20, "Image20", ":/icons/convertir.svg", " Convertir ", {326, 130}},
        {w->Image18, "Image18", ":/icons/enregistrer.svg", " Enregistrer ", {326, 168}},
        {w->Image8, "Image8", ":/icons/effacer.svg", " Effacer ", {326, 206}},
    };
    for (const auto& row : icons) {
        QCOMPARE(row.icon->objectName(), QString::fromLatin1(row.name));
        QCOMPARE(row.icon->resource(), QString::fromLatin1(row.resource));
        QCOMPARE(row.icon->hint(), QString::fromLatin1(row.hint));
        QCOMPARE(row.icon->geometry(), QRect(row.at, QSize(32, 32)));
    }

    QCOMPARE(w->Panel1->geometry(), QRect(0, 368, 684, 73));
    QCOMPARE(w->Label3->text(), QStringLiteral("Compression"));
    QCOMPARE(w->Label3->pos(), QPoint(26, 8));
    QCOMPARE(w->LabelCOMPRESS->geometry(), QRect(240, 8, 77, 13));
    // Tested as a bit, since the alignment may carry a vertical flag as well.
    QVERIFY(w->LabelCOMPRESS->alignment() & Qt::AlignRight);
    QCOMPARE(w->LabelSCALER->text(), QStringLiteral("Impression"));
    QCOMPARE(w->LabelSCALER->geometry(), QRect(366, 8, 159, 13));
    QCOMPARE(w->LabelPRINT->geometry(), QRect(534, 8, 123, 13));
    QVERIFY(w->LabelPRINT->alignment() & Qt::AlignRight);

    QCOMPARE(w->TrackBarCOMPRESS->geometry(), QRect(16, 22, 313, 41));
    QCOMPARE(w->TrackBarCOMPRESS->minimum(), 0);
    QCOMPARE(w->TrackBarCOMPRESS->maximum(), 100);
    QCOMPARE(w->TrackBarCOMPRESS->tickEvery(), 5);
    QCOMPARE(w->TrackBarCOMPRESS->labelEvery(), 10);
    QCOMPARE(w->TrackBarPRINT->geometry(), QRect(356, 22, 313, 41));
    QCOMPARE(w->TrackBarPRINT->minimum(), 0);
    QCOMPARE(w->TrackBarPRINT->maximum(), 12);
    QCOMPARE(w->TrackBarPRINT->tickEvery(), 10);
    QCOMPARE(w->TrackBarPRINT->labelEvery(), 1);

    // The settings can be read without opening a dialog; exportCopies checks that the real dialog
    // follows the title and the offset.
    const auto settings = TPrincipalFormBis::saveDialogPDFSettings();
    QCOMPARE(settings.title, QStringLiteral(" Exporter les images en PDF"));
    QCOMPARE(settings.filter, QStringLiteral(" Fichiers Acrobat Format (*.PDF)|*.pdf"));
    QVERIFY(settings.overwritePrompt);
    QCOMPARE(settings.offset, QPoint(91, 40));
}

// Pins down the fixed geometry from which exportCopies derives the positions it expects in the
// file. It checks the slots empty as well, so it relies on running before the tests that export.
void ExportWindowTest::reportPage()
{
    TPrincipalFormBis* w = window();
    QCOMPARE(w->exportPage.PRPage1.Width(), 794);
    QCOMPARE(w->exportPage.PRPage1.Height(), 1123);
    QCOMPARE(w->exportPage.PRPage1.MarginTop(), 32);
    // The panel keeps 33 units from each edge of the page: 794 - 33 = 761 and 1123 - 33 = 1090.
    QCOMPARE(w->exportPage.PRGridPanel1.boundsRect(), (Rect{33, 33, 761, 1090}));
    QCOMPARE(w->exportPage.PRGridPanel1.ColCount(), 1);
    QCOMPARE(w->exportPage.PRGridPanel1.RowCount(), 1);
    for (int k = 1; k <= ExportPage::kSlotCount; ++k) {
        TPRJpegImage* slot = w->exportPage.PRJpegImage(k);
        QCOMPARE(QString::fromStdString(slot->Name()), QStringLiteral("PRJpegImage%1").arg(k));
        // Slots are numbered from 1, row by row, three to a row. Slot 5 gives column 4 % 3 = 1 and
        // row 4 / 3 = 1, so it lies at left 20 + 235 = 255 and top 48 + 240 = 288.
        QCOMPARE(slot->left(), 20 + 235 * ((k - 1) % 3));
        QCOMPARE(slot->top(), 48 + 240 * ((k - 1) / 3));
        QCOMPARE(slot->Width(), 217);
        QCOMPARE(slot->Height(), 217);
        QVERIFY(!slot->SharedImage());
        QVERIFY(slot->Stretch());
        QCOMPARE(slot->Parent(), w->exportPage.PRGridPanel1.childPanel());
    }
    QCOMPARE(w->exportPage.PReport1.FileName(), std::string("default.pdf"));
    QCOMPARE(w->exportPage.PReport1.CreationDate(), 40062.9296554977);
    QVERIFY(!w->exportPage.PReport1.UseOutlines());
    QVERIFY(w->exportPage.PReport1.ViewerPreference().empty());
}

// The first round could pass on values set at creation. The second starts after the sliders were
// left at 33 and 11, so it passes only if showing the window sets 80 and 6 again.
void ExportWindowTest::activationResetsSliders()
{
    TPrincipalFormBis* w = window();
    for (int round = 0; round < 2; ++round) {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->TrackBarCOMPRESS->position(), 80);
        QCOMPARE(w->LabelCOMPRESS->text(), QStringLiteral("80 %"));
        QCOMPARE(w->TrackBarPRINT->position(), 6);
        QCOMPARE(w->LabelPRINT->text(), QStringLiteral("6"));
        w->activateWindow();
        // The focus widget can be relied on only once the window is active, hence the second wait.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(QApplication::focusWidget(), w->Panel1);
        w->TrackBarCOMPRESS->setPosition(33);
        w->TrackBarPRINT->setPosition(11);
        w->close();
    }
}

// Setting a position from code must update the labels just as dragging does. Focus given to the
// inner slider of either bar has to end up on Panel1.
void ExportWindowTest::sliderLabelsAndFocus()
{
    TPrincipalFormBis* w = window();
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->TrackBarCOMPRESS->setPosition(45);
    QCOMPARE(w->LabelCOMPRESS->text(), QStringLiteral("45 %"));
    w->TrackBarPRINT->setPosition(12);
    QCOMPARE(w->LabelPRINT->text(), QStringLiteral("12"));
    for (TExTrackBar* bar : {w->TrackBarCOMPRESS, w->TrackBarPRINT}) {
        bar->slider()->setFocus(Qt::MouseFocusReason);
        // Lets a focus change that was queued and not made at once take effect before the check.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), w->Panel1);
    }
    w->close();
}

void ExportWindowTest::closingEmptiesTheResult()
{
    TPrincipalFormBis* w = window();
    const Picture source = bitmapPicture(testPicture(40, 30));
    w->Image1->setPicture(&source);
    w->show();
    w->Image20Click();
    QVERIFY(w->Image2->Picture().hasGraphic());
    w->close();
    QVERIFY(!w->Image2->Picture().hasGraphic());
    // Closing empties the result alone; the source picture stays for the next time the window is
    // shown.
    QVERIFY(w->Image1->Picture().hasGraphic());
}

// The four points lie on the source pane, the result pane, the compression slider inside Panel1
// and the bare window between the panes. A right click must close the window wherever it lands.
// Each round converts again, because the previous close emptied the result.
void ExportWindowTest::rightClickCloses()
{
    TPrincipalFormBis* w = window();
    const Picture source = bitmapPicture(testPicture(40, 30));
    w->Image1->setPicture(&source);
    for (QPoint at : {QPoint(100, 100), QPoint(500, 200), QPoint(100, 410), QPoint(340, 10)}) {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->Image20Click();
        rightClick(w, at);
        QTRY_VERIFY(!w->isVisible());
        QVERIFY(!w->Image2->Picture().hasGraphic());
    }
}

// The window opens modally, so Image31Click returns only after it is closed. The checks therefore
// run in a callback registered beforehand, which also closes the window; the flag shows afterwards
// that the callback met the right window.
void ExportWindowTest::multiplierOpensTheWindow()
{
    TPrincipalForm* principal = windows().PrincipalForm;
    const Picture source = bitmapPicture(testPicture(64, 48));
    principal->Image1->setPicture(&source);
    bool seen = false;
    principal->OpenDialogJPG.fileName = folder_.filePath(QStringLiteral("photos/plage.jpg"));
    whenModalShown([&](QWidget* dialog) {
        seen = dialog == window();
        QCOMPARE(window()->Image1->Picture().width(), 64);
        QCOMPARE(window()->currentFileName(), folder_.filePath(QStringLiteral("photos/plage.jpg")));
        QCOMPARE(window()->TrackBarPRINT->position(), 6);
        QVERIFY(!window()->Image2->Picture().hasGraphic());
        dialog->close();
    });
    principal->Image31Click();
    QVERIFY(seen);
    // The main window is shared by all tests and init does not clear its panes, so the picture is
    // removed here.
    principal->Image1->setPicture(nullptr);
}

void ExportWindowTest::convertirMakesAnUnencodedJpeg()
{
    TPrincipalFormBis* w = window();
    const Picture source = bitmapPicture(testPicture(120, 90));
    w->Image1->setPicture(&source);
    w->show();
    // Has to come after show, which would put the slider back to 80.
    w->TrackBarCOMPRESS->setPosition(37);
    w->Image20Click();
    const auto* jpeg = dynamic_cast<const TJPEGImage*>(w->Image2->Picture().graphic());
    QVERIFY(jpeg);
    QCOMPARE(jpeg->compressionQuality(), 37);
    QVERIFY(!jpeg->grayscale());
    // No coded bytes exist yet: the quality is only noted. This is also why the pixels can be
    // compared exactly below, which coding at 37 would spoil.
    QVERIFY(jpeg->data()->bytes.empty());
    // Both sides go to the same pixel format first, since QImage's equality would otherwise also
    // depend on the formats.
    QCOMPARE(jpeg->toImage().convertToFormat(QImage::Format_RGB888),
             renderOnWhite(source).convertToFormat(QImage::Format_RGB888));
    w->close();
}

// Runs the commands on empty panes first, then clears a real result. Effacer must take away the
// right picture and leave the source.
void ExportWindowTest::effacerAndEmptyPanes()
{
    TPrincipalFormBis* w = window();
    w->show();
    // No source: Convertir does nothing; no result: Enregistrer opens no dialog.
    w->Image20Click();
    QVERIFY(!w->Image2->Picture().hasGraphic());
    const auto shown = watchForModal(300);
    w->Image18Click();
    // Longer than the 300 ms watch, so the watch has ended before its flag is read.
    QTest::qWait(500);
    QVERIFY(!*shown);

    const Picture source = bitmapPicture(testPicture(20, 20));
    w->Image1->setPicture(&source);
    w->Image20Click();
    w->Image8Click();
    QVERIFY(!w->Image2->Picture().hasGraphic());
    QVERIFY(w->Image1->Picture().hasGraphic());
    w->close();
}

// Only the last ending is replaced, so b.c.jpg becomes b.c.pdf, and a name without one just gains
// .pdf. The dot in /a.b/scan belongs to the folder and must not be taken for an ending. The root
// folder stays "/" and does not become empty.
void ExportWindowTest::proposedNames_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::newRow("jpeg") << "/home/u/photos/vacances.jpeg" << "/home/u/photos" << "vacances.pdf";
    QTest::newRow("no extension") << "/scans/scan" << "/scans" << "scan.pdf";
    QTest::newRow("last extension only") << "/d/b.c.jpg" << "/d" << "b.c.pdf";
    QTest::newRow("root folder") << "/x.jpg" << "/" << "x.pdf";
    QTest::newRow("dotted folder") << "/a.b/scan" << "/a.b" << "scan.pdf";
}

void ExportWindowTest::proposedNames()
{
    QFETCH(QString, file);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QCOMPARE(proposedFolder(file), folder);
    QCOMPARE(proposedName(file, QStringLiteral(".pdf")), name);
}

// Thirteen rows, covering the whole range of the slider. Zero is a valid choice: it must still
// write a file with one page, only without images.
void ExportWindowTest::exportCopies_data()
{
    QTest::addColumn<int>("copies");
    for (int n = 0; n <= 12; ++n)
        QTest::newRow(qPrintable(QStringLiteral("N=%1").arg(n))) << n;
}

// Follows one export from the dialog to the finished file: what the dialog proposed, what outside
// tools read from the PDF, and where each image is drawn. The file name contains the number of
// copies, so no row meets the file of another and no question about replacing comes up.
void ExportWindowTest::exportCopies()
{
    QFETCH(int, copies);
    TPrincipalFormBis* w = window();
    const Picture source = bitmapPicture(testPicture(217, 217));
    w->Image1->setPicture(&source);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->Image20Click();
    w->TrackBarPRINT->setPosition(copies);

    const QString target = folder_.filePath(QStringLiteral("photos/export-%1.pdf").arg(copies));
    auto seen = std::make_shared<FileDialogSeen>();
    exportTo(target, seen);
    QVERIFY(seen->shown);
    QCOMPARE(seen->name, QStringLiteral("vacances.pdf"));
    QCOMPARE(seen->folder, folder_.filePath(QStringLiteral("photos")));
    QCOMPARE(seen->title, QStringLiteral(" Exporter les images en PDF"));
    QCOMPARE(seen->topLeft, w->frameGeometry().topLeft() + QPoint(91, 40));
    QCOMPARE(QString::fromStdString(w->exportPage.PReport1.FileName()), target);
    // The report must let go of its document once the file is written.
    QVERIFY(!w->exportPage.PReport1.hasDocument());

    // The outside tools read the file, and pdfimages gives back, for each
    // image, the bytes cjpeg makes at quality 80.
    const QByteArray expected = oracle::cjpeg(renderOnWhite(source), 80);
    // An empty result means that the outside encoder failed, and nothing could be learned from
    // comparing with it.
    QVERIFY(!expected.isEmpty());
    // Expects the same JPEG bytes once per copy; with zero copies the list is empty.
    QVERIFY_CHECK(checkPdfFile(target.toStdString(), std::vector<std::string>(copies, expected.toStdString())));
    QCOMPARE(pdfInfoValue(target, "Pages"), QStringLiteral("1"));
    // Only the beginning is compared, because pdfinfo may add the name of a paper size after the
    // dimensions.
    QVERIFY2(pdfInfoValue(target, "Page size").startsWith("794 x 1123 pts"), qPrintable(pdfInfoValue(target, "Page size")));
    QCOMPARE(int(pdfImageList(target.toStdString()).size()), copies);

    // One image object per filled slot, in slot order, at the slot's box.
    const QByteArray pdf = readFile(target);
    const QList<DrawnImage> images = drawnImages(pdf);
    // Must stay before the loop: a wrong count ends the test here, so the indexing below cannot
    // run past the list.
    QCOMPARE(images.size(), copies);
    QSet<QString> names;
    for (int k = 1; k <= copies; ++k) {
        const DrawnImage& image = images[k - 1];
        // These follow from the page geometry. The columns are the panel's 33 plus the slot's
        // left: 33 + 20 = 53, then 235 more each time. The rows are turned round to count from the
        // bottom of the page: 1123 - 33 - 48 - 217 = 825, then 240 less each time.
        static const int kColumns[] = {53, 288, 523};
        static const int kRows[] = {825, 585, 345, 105};
        QCOMPARE(image.x, kColumns[(k - 1) % 3]);
        QCOMPARE(image.y, kRows[(k - 1) / 3]);
        QCOMPARE(image.width, 217);
        QCOMPARE(image.height, 217);
        // The resource name is the slot's name followed by a number of one to five digits. Since
        // slot names end in digits too, "PRJpegImage123" could belong to slot 1 or slot 12; the
        // drawing order settles which slot is meant.
        QVERIFY2(QRegularExpression(QStringLiteral("^PRJpegImage%1\\d{1,5}$").arg(k)).match(image.name).hasMatch(),
                 qPrintable(image.name));
        // Cuts off the slot's name so that only the added number is read. For slot 12,
        // "PRJpegImage12345" leaves 345.
        QVERIFY(image.name.mid(QStringLiteral("PRJpegImage%1").arg(k).size()).toInt() <= 65534);
        names.insert(image.name);
    }
    // A set drops duplicates, so an equal count proves that no two images share a name.
    QCOMPARE(names.size(), copies);
    w->close();
}

// The quality is fixed when Convertir runs, not when the file is written. Converting at 5 and then
// moving the slider to 95 must therefore embed the bytes of quality 5.
void ExportWindowTest::embeddedBytesFollowTheLastConvertir()
{
    TPrincipalFormBis* w = window();
    const Picture source = bitmapPicture(testPicture(300, 200));
    w->Image1->setPicture(&source);
    w->show();
    w->TrackBarCOMPRESS->setPosition(5);
    w->Image20Click();
    w->TrackBarCOMPRESS->setPosition(95);  // no new Convertir: no effect
    w->TrackBarPRINT->setPosition(2);
    const QString target = folder_.filePath(QStringLiteral("photos/quality5.pdf"));
    exportTo(target);

    // The variable has the same name as the namespace. This works because a name in front of :: is
    // looked up among namespaces and types only.
    const QByteArray oracle = oracle::cjpeg(renderOnWhite(source), 5);
    QVERIFY_CHECK(checkPdfFile(target.toStdString(), {oracle.toStdString(), oracle.toStdString()}));

    // The picture encoded by the program at 5 from the same pixels, as the
    // main window's Enregistrer does, gives the same bytes.
    TJPEGImage jpeg;
    jpeg.assignRaster(renderOnWhite(source));
    jpeg.setCompressionQuality(5);
    const auto& bytes = jpeg.codedBytes();
    // The coded bytes are not stored as char, so the pointer is cast to build a byte array over
    // the same content.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())), oracle);

    // A second export of the same result embeds the same bytes again.
    const QString again = folder_.filePath(QStringLiteral("photos/quality5-again.pdf"));
    exportTo(again);
    QVERIFY_CHECK(checkPdfFile(again.toStdString(), {oracle.toStdString()}));
    w->close();
}

// The slots are filled before the dialog opens, so cancelling keeps the disk unchanged but not the
// report page. An empty path stands for the cancelled dialog.
void ExportWindowTest::cancelWritesNothingButFillsSlots()
{
    TPrincipalFormBis* w = window();
    const Picture source = bitmapPicture(testPicture(50, 50));
    w->Image1->setPicture(&source);
    w->show();
    w->Image20Click();
    w->TrackBarPRINT->setPosition(4);
    const QStringList before = QDir(folder_.filePath(QStringLiteral("photos"))).entryList(QDir::Files);
    auto seen = std::make_shared<FileDialogSeen>();
    answerFileDialog(QString(), seen);
    w->Image18Click();
    QVERIFY(seen->shown);
    QCOMPARE(QDir(folder_.filePath(QStringLiteral("photos"))).entryList(QDir::Files), before);
    const auto* result = dynamic_cast<const TJPEGImage*>(w->Image2->Picture().graphic());
    // Looks at all twelve slots, not just the four in use: the page lives on between tests, so
    // slots filled by an earlier, larger export must be empty again.
    for (int k = 1; k <= 12; ++k) {
        const auto* slot = dynamic_cast<const TJPEGImage*>(w->exportPage.PRJpegImage(k)->Picture().graphic());
        QCOMPARE(slot != nullptr, k <= 4);
        if (slot)
            QCOMPARE(slot->data(), result->data());  // one shared coded-data holder
    }
    w->close();
}

// Tries to replace a file in a folder that refuses writing. The error must name the target, and
// the old file must keep its content. The file is written before the lock is taken, since
// afterwards that would fail too.
void ExportWindowTest::failedWriteLeavesTheOldFile()
{
    TPrincipalFormBis* w = window();
    const Picture source = bitmapPicture(testPicture(50, 50));
    w->Image1->setPicture(&source);
    w->show();
    w->Image20Click();

    QDir(folder_.path()).mkpath(QStringLiteral("locked"));
    const QString target = folder_.filePath(QStringLiteral("locked/old.pdf"));
    writeFile(target, "old content");
    const LockedFolder lock(folder_.filePath(QStringLiteral("locked")).toStdString());
    // Without a working lock the export would succeed and the test would prove nothing, so it is
    // skipped.
    if (!lock.locked())
        QSKIP("the folder cannot be locked here");

    // The dialog asks before replacing the file: say yes.
    answerFileDialog(target);
    // Both answers are arranged before the click, as the file dialog and the question follow each
    // other within that one call.
    auto question = std::make_shared<MessageBoxSeen>();
    answerMessageBox(question, "&Oui");
    // The handler is called directly and not through the command guard, so the exception arrives
    // here and no error box appears.
    QVERIFY_CHECK(expectError<EFCreateError>([w] { w->Image18Click(); },
                                             "Impossible de créer le fichier " + target.toStdString()));
    QVERIFY(question->shown);
    QCOMPARE(readFile(target), QByteArray("old content"));
    // The exact listing also shows that no partial or temporary file was left beside the old one.
    QCOMPARE(QDir(folder_.filePath(QStringLiteral("locked"))).entryList(QDir::Files), QStringList{"old.pdf"});
    w->close();
}

QTEST_MAIN(ExportWindowTest)
#include "ExportWindowTest.moc"
