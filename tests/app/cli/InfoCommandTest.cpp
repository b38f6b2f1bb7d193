// corvelune-cli info: the information dialog's seven facts, one
// "caption: value" line each, for the file as Ouvrir reads it.
#include "CliTestSupport.h"

#include "tests/support/JpegOracles.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPictures.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

// Writes a picture of known size and name, runs the info command on it and compares the whole
// output with lines built here from the file's own properties. The folder is made once and shared,
// and each row uses a different file name in it. A file that cannot be read must give status 1, a
// message on standard error and nothing on standard output.
class InfoCommandTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void linesOfTheInformationDialog_data();
    void linesOfTheInformationDialog();
    void unreadableFileFails();

private:
    QTemporaryDir folder_;
};

void InfoCommandTest::initTestCase()
{
    QVERIFY(folder_.isValid());
    QVERIFY(QDir(folder_.path()).mkpath("photos"));
}

void InfoCommandTest::linesOfTheInformationDialog_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("format");
    QTest::newRow("PNG") << "photo.png" << QSize(40, 30) << "Portable Network Graphics";
    QTest::newRow("upper-case JPG") << "scan.JPG" << QSize(33, 17) << "File Interchange Format";
    QTest::newRow("Truevision") << "icon.tga" << QSize(16, 24) << "Truevision Targa";
    // The file is read as a JPEG all the same; only the format's name stays empty, and its line is
    // still printed with the caption.
    QTest::newRow(".jpeg is in no row") << "photo.jpeg" << QSize(8, 8) << "";
    QTest::newRow("ZSoft") << "paint.PCX" << QSize(5, 3) << "Paintbrush";
}

void InfoCommandTest::linesOfTheInformationDialog()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QString, format);
    const QString path = folder_.filePath("photos/" + name);
    writePictureFile(path, testPicture(size.width(), size.height()));

    // Relative to the folder it runs in, as a shell user gives it.
    const CliRun run = runCli({"info", "photos/" + name}, folder_.path());
    QCOMPARE(run.exitCode, 0);
    const QFileInfo file(path);
    // The date is written in the system locale's short form, so the test and the program it starts
    // must run under the same locale settings.
    const QString date = QLocale::system().toString(file.lastModified().date(), QLocale::ShortFormat);
    const QStringList expected{
        "Nom: " + name,
        "Répertoire: " + QDir(folder_.filePath("photos")).absolutePath(),
        "Format: " + format,
        "Date de modification: " + date,
        QString("Largeur: %1 pixels").arg(size.width()),
        QString("Hauteur: %1 pixels").arg(size.height()),
        QString("Taille: %1 octets").arg(file.size()),
    };
    // Skipping empty parts drops the one after the last line break. Comparing whole lists also
    // catches a line too many or a changed order.
    QCOMPARE(QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts), expected);
}

void InfoCommandTest::unreadableFileFails()
{
    // Two bytes are the signature of a bitmap file and no more, so reading fails in the header.
    writeFile(folder_.filePath("bad.bmp"), "BM");
    const CliRun run = runCli({"info", "bad.bmp"}, folder_.path());
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.contains("bad.bmp : Image bitmap incorrecte.\n"), run.err);
}

QTEST_GUILESS_MAIN(InfoCommandTest)
#include "InfoCommandTest.moc"
