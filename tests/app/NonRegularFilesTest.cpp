// The file dialog's preview and the information dialog read only regular
// files: a named pipe, a device or a socket under a picture name neither
// blocks them nor is read, within a budget that the test itself checks.
#include "imaging/FileFacts.h"
#include "app/PicturePreview.h"
#include "common/Errors.h"
#include "tests/support/FileSystemNodes.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Upper limit for each single read. It also goes to timeOf, so the same limit governs both the
// measurement and the check.
constexpr std::chrono::milliseconds kBudget{2000};

} // namespace

class NonRegularFilesTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Created in initTestCase once the folder is known to be valid. Being declared after dir_, it
    // is destroyed first, while the folder still exists.
    std::unique_ptr<FileSystemNodes> special_;

    // Gives timeOf a way to release readers of the special nodes, since an open on a pipe without
    // a writer can block for good.
    std::chrono::milliseconds timed(const std::function<void()>& action)
    {
        return timeOf(action, kBudget, [this] { special_->unblockReaders(); });
    }

    // Finds the label by object name without a null check, so renaming it in PicturePreview breaks
    // this helper.
    static QString shownCaption(const PicturePreview& preview)
    {
        return preview.findChild<QLabel*>("previewCaption")->text();
    }
    static bool showsAPicture(const PicturePreview& preview)
    {
        return !preview.findChild<QLabel*>("previewPicture")->pixmap().isNull();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        special_ = std::make_unique<FileSystemNodes>(dir_.path().toStdString());
    }

    void refused_data()
    {
        QTest::addColumn<QString>("path");
        // All three nodes carry a .jpg name, so a refusal must come from the kind of node and not
        // from its extension.
        QTest::newRow("named pipe") << QString::fromStdString(special_->pipe("pipe.jpg"));
        QTest::newRow("link to a device") << QString::fromStdString(special_->deviceLink("zero.jpg", "/dev/zero"));
        QTest::newRow("UNIX socket") << QString::fromStdString(special_->socket("socket.jpg"));
    }

    void refused()
    {
        QFETCH(QString, path);
        QVERIFY(!path.isEmpty());

        // The preview shows nothing.
        PicturePreview preview;
        // showFile may return while the reading goes on, so the wait belongs inside the timed
        // action. Its limit of 10000 ms lies well above the budget: a slow read is measured as too
        // long rather than cut off early.
        auto took = timed([&] {
            preview.showFile(path);
            QTest::qWaitFor([&] { return !preview.reading(); }, 10000);
        });
        QVERIFY2(took <= kBudget, qPrintable(QString("preview: %1 ms").arg(took.count())));
        QVERIFY(!showsAPicture(preview));
        QCOMPARE(shownCaption(preview), QString());

        // The information dialog's facts fail as Ouvrir does.
        const QString expected = "Impossible d'ouvrir le fichier " + path;
        // The two functions are timed and checked separately, so each must refuse the file by
        // itself.
        for (const auto& facts : std::initializer_list<std::function<void()>>{
                 [&] { fileFactsOf(path, QSize(4, 4)); }, [&] { FileModifiedDate(path); }}) {
            // Stays as it is if the call returns normally, so a missing error fails the comparison
            // just as a wrong one does.
            QString outcome = "no error";
            took = timed([&] {
                try {
                    facts();
                } catch (const EFOpenError& e) {
                    outcome = QString::fromStdString(e.message());
                } catch (const Exception& e) {
                    outcome = "another error: " + QString::fromStdString(e.message());
                }
            });
            QVERIFY2(took <= kBudget, qPrintable(QString("facts: %1 ms").arg(took.count())));
            QCOMPARE(outcome, expected);
        }
    }

    // The counterpart to refused(): a preview that rejected every file would pass there but fail
    // here.
    void regularFileStillShows()
    {
        const QString path = dir_.filePath("photo.jpg");
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(path, "JPEG"));
        PicturePreview preview;
        preview.showFile(path);
        QTRY_VERIFY(!preview.reading());
        QVERIFY(showsAPicture(preview));
        QCOMPARE(shownCaption(preview), QString("(8 x 6)"));
        QVERIFY(fileFactsOf(path, QSize(8, 6)).modified.has_value());
    }
};

QTEST_MAIN(NonRegularFilesTest)
#include "NonRegularFilesTest.moc"
