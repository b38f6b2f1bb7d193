// While a decoding worker reads a picture the windows go on living: the main
// window paints and shows the busy cursor, Échap or another Ouvrir gives the
// reading up (its worker killed) and the panes keep what they had; the file
// dialog's preview shows nothing until its picture is read and gives a
// reading up the moment the selection changes. The worker is one with a
// fault-injection reader of ".fault" files that loops as long as it is let.
#include "app/PicturePreview.h"
#include "app/PictureLoading.h"
#include "imaging/Bitmap.h"
#include "imaging/decoding/DecoderPool.h"
#include "imaging/view/ImageAdapter.h"
#include "tests/app/WindowSetFixture.h"
#include "tests/support/TestFiles.h"

#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

bool processGone(int pid)
{
    struct stat seen;
    return pid > 0 && ::stat(("/proc/" + std::to_string(pid)).c_str(), &seen) != 0;
}

bool busyCursorShown()
{
    return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

// Counts the paint events a widget gets.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

class ReadingWhileAliveTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    DecoderPool pool_{FAULTY_DECODER, 1};

    QString fault(const QString& name, const QByteArray& order)
    {
        const QString path = dir_.filePath(name);
        writeFile(path, order + "\n");
        return path;
    }

    // The main window reading a file that never ends, its worker running.
    int startEndlessReading(const QString& name)
    {
        mainForm()->openPictureFile(fault(name, "slow"));
        const int worker = mainForm()->pictureLoading()->workerProcess();
        [&] { QVERIFY(mainForm()->pictureLoading()->running() && worker > 0); }();
        return worker;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        PictureLoading::useDecoderPool(&pool_);
        createShownWindowSet();
    }

    void cleanupTestCase()
    {
        destroyWindowSet();
        PictureLoading::useDecoderPool(nullptr);
    }

    void init()
    {
        QImage kept(4, 3, QImage::Format_RGB32);
        kept.fill(Qt::red);
        mainForm()->Image1->Picture().setGraphic(std::make_unique<Bitmap>(kept));
        mainForm()->OpenDialogJPG.fileName = QStringLiteral("/avant/photo.jpg");
    }

    void cancelling_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Échap") << "escape";
        QTest::newRow("another Ouvrir") << "open";
    }

    // The window paints and is busy while the worker loops; giving the
    // reading up kills that worker and leaves the panes as they were.
    void cancelling()
    {
        QFETCH(QString, how);
        const int worker = startEndlessReading("boucle.fault");
        PaintCount painted(mainForm()->Image1);
        mainForm()->Image1->update();
        mainForm()->move(mainForm()->pos() + QPoint(3, 2));
        QTRY_VERIFY(painted.paints > 0);
        QVERIFY(busyCursorShown());
        QVERIFY(!processGone(worker));

        if (how == "escape") {
            QTest::keyClick(mainForm(), Qt::Key_Escape);
        } else {
            // The second file reads at once: its picture replaces the first reading's.
            mainForm()->openPictureFile(fault("vert.fault", "green"));
        }
        QVERIFY(processGone(worker));
        if (how == "escape") {
            QVERIFY(!mainForm()->pictureLoading()->running());
            QCOMPARE(mainForm()->Image1->Picture().width(), 4);
            QCOMPARE(mainForm()->OpenDialogJPG.fileName, QStringLiteral("/avant/photo.jpg"));
            QVERIFY(!busyCursorShown());
        } else {
            QVERIFY(waitForReading());
            QCOMPARE(mainForm()->Image1->Picture().width(), 3);
            QCOMPARE(mainForm()->Image1->Picture().graphic()->toImage().pixel(0, 0), QColor(Qt::green).rgb());
            QVERIFY(mainForm()->OpenDialogJPG.fileName.endsWith("vert.fault"));
        }
        QVERIFY(!busyCursorShown());
    }

    // The preview shows nothing while it reads, and a new selection kills
    // the worker of the one before at once.
    void previewGivesUpOnANewSelection()
    {
        PicturePreview preview;
        auto* loading = preview.findChild<PictureLoading*>();
        QVERIFY(loading);
        preview.showFile(fault("apercu.fault", "slow"));
        const int worker = loading->workerProcess();
        QVERIFY(preview.reading() && worker > 0);
        QTest::qWait(50);
        QVERIFY(preview.findChild<QLabel*>("previewPicture")->pixmap().isNull());
        QVERIFY(!busyCursorShown());

        preview.showFile(fault("vert.fault", "green"));
        QVERIFY(processGone(worker));
        QTRY_VERIFY(!preview.reading());
        QCOMPARE(preview.findChild<QLabel*>("previewCaption")->text(), QStringLiteral("(3 x 2)"));
    }
};

QTEST_MAIN(ReadingWhileAliveTest)
#include "ReadingWhileAliveTest.moc"
