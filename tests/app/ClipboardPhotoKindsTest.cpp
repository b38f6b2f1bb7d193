// HEIF, AVIF, WebP and JPEG XL pictures go to the clipboard as rasters.
#include "tests/support/JpegOracles.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPictures.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/QtTestChecks.h"

#include "app/ClipboardExchange.h"
#include "imaging/Picture.h"
#include "imaging/readers/PictureReaders.h"

#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

// Encodes one generated picture with outside tools into four file kinds, reads each file back
// through the program's own reader and checks the clipboard data built from it. The rows supply a
// file name and a command line; the test function runs once for each of them, and every run writes
// its files into one temporary folder that lives as long as the test object.
class ClipboardPhotoKindsTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void placedAsRasters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("encode");
        QTest::newRow("heic") << "a.heic" << "heif-enc -q 90 %IN -o %OUT";
        QTest::newRow("avif") << "a.avif" << "heif-enc -A -q 90 %IN -o %OUT";
        QTest::newRow("webp") << "a.webp" << "cwebp -quiet -q 90 %IN -o %OUT";
        QTest::newRow("jxl") << "a.jxl" << "cjxl %IN %OUT -d 1 2>/dev/null";
    }
    void placedAsRasters()
    {
        QFETCH(QString, name);
        QFETCH(QString, encode);
        const QString png = dir_.filePath("source.png"), file = dir_.filePath(name);
        QVERIFY(testPicture(24, 16, 9).save(png));
        QVERIFY_CHECK(converted(encode, png, file));
        Picture picture;
        picture.setGraphic(readPictureFile(file.toStdString()));
        const std::unique_ptr<QMimeData> data = clipboardDataFor(picture);
        QVERIFY(data && data->hasImage());
        // The reference is the picture as decoded, not the source PNG, because the encoders are
        // run with lossy settings.
        QCOMPARE(qvariant_cast<QImage>(data->imageData()), picture.graphic()->toImage());
        // The whole list is compared, so offering the encoded file's bytes as a further format
        // would fail here.
        QCOMPARE(data->formats(), QStringList{"application/x-qt-image"});
    }
};

QTEST_MAIN(ClipboardPhotoKindsTest)
#include "ClipboardPhotoKindsTest.moc"
