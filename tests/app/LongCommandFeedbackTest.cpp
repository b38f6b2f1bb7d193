// Long commands keep the window honest: the closed file dialog is painted
// over before the work starts, and the busy cursor stays until the pane has
// painted the new picture.
#include "app/Application.h"
#include "app/PrincipalForm.h"
#include "app/PrincipalFormBis.h"
#include "app/WindowSet.h"
#include "imaging/Bitmap.h"
#include "imaging/JpegCodec.h"
#include "imaging/view/ImageAdapter.h"
#include "tests/support/ModalDialogs.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

TPrincipalForm* form() { return windows().PrincipalForm; }

bool busyCursorShown()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// The file dialog answered last: it is shown, answered and closed in one go,
// so a paint seen once it was shown came after it closed.
std::shared_ptr<FileDialogSeen> dialogSeen = std::make_shared<FileDialogSeen>();

// Remembers each paint of a widget: was the busy cursor up, did the pane hold
// a picture, had the file dialog closed.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* widget, TImageAdapter* pane) : pane_(pane) { widget->installEventFilter(this); }
    struct Seen {
        bool busy;
        bool picture;
        bool afterDialog;
    };
    std::vector<Seen> paints;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            paints.push_back({busyCursorShown(), pane_->Picture().hasGraphic(), dialogSeen->shown});
        return false;
    }

private:
    TImageAdapter* pane_;
};

void typeInFileDialog(const QString& path)
{
    dialogSeen = std::make_shared<FileDialogSeen>();
    answerFileDialog(path, dialogSeen);
}

// The window painted once the dialog had closed, before the pane got its new picture.
bool paintedBeforeTheWork(const std::vector<PaintWatch::Seen>& paints)
{
    return std::any_of(paints.begin(), paints.end(),
                       [](const PaintWatch::Seen& seen) { return seen.afterDialog && !seen.picture; });
}

// The pane painted its new picture while the cursor still said busy.
bool paintedWhileBusy(const std::vector<PaintWatch::Seen>& paints)
{
    return std::any_of(paints.begin(), paints.end(),
                       [](const PaintWatch::Seen& seen) { return seen.picture && seen.busy; });
}

// A photo large enough for the pane to shrink it by blocks.
QImage photo()
{
    QImage image(1600, 1200, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(x % 256, y % 256, (x + y) % 256));
    return image;
}

} // namespace

class LongCommandFeedbackTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void ouvrirPaintsOverTheDialogThenThePictureWhileBusy();
    void convertirIsBusyUntilTheResultIsPainted();
    void enregistrerPaintsOverTheDialogBeforeWriting();
    void exportWindowConvertirIsBusyUntilPainted();

private:
    QTemporaryDir folder_;
    QString jpeg_;
};

void LongCommandFeedbackTest::initTestCase()
{
    setupApplication(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    createWindowSet();
    form()->show();
    QVERIFY(QTest::qWaitForWindowExposed(form()));
    jpeg_ = folder_.filePath("photo.jpg");
    std::vector<std::uint8_t> bytes;
    encodeJpeg(photo(), {90, false, false}, bytes);
    QFile file(jpeg_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

void LongCommandFeedbackTest::cleanupTestCase()
{
    destroyWindowSet();
}

void LongCommandFeedbackTest::init()
{
    form()->Image1->Picture().clear();
    form()->Image2->Picture().clear();
    QCoreApplication::processEvents();
}

void LongCommandFeedbackTest::ouvrirPaintsOverTheDialogThenThePictureWhileBusy()
{
    PaintWatch window(form(), form()->Image1);
    PaintWatch pane(form()->Image1, form()->Image1);
    typeInFileDialog(jpeg_);
    form()->Image8Click();
    // The pane may show a preview while the photo is read: the reading is
    // over when the cursor is no longer busy.
    QTRY_VERIFY(!busyCursorShown());
    QVERIFY(form()->Image1->Picture().hasGraphic());

    QVERIFY(paintedBeforeTheWork(window.paints));
    QVERIFY(paintedWhileBusy(pane.paints));
}

void LongCommandFeedbackTest::convertirIsBusyUntilTheResultIsPainted()
{
    form()->Image1->Picture().setGraphic(std::make_unique<Bitmap>(photo()));
    PaintWatch result(form()->Image2, form()->Image2);
    form()->Image20Click();
    QVERIFY(paintedWhileBusy(result.paints));
    QVERIFY(!busyCursorShown());
}

void LongCommandFeedbackTest::enregistrerPaintsOverTheDialogBeforeWriting()
{
    form()->Image1->Picture().setGraphic(std::make_unique<Bitmap>(photo()));
    PaintWatch window(form(), form()->Image2);
    PaintWatch result(form()->Image2, form()->Image2);
    const QString target = folder_.filePath("saved.jpg");
    typeInFileDialog(target);
    form()->Image27Click();
    QVERIFY(QFile::exists(target));
    QVERIFY(paintedBeforeTheWork(window.paints));
    QVERIFY(paintedWhileBusy(result.paints));
    QVERIFY(!busyCursorShown());
}

void LongCommandFeedbackTest::exportWindowConvertirIsBusyUntilPainted()
{
    TPrincipalFormBis* window = windows().PrincipalFormBis;
    Picture source;
    source.setGraphic(std::make_unique<Bitmap>(photo()));
    window->Image1->setPicture(&source);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    PaintWatch result(window->Image2, window->Image2);
    window->Image20Click();
    QVERIFY(paintedWhileBusy(result.paints));
    QVERIFY(!busyCursorShown());
    window->hide();
}

QTEST_MAIN(LongCommandFeedbackTest)
#include "LongCommandFeedbackTest.moc"
