// Files handed from outside: "corvelune FILE" and a drop on the main window
// open through Ouvrir's own steps; anything else is refused or said.
#include "tests/app/WindowSetFixture.h"
#include "tests/support/JpegOracles.h"
#include "tests/support/QtTestChecks.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TestFiles.h"

#include "app/Application.h"
#include "app/CommandGuard.h"
#include "app/HandedFiles.h"
#include "tests/app/WindowSetFixture.h"
#include "app/PrincipalForm.h"
#include "app/WindowSet.h"
#include "imaging/Bitmap.h"
#include "imaging/view/ImageAdapter.h"
#include "tests/support/ModalDialogs.h"
#include "widgets/ExTrackBar.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Looked up anew on each call: init() builds a window set for every test function and data row and
// cleanup() destroys it, so a kept pointer would go stale.
TPrincipalForm* form() { return windows().PrincipalForm; }

// The text of the error box that the next command shows, answered with OK.
struct ErrorBox {
    bool shown = false;
    QString text;
};

// Call it before the command, because a modal box holds the command until something closes it. The
// box is captured by reference and must outlive the watch.
void answerErrorBox(ErrorBox& box, int timeoutMs = 5000)
{
    whenModalShown(
        [&box](QWidget* dialog) {
            // Set before the cast, so a modal window that is no message box still counts as shown,
            // with an empty text.
            box.shown = true;
            if (auto* message = qobject_cast<QMessageBox*>(dialog))
                box.text = message->text();
            dialog->close();
        },
        timeoutMs);
}

// What a file manager hands over when files are dragged.
std::unique_ptr<QMimeData> fileUris(const QStringList& paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// Carries a text but no list of addresses, even where the text happens to be a path.
std::unique_ptr<QMimeData> plainText(const QString& text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

// A drag entering, moving over and dropping on the source pane: whether the
// window took the enter and the move.
struct DragOutcome {
    bool enterAccepted = false;
    bool moveAccepted = false;
    bool dropAccepted = false;
};

// Sends the three events straight to the main window, in the order a real drag has. QApplication
// hands the move and the drop to the widget that accepted the enter, so the enter has to come
// first; when it is refused, the other two stay unaccepted. The events only borrow data, which the
// caller keeps alive until the return.
DragOutcome dragAndDrop(const QMimeData* data)
{
    const QPoint at(200, 170);
    DragOutcome outcome;
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(form(), &enter);
    outcome.enterAccepted = enter.isAccepted();
    QDragMoveEvent move(at + QPoint(5, 5), Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(form(), &move);
    outcome.moveAccepted = move.isAccepted();
    QDropEvent drop(QPointF(at + QPoint(5, 5)), Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(form(), &drop);
    outcome.dropAccepted = drop.isAccepted();
    return outcome;
}

}  // namespace

class HandedFilesTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // The reference for the JPEG tests: the file's own pixels as the oracle decodes them, since a
    // lossy file no longer matches the picture it was made from.
    QImage jpegPixels_;
    QString jpeg_;
    QString png_;

private slots:
    void initTestCase()
    {
        setupApplication(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        jpeg_ = dir_.filePath("vacances.jpg");
        writeFile(jpeg_, oracle::cjpeg(testPicture(161, 97, 3), 85));
        jpegPixels_ = oracle::djpeg(readFile(jpeg_));
        png_ = dir_.filePath("plan.png");
        // 20 pixels wide against the JPEG's 161 and the 7 of init(), so the width alone tells
        // which picture is in the pane.
        QVERIFY(testPicture(20, 10, 5).save(png_, "PNG"));
    }

    void init()
    {
        createWindowSet();
        form()->show();
        QVERIFY(QTest::qWaitForWindowExposed(form()));
        // What an earlier command left: moved sliders and another picture.
        form()->TrackBarCOMPRESS->setPosition(30);
        // Like the 30 above, not the value that an opening sets: the tests expect 80 and 6 after a
        // success, and still 30 where nothing was opened.
        form()->TrackBarPRINT->setPosition(2);
        form()->Image1->Picture().setGraphic(std::make_unique<Bitmap>(testPicture(7, 7)));
    }
    void cleanup() { destroyWindowSet(); }

    void commandLineOpensAsOuvrir()
    {
        openCommandLineFile(*form(), {"corvelune", jpeg_});
        waitForReading(form());
        const Graphic* graphic = form()->Image1->Picture().graphic();
        QVERIFY(graphic && graphic->kind() == GraphicKind::Bitmap);
        QVERIFY_CHECK(sameImage(graphic->toImage(), jpegPixels_));
        QCOMPARE(form()->OpenDialogJPG.fileName, jpeg_);
        QCOMPARE(form()->TrackBarCOMPRESS->position(), 80);
        QCOMPARE(form()->LabelCOMPRESSION->text(), QStringLiteral("80 %"));
        QCOMPARE(form()->TrackBarPRINT->position(), 6);
        QCOMPARE(form()->LabelPRINT->text(), QStringLiteral("6"));
    }

    void commandLineTakesTheFirstOfSeveral()
    {
        openCommandLineFile(*form(), {"corvelune", png_, jpeg_});
        waitForReading(form());
        QCOMPARE(form()->OpenDialogJPG.fileName, png_);
        QVERIFY(form()->Image1->Picture().graphic()->kind() == GraphicKind::Raster);
        QCOMPARE(form()->Image1->Picture().width(), 20);
    }

    void commandLineNameIsMadeAbsolute()
    {
        const QString before = QDir::currentPath();
        // The current folder belongs to the whole process. It stays changed until the reading
        // ends, and is put back before the checks, since a failing QCOMPARE returns at once and
        // would leave later tests in this folder.
        QDir::setCurrent(dir_.path());
        openCommandLineFile(*form(), {"corvelune", "vacances.jpg"});
        waitForReading(form());
        QDir::setCurrent(before);
        QCOMPARE(form()->OpenDialogJPG.fileName, jpeg_);
        QCOMPARE(form()->Image1->Picture().width(), 161);
    }

    void commandLineWithoutArgumentChangesNothing()
    {
        const Graphic* before = form()->Image1->Picture().graphic();
        openCommandLineFile(*form(), {"corvelune"});
        waitForReading(form());
        // Compares addresses: the very same graphic must still be there, not merely an equal one.
        QCOMPARE(form()->Image1->Picture().graphic(), before);
        QVERIFY(form()->OpenDialogJPG.fileName.isEmpty());
        QCOMPARE(form()->TrackBarCOMPRESS->position(), 30);
    }

    void commandLineFailures_data()
    {
        QTest::addColumn<QString>("name");     // relative to the test folder
        QTest::addColumn<QString>("message");  // %1: the absolute name
        QTest::newRow("missing") << "absent.jpg" << "Impossible d'ouvrir le fichier %1";
        // Shows that a missing file is reported as such even when there is no extension to judge.
        QTest::newRow("missing, no extension") << "absent" << "Impossible d'ouvrir le fichier %1";
        QTest::newRow("a folder") << "." << "Impossible d'ouvrir le fichier %1";
        QTest::newRow("unknown extension") << "notes.xyz" << "Extension de fichier image inconnue (.xyz)";
    }
    void commandLineFailures()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        // Has to exist, so that the row for .xyz fails on its extension and not as a missing file;
        // the other rows ignore it.
        writeFile(dir_.filePath("notes.xyz"), "x");
        const QString absolute = QFileInfo(dir_.filePath(name)).absoluteFilePath();
        ErrorBox box;
        answerErrorBox(box);
        openCommandLineFile(*form(), {"corvelune", dir_.filePath(name)});
        waitForReading(form());
        QVERIFY(box.shown);
        // Only the messages with %1 take the name; arg() on a text without a marker would log a
        // warning.
        QCOMPARE(box.text, errorBoxText(message.contains("%1") ? message.arg(absolute) : message));
        // As Ouvrir's failures: the pane is empty, the name is current, no reset.
        QVERIFY(!form()->Image1->Picture().hasGraphic());
        QCOMPARE(form()->OpenDialogJPG.fileName, absolute);
        QCOMPARE(form()->TrackBarCOMPRESS->position(), 30);
    }

    void droppedFileOpensAsOuvrir()
    {
        QVERIFY(form()->acceptDrops());
        // With two files dropped, the first is the one expected in the pane, as on the command
        // line.
        const auto data = fileUris({jpeg_, png_});
        const DragOutcome outcome = dragAndDrop(data.get());
        QVERIFY(outcome.enterAccepted);
        QVERIFY(outcome.moveAccepted);
        QVERIFY(outcome.dropAccepted);
        // Polls rather than compares at once, so the opening may come after the drop event has
        // returned.
        QTRY_COMPARE(form()->OpenDialogJPG.fileName, jpeg_);
        const Graphic* graphic = form()->Image1->Picture().graphic();
        QVERIFY(graphic && graphic->kind() == GraphicKind::Bitmap);
        QVERIFY_CHECK(sameImage(graphic->toImage(), jpegPixels_));
        QCOMPARE(form()->TrackBarCOMPRESS->position(), 80);
        QCOMPARE(form()->TrackBarPRINT->position(), 6);
    }

    void droppedFolderSaysSo()
    {
        const auto data = fileUris({dir_.path()});
        ErrorBox box;
        answerErrorBox(box);
        // The drop of a folder is accepted all the same: it is a local address, and the failure
        // comes as an error box.
        QVERIFY(dragAndDrop(data.get()).dropAccepted);
        QTRY_VERIFY(box.shown);
        QCOMPARE(box.text, errorBoxText("Impossible d'ouvrir le fichier " + dir_.path()));
    }

    void anythingElseIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text") << "text";
        QTest::newRow("a web address") << "web";
        QTest::newRow("an empty list") << "empty";
    }
    void anythingElseIsRefused()
    {
        QFETCH(QString, kind);
        std::unique_ptr<QMimeData> data;
        if (kind == "text") {
            // The text is the path of a readable JPEG, so the refusal comes from the kind of data
            // and not from a bad name.
            data = plainText(jpeg_);
        } else {
            data = std::make_unique<QMimeData>();
            data->setUrls(kind == "web" ? QList<QUrl>{QUrl("https://example.org/photo.jpg")} : QList<QUrl>{});
        }
        const Graphic* before = form()->Image1->Picture().graphic();
        ErrorBox box;
        answerErrorBox(box, 600);
        const DragOutcome outcome = dragAndDrop(data.get());
        QVERIFY(!outcome.enterAccepted);
        QVERIFY(!outcome.moveAccepted);
        QVERIFY(!outcome.dropAccepted);
        // The 800 ms outlast the 600 ms given to the watch, so a late box would still be caught
        // before the check, and the watch no longer needs box when the function ends.
        QTest::qWait(800);
        QVERIFY(!box.shown);
        QCOMPARE(form()->Image1->Picture().graphic(), before);
        QVERIFY(form()->OpenDialogJPG.fileName.isEmpty());
        QCOMPARE(form()->TrackBarCOMPRESS->position(), 30);
    }
};

QTEST_MAIN(HandedFilesTest)
#include "HandedFilesTest.moc"
