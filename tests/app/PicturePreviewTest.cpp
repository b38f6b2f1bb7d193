// The preview beside a file dialog's list: it reads a file by the reader of
// its extension under its own limits, so that no file holds the dialog up
// past a budget that the test itself checks, and it leaves the limits of the
// program's other reads as they were.
#include "app/PicturePreview.h"
#include "fixtures/SampleMetafiles.h"
#include "imaging/RasterLimits.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/JpegOracles.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPictures.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImageReader>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr qint64 kBudgetMs = 2000;

} // namespace

class PicturePreviewTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        writeFile(path, bytes);
        return path;
    }

    // Shows the file; gives the caption, or "nothing" when no picture shows.
    static QString shown(const QString& path, QImage* picture = nullptr)
    {
        PicturePreview preview;
        QElapsedTimer timer;
        timer.start();
        preview.showFile(path);
        QTest::qWaitFor([&] { return !preview.reading(); }, 4 * kBudgetMs);
        const qint64 took = timer.elapsed();
        if (took > kBudgetMs)
            return QString("took %1 ms, over its budget").arg(took);
        const QPixmap pixmap = preview.findChild<QLabel*>("previewPicture")->pixmap();
        if (picture)
            *picture = pixmap.toImage();
        return pixmap.isNull() ? "nothing" : preview.findChild<QLabel*>("previewCaption")->text();
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void files_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("photo") << write("photo.jpg", oracle::cjpeg(testPicture(3000, 2000), 80)) << "(3000 x 2000)";
        QTest::newRow("drawing") << write("drawing.wmf", fixtures::sampleWmf()) << "(240 x 120)";
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        testPicture(40, 30).save(&buffer, "PNG");
        QTest::newRow("PNG named .jpg") << write("png.jpg", png) << "nothing";
        QTest::newRow("many-scan JPEG") << write("scans.jpg", hostile::manyScanJpeg(2000, 2000, 5000)) << "nothing";
        QTest::newRow("JPEG of 60 megapixels") << write("large.jpg", hostile::progressiveJpegBomb(10000, 6000))
                                               << "nothing";
        QTest::newRow("PNG bomb") << write("bomb.png", hostile::pngBomb(17000, 17000)) << "nothing";
        QTest::newRow("GIF bomb") << write("bomb.gif", hostile::gifBomb(100, 100, 1'000'000'000)) << "nothing";
        QTest::newRow("clip-rectangle flood") << write("clips.wmf", hostile::clipFloodMetafile(3000)) << "(100 x 100)";
        QTest::newRow("dashed ellipses") << write("ellipses.wmf", hostile::dashedEllipsesMetafile(16)) << "(100 x 100)";
        // Sparse: 5 GB that cost nothing on disk, and that the preview never reads.
        const QString huge = makeSizedFile(dir_.filePath("huge.bmp"), qint64(5) << 30);
        QTest::newRow("file of 5 GB") << huge << "nothing";
    }
    void files()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        const int qtLimit = QImageReader::allocationLimit();
        QCOMPARE(shown(path), expected);
        QCOMPARE(QImageReader::allocationLimit(), qtLimit);
        QCOMPARE(rasterByteLimit(), kMaxRasterBytes);
    }

    void largePhotoIsDecodedSmall()
    {
        // Its picture fills the square: decoded at an eighth, then fitted.
        QImage picture;
        QCOMPARE(shown(dir_.filePath("photo.jpg"), &picture), QString("(3000 x 2000)"));
        QCOMPARE(picture.size(), QSize(PicturePreview::kSide, PicturePreview::kSide * 2 / 3));
    }
};

QTEST_MAIN(PicturePreviewTest)
#include "PicturePreviewTest.moc"
