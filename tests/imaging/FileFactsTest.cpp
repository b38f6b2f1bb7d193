/*
 * Checks what is reported about a picture file: the parts of its name and its format name, then
 * its size and modification date. Each _data method fills rows that the test of the same name
 * fetches by column, one row per run. The name tests work from the path text and need no such
 * file, while the size and date tests create real files in one temporary directory that the class
 * owns. A missing file has size zero and no date, and the error comes only when the date is asked
 * for.
 */
#include "imaging/FileFacts.h"
#include "common/Errors.h"
#include "tests/support/ExpectError.h"
#include "tests/support/QtTestChecks.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

// The facts of the information dialog, computed from a file name and a
// picture size.
class FileFactsTest : public QObject {
    Q_OBJECT
private slots:
    void namesAndFormats_data();
    void namesAndFormats();
    void sizes_data();
    void sizes();
    void pictureSizeIsTakenAsGiven();
    void modificationDates_data();
    void modificationDates();
    void missingFile();

private:
    // Builds a path without creating anything, which is how missingFile gets a name with no file
    // behind it. What the tests leave there goes away with dir_.
    QString tempPath(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

void FileFactsTest::namesAndFormats_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("format");  // null: no row matches

    // A null string, not merely an empty one: namesAndFormats tells the two apart with isNull() to
    // decide whether a format name is expected at all.
    const QString none;
    QTest::newRow("upper-case jpg") << "/home/anne/Photos/photo.JPG" << "photo.JPG" << "/home/anne/Photos" << ".JPG"
                                    << "File Interchange Format";
    QTest::newRow("lower-case jpg") << "/home/anne/photo.jpg" << "photo.jpg" << "/home/anne" << ".jpg"
                                    << "File Interchange Format";
    QTest::newRow("mixed case matches nothing") << "/p/photo.Jpg" << "photo.Jpg" << "/p" << ".Jpg" << none;
    QTest::newRow("jpeg is not in the table") << "/p/photo.jpeg" << "photo.jpeg" << "/p" << ".jpeg" << none;
    QTest::newRow("photo cd") << "/scans/scan.PCD" << "scan.PCD" << "/scans" << ".PCD" << "Kodak Photo CD";
    QTest::newRow("root folder keeps its separator") << "/photo.png" << "photo.png" << "/" << ".png"
                                                     << "Portable Network Graphics";
    // The extension starts at the last dot after the last separator: archive.tar.tga gives .tga,
    // and the dot in the folder a.b never counts, as the next row shows.
    QTest::newRow("last dot of the name part") << "/a.b/archive.tar.tga" << "archive.tar.tga" << "/a.b" << ".tga"
                                               << "Truevision Targa";
    QTest::newRow("dot in the folder only") << "/a.b/LISEZMOI" << "LISEZMOI" << "/a.b" << "" << none;
    QTest::newRow("metafile") << "/d/x.WMF" << "x.WMF" << "/d" << ".WMF" << "Windows Metafiles";
    QTest::newRow("enhanced metafile") << "/d/x.emf" << "x.emf" << "/d" << ".emf" << "Enhanced Metafiles";
    QTest::newRow("tif but not tiff") << "/d/x.tiff" << "x.tiff" << "/d" << ".tiff" << none;
    QTest::newRow("bitmap") << "/d/x.BMP" << "x.BMP" << "/d" << ".BMP" << "Bitmaps";
    QTest::newRow("heic") << "/d/x.HEIC" << "x.HEIC" << "/d" << ".HEIC" << "High Efficiency Image File Format";
    QTest::newRow("heif") << "/d/x.heif" << "x.heif" << "/d" << ".heif" << "High Efficiency Image File Format";
    QTest::newRow("avif") << "/d/x.avif" << "x.avif" << "/d" << ".avif" << "AV1 Image File Format";
    QTest::newRow("webp") << "/d/x.WEBP" << "x.WEBP" << "/d" << ".WEBP" << "WebP";
    QTest::newRow("jxl") << "/d/x.jxl" << "x.jxl" << "/d" << ".jxl" << "JPEG XL";
    QTest::newRow("mixed-case webp matches nothing") << "/d/x.WebP" << "x.WebP" << "/d" << ".WebP" << none;
}

void FileFactsTest::namesAndFormats()
{
    QFETCH(QString, fileName);
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QFETCH(QString, extension);
    QFETCH(QString, format);

    const FileFacts facts = fileFactsOf(fileName, QSize(10, 20));
    QCOMPARE(facts.name, name);
    QCOMPARE(facts.folder, folder);
    QCOMPARE(facts.extension, extension);
    // Must come before the value is read: a failed QCOMPARE returns from the test, so an empty
    // optional is not dereferenced below.
    QCOMPARE(facts.formatName.has_value(), !format.isNull());
    if (!format.isNull())
        QCOMPARE(*facts.formatName, format);
}

void FileFactsTest::sizes_data()
{
    QTest::addColumn<qint64>("size");
    QTest::newRow("empty file") << qint64(0);
    QTest::newRow("1234567 bytes") << qint64(1234567);
    // A sparse file past 2 GiB and past 4 GiB: the real size, not its low 32 bits.
    QTest::newRow("3 GiB") << (qint64(3) << 30);
    // The cast comes before the shift because 5 << 30 overflows an int. The size is 5368709120,
    // whose low 32 bits alone would read as 1073741824.
    QTest::newRow("5 GiB") << (qint64(5) << 30);
}

void FileFactsTest::sizes()
{
    QFETCH(qint64, size);
    // The size is part of the file name, so no row can meet a file left by another one.
    const QString path = makeSizedFile(tempPath(QStringLiteral("size-%1.jpg").arg(size)), size);
    QCOMPARE(FileSizeOf(path), size);
    QCOMPARE(fileFactsOf(path, QSize(1, 1)).size, size);
    // Removes the file before the next row. A failed comparison above returns early and skips
    // this, and the temporary directory then clears it.
    QFile::remove(path);
}

void FileFactsTest::pictureSizeIsTakenAsGiven()
{
    // No file is needed at this path: the width and height come from the argument, and a zero
    // width is kept, neither rejected nor replaced.
    const FileFacts facts = fileFactsOf(QStringLiteral("/nowhere/x.jpg"), QSize(0, 768));
    QCOMPARE(facts.width, 0);
    QCOMPARE(facts.height, 768);
}

void FileFactsTest::modificationDates_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::newRow("1970, before the packed form's first year") << QDateTime(QDate(1970, 1, 1), QTime(12, 0));
    QTest::newRow("1979-12-31") << QDateTime(QDate(1979, 12, 31), QTime(18, 30, 1));
    QTest::newRow("an ordinary day") << QDateTime(QDate(2024, 2, 29), QTime(9, 15, 33));
    QTest::newRow("2200, after the packed form's last year") << QDateTime(QDate(2200, 6, 15), QTime(12, 0));
}

void FileFactsTest::modificationDates()
{
    QFETCH(QDateTime, moment);
    const QString path = makeSizedFile(tempPath(QStringLiteral("dated.jpg")), 10);
    {
        // setFileTime needs an open file, and the block closes it again before the date is read
        // back by path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(moment, QFileDevice::FileModificationTime));
    }
    // Odd seconds survive too: no two-second rounding.
    QCOMPARE(FileModifiedDate(path), moment);
    const FileFacts facts = fileFactsOf(path, QSize(1, 1));
    QVERIFY(facts.modified.has_value());
    QCOMPARE(facts.modified->date(), moment.date());
    // The expected text is built with the system locale, so the test follows the date format of
    // the machine and holds no fixed string.
    QCOMPARE(dateLabelText(facts), QLocale::system().toString(moment.date(), QLocale::ShortFormat));
}

void FileFactsTest::missingFile()
{
    const QString path = tempPath(QStringLiteral("gone.jpg"));
    QCOMPARE(FileSizeOf(path), qint64(0));
    const FileFacts facts = fileFactsOf(path, QSize(5, 5));
    QCOMPARE(facts.size, qint64(0));
    QVERIFY(!facts.modified.has_value());
    // fileFactsOf itself accepts the missing file; the label raises the error, since there is no
    // date to format. FileModifiedDate, called directly, throws the same type.
    QVERIFY_CHECK(expectError<EConvertError>([&] { dateLabelText(facts); },
                                             "Argument incorrect pour l'encodage de date"));
    QVERIFY_THROWS_EXCEPTION(EConvertError, FileModifiedDate(path));
}

QTEST_GUILESS_MAIN(FileFactsTest)
#include "FileFactsTest.moc"
