// corvelune-cli jpeg: the bytes Enregistrer writes (cjpeg of the opened
// pixels), the same bytes and words from the quick path of JPEG files as from
// the program of every command, the target names it proposes, existing
// targets, and a batch that goes on past its bad files.
#include "CliTestSupport.h"

#include "tests/support/JpegFileKinds.h"
#include "tests/support/JpegOracles.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Converts files in a temporary folder with the real program and compares the targets byte for
// byte with what cjpeg makes of the same pixels, or with the targets of a second run. pictureFile
// both writes a source and returns the bytes its target must hold, so most tests call it first,
// then runCli, then readFile. Exit status, messages and the folder's entries cover the cases where
// a file must be refused. init gives each test function and each data row a new folder, so no
// target is left over from an earlier one.
class JpegCommandTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void sameBytesAsCjpegOfTheOpenedPixels_data();
    void sameBytesAsCjpegOfTheOpenedPixels();
    void quickPathWritesWhatTheFullProgramWrites_data();
    void quickPathWritesWhatTheFullProgramWrites();
    void quickPathFailsAsTheFullProgramFails_data();
    void quickPathFailsAsTheFullProgramFails();
    void targetNamedAsEnregistrerProposes_data();
    void targetNamedAsEnregistrerProposes();
    void existingTargetNeedsForce_data();
    void existingTargetNeedsForce();
    void badFilesDoNotStopTheBatch();
    void oneTargetForTwoSources();
    void parallelBatchWritesWhatOneJobWrites();
    void progressOnlyOnATerminal();

private:
    QString path(const QString& name) const { return folder_->filePath(name); }
    // Writes a picture file and gives what Enregistrer must write of it.
    QByteArray pictureFile(const QString& name, const QImage& pixels, int quality = 80) const
    {
        // The expected bytes are made from the pixels writePictureFile returns, not from those
        // passed in: a JPEG or GIF source has already changed them, and the program can only see
        // what the file holds.
        return oracle::cjpeg(writePictureFile(path(name), pixels), quality);
    }

    std::unique_ptr<QTemporaryDir> folder_;
};

void JpegCommandTest::init()
{
    // Assigning the new folder destroys the former one, whose destructor deletes its files.
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    QVERIFY(QDir(folder_->path()).mkpath("out"));
}

void JpegCommandTest::sameBytesAsCjpegOfTheOpenedPixels_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("quality");
    QTest::newRow("JPEG, default quality 80") << "photo.jpg" << QStringList{} << 80;
    QTest::newRow("JPEG at 5") << "photo.jpg" << QStringList{"-q", "5"} << 5;
    // The value is joined to the option here, and the expected bytes are made at quality 1, since
    // libjpeg raises 0 to 1.
    QTest::newRow("JPEG at 0 is JPEG at 1") << "photo.jpg" << QStringList{"-q0"} << 1;
    QTest::newRow("JPEG at 100") << "photo.jpg" << QStringList{"-q", "100"} << 100;
    QTest::newRow("PNG at 95") << "photo.png" << QStringList{"-q", "95"} << 95;
    QTest::newRow("GIF") << "photo.gif" << QStringList{} << 80;
    QTest::newRow("Truevision (ImageMagick reader)") << "photo.tga" << QStringList{"-q", "60"} << 60;
    QTest::newRow("transparent PNG on white") << "holes.png" << QStringList{} << 80;
}

void JpegCommandTest::sameBytesAsCjpegOfTheOpenedPixels()
{
    QFETCH(QString, source);
    QFETCH(QStringList, options);
    QFETCH(int, quality);
    QByteArray expected;
    if (source == QLatin1String("holes.png")) {
        // Fully transparent squares, so that blending cannot round.
        QImage image = testPicture(90, 70, 3).convertToFormat(QImage::Format_ARGB32);
        QImage onWhite = image.convertToFormat(QImage::Format_RGB888);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((x / 10 + y / 10) % 2 == 0) {
                    // The holes form a chequered pattern of 10-pixel squares: at (0, 0) the sum is
                    // 0 and the pixel is cleared, at (10, 0) it is 1 and the pixel stays, at (10,
                    // 10) it is 2 and cleared again. They are transparent black, so a reader that
                    // just dropped the alpha would give black squares instead of white ones.
                    image.setPixel(x, y, qRgba(0, 0, 0, 0));
                    onWhite.setPixel(x, y, qRgb(255, 255, 255));
                }
        // Qt saves this file itself because writePictureFile goes through PPM, which has no
        // transparency.
        QVERIFY(image.save(path(source)));
        expected = oracle::cjpeg(onWhite, quality);
    } else {
        // Neither side is a multiple of 8 (321 is 40 blocks and 1 pixel, 203 is 25 blocks and 3),
        // so the filling of the edge blocks is compared too.
        expected = pictureFile(source, testPicture(321, 203, 7), quality);
    }

    const CliRun run = runCli(QStringList{"jpeg", "-o", "out"} + options + QStringList{source}, folder_->path());
    QCOMPARE(run.exitCode, 0);
    const QByteArray written = readFile(path("out/" + QFileInfo(source).completeBaseName() + ".jpg"));
    QVERIFY(!written.isEmpty());
    QVERIFY2(written == expected, "not the bytes of cjpeg -dct float -baseline");
}

// JPEG files alone are converted by corvelune-cli itself, through the worker
// for JPEG files only; corvelune-cli-full reads them through the pool of the
// windows. Both write the same bytes, and where djpeg's pixels are the
// opened ones, those of cjpeg.
void JpegCommandTest::quickPathWritesWhatTheFullProgramWrites_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("turn");
    QTest::addColumn<bool>("djpegPixels");
    QTest::addColumn<QStringList>("djpegOptions");
    // The list needs a name of its own: the reference to its first entry below would dangle if the
    // list were a temporary.
    const std::vector<JpegFileKind> kinds = jpegFileKinds();
    for (const JpegFileKind& kind : kinds)
        QTest::newRow(qPrintable(kind.name)) << QString(kind.name).replace(' ', '-') + ".jpg" << kind.bytes
                                             << kind.turn << kind.djpegPixels << kind.djpegOptions;
    const JpegFileKind& colour = kinds.front();
    QTest::newRow("upper-case .JPG") << "PHOTO.JPG" << colour.bytes << 0 << true << QStringList{};
    QTest::newRow(".jpeg") << "photo.jpeg" << colour.bytes << 0 << true << QStringList{};
}

void JpegCommandTest::quickPathWritesWhatTheFullProgramWrites()
{
    QFETCH(QString, source);
    QFETCH(QByteArray, bytes);
    QFETCH(int, turn);
    QFETCH(bool, djpegPixels);
    QFETCH(QStringList, djpegOptions);
    writeFile(path(source), bytes);
    // Each program gets its own target folder; in a common one the second run would find the first
    // one's target and refuse it.
    QVERIFY(QDir(folder_->path()).mkpath("full"));

    const CliRun quick = runCli({"jpeg", "-o", "out", source}, folder_->path());
    const CliRun full = runCli({"jpeg", "-o", "full", source}, folder_->path(), {}, CORVELUNE_CLI_FULL);
    QVERIFY2(quick.exitCode == 0, quick.err);
    QVERIFY2(full.exitCode == 0, full.err);
    const QString target = QFileInfo(source).completeBaseName() + ".jpg";
    QCOMPARE(entriesOf(path("out")), QStringList{target});
    QCOMPARE(entriesOf(path("full")), QStringList{target});
    const QByteArray written = readFile(path("out/" + target));
    const QByteArray expected = readFile(path("full/" + target));
    QVERIFY(!written.isEmpty());
    if (written != expected) {
        // Finds the first differing byte for the failure message. If one output is only the
        // beginning of the other, the loop stops at the shorter size.
        qsizetype at = 0;
        while (at < written.size() && at < expected.size() && written[at] == expected[at])
            ++at;
        QFAIL(qPrintable(QString("the quick path's %1 bytes differ from corvelune-cli-full's %2 at byte %3")
                             .arg(written.size()).arg(expected.size()).arg(at)));
    }
    // Kinds without this mark are only compared between the two programs, as djpeg's pixels are
    // not the reference for them.
    if (djpegPixels) {
        QImage pixels = oracle::djpeg(bytes, djpegOptions);
        // The turn is in degrees clockwise, as -rotate takes it, and is applied to the decoded
        // pixels before they are compressed again.
        if (turn != 0)
            pixels = oracle::fromPnm(
                oracle::run("convert", {"ppm:-", "-rotate", QString::number(turn), "ppm:-"}, oracle::toPnm(pixels)));
        QVERIFY2(written == oracle::cjpeg(pixels, 80), "not the bytes of cjpeg -dct float -baseline of djpeg's pixels");
    }
}

// A bad file fails alone, told in the words of corvelune-cli-full.
void JpegCommandTest::quickPathFailsAsTheFullProgramFails_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QByteArray>("bytes");  // null: no such file
    QTest::addColumn<QString>("message");
    const QByteArray png = oracle::run("convert", {"ppm:-", "png:-"}, oracle::toPnm(testPicture(30, 20, 4)));
    // An empty byte array is not a null one: this row writes a file of no bytes, while the missing
    // row writes no file at all.
    QTest::newRow("empty") << "empty.jpg" << QByteArray("") << "Image JPEG incorrecte.";
    // libjpeg's message codes: the input ends among the tables; no start of image.
    QTest::newRow("first 200 bytes") << "cut.jpg" << jpegFileKinds().front().bytes.left(200) << "Erreur JPEG #59.";
    QTest::newRow("PNG bytes") << "png.jpg" << png << "Erreur JPEG #53.";
    QTest::newRow("missing") << "missing.jpg" << QByteArray() << "Impossible d'ouvrir le fichier missing.jpg.";
}

void JpegCommandTest::quickPathFailsAsTheFullProgramFails()
{
    QFETCH(QString, source);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // The good file comes after the bad one on the command line, so its target shows that the
    // batch went on.
    const QByteArray good = pictureFile("good.jpg", testPicture(40, 30, 2));
    if (!bytes.isNull())
        writeFile(path(source), bytes);
    for (const QString program : {QStringLiteral(CORVELUNE_CLI), QStringLiteral(CORVELUNE_CLI_FULL)}) {
        // The target folder is named after the program, so the second program does not meet the
        // good.jpg of the first.
        const QString out = QFileInfo(program).fileName();
        QVERIFY(QDir(folder_->path()).mkpath(out));
        const CliRun run = runCli({"jpeg", "-o", out, source, "good.jpg"}, folder_->path(), {}, program);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains((source + " : " + message + "\n").toUtf8()), qPrintable(out + ": " + run.err));
        QVERIFY2(run.err.contains(" : 1 réussi, 1 en échec\n"), qPrintable(out + ": " + run.err));
        // The failed source must leave neither a target nor a partial file here.
        QCOMPARE(entriesOf(path(out)), QStringList{"good.jpg"});
        QCOMPARE(readFile(path(out + "/good.jpg")), good);
    }
}

void JpegCommandTest::targetNamedAsEnregistrerProposes_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("target");
    QTest::newRow("upper-case extension") << "photo.PNG" << QStringList{} << "photo.jpg";
    QTest::newRow("last extension only") << "b.c.png" << QStringList{} << "b.c.jpg";
    QTest::newRow("beside a source in a subfolder") << "sub/y.png" << QStringList{} << "sub/y.jpg";
    QTest::newRow("into the folder given") << "sub/z.png" << QStringList{"-o", "out"} << "out/z.jpg";
    // The @ stands for the temporary folder, put in by the test function. Qt calls this function
    // before init has made the row's folder, so the path cannot be written here.
    QTest::newRow("absolute folder") << "w.png" << QStringList{"-o", "@/out/"} << "out/w.jpg";
}

void JpegCommandTest::targetNamedAsEnregistrerProposes()
{
    QFETCH(QString, source);
    QFETCH(QStringList, options);
    QFETCH(QString, target);
    QVERIFY(QDir(folder_->path()).mkpath("sub"));
    const QByteArray expected = pictureFile(source, testPicture(20, 10));
    options.replaceInStrings("@", folder_->path());

    const CliRun run = runCli(QStringList{"jpeg"} + options + QStringList{source}, folder_->path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readFile(path(target)), expected);
}

void JpegCommandTest::existingTargetNeedsForce_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::newRow("another file") << "a.png" << "a.jpg";
    QTest::newRow("the source itself") << "a.jpg" << "a.jpg";
}

void JpegCommandTest::existingTargetNeedsForce()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    const QByteArray expected = pictureFile(source, testPicture(40, 30));
    // When source and target are the same file, writing here would destroy the picture; its own
    // bytes then serve as the old content.
    if (source != target)
        writeFile(path(target), "old");
    const QByteArray before = readFile(path(target));

    const CliRun refused = runCli({"jpeg", source}, folder_->path());
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains((source + " : Le fichier " + target + " existe déjà (--force pour le remplacer)\n").toUtf8()), refused.err);
    // A refusal must leave the old target's bytes as they were, not only report the failure.
    QCOMPARE(readFile(path(target)), before);

    const CliRun forced = runCli({"jpeg", "--force", source}, folder_->path());
    QCOMPARE(forced.exitCode, 0);
    // For a.jpg onto itself, the expected bytes come from the pixels before the run, so the source
    // has to be read in full before it is replaced.
    QCOMPARE(readFile(path(target)), expected);
    QStringList entries{source, target, "out"};
    // In the row where source and target are one name, the list would hold a.jpg twice while the
    // folder has it once.
    entries.removeDuplicates();
    entries.sort();
    QCOMPARE(entriesOf(folder_->path()), entries);
}

void JpegCommandTest::badFilesDoNotStopTheBatch()
{
    const QByteArray one = pictureFile("one.png", testPicture(30, 20, 1));
    const QByteArray two = pictureFile("two.jpeg", testPicture(25, 35, 2));
    writeFile(path("bad.png"), "not a picture");
    // Cut from a valid JPEG, so the file starts properly and ends too early.
    writeFile(path("cut.jpeg"), readFile(path("two.jpeg")).left(40));
    writeFile(path("x.foo"), "?");

    const CliRun run = runCli({"jpeg", "-j", "3", "one.png", "bad.png", "missing.gif", "cut.jpeg", "two.jpeg", "x.foo"},
                              folder_->path());
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(readFile(path("one.jpg")), one);
    QCOMPARE(readFile(path("two.jpg")), two);
    for (const char* line : {"bad.png : Image PNG incorrecte.\n", "missing.gif : Impossible d'ouvrir le fichier missing.gif.\n",
                             "cut.jpeg : Image JPEG incorrecte", "x.foo : Extension de fichier image inconnue (.foo)\n"})
        QVERIFY2(run.err.contains(line), run.err);
    // Four failures: bad.png, missing.gif, cut.jpeg and x.foo. The two good files stand first and
    // fifth, so the batch has to go on past three failures to reach the second.
    QVERIFY2(run.err.contains(" : 2 réussis, 4 en échec\n"), run.err);
    // The closing line counts the failed files too. It must begin a line, and the time after these
    // words is left out of the check because it varies.
    QVERIFY2(run.err.startsWith("6 fichiers en ") || run.err.contains("\n6 fichiers en "), run.err);
    // Nothing of the failed files, and no temporary file left behind.
    QCOMPARE(entriesOf(folder_->path()),
             (QStringList{"bad.png", "cut.jpeg", "one.jpg", "one.png", "out", "two.jpeg", "two.jpg", "x.foo"}));
}

// The first source on the command line owns the target, even with two jobs running. The later
// a.gif is refused, and so is a.png given again, which makes one success and two failures. The two
// pictures differ, so the bytes show which of them was written.
void JpegCommandTest::oneTargetForTwoSources()
{
    const QByteArray expected = pictureFile("a.png", testPicture(30, 20, 1));
    writePictureFile(path("a.gif"), testPicture(30, 20, 2));

    const CliRun run = runCli({"jpeg", "-j", "2", "a.png", "a.gif", "a.png"}, folder_->path());
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(readFile(path("a.jpg")), expected);
    QVERIFY2(run.err.contains("a.gif : Le fichier a.jpg est déjà la cible de a.png.\n"), run.err);
    QVERIFY2(run.err.contains("a.png : Le fichier a.jpg est déjà la cible de a.png.\n"), run.err);
    QVERIFY2(run.err.contains(" : 1 réussi, 2 en échec\n"), run.err);
}

void JpegCommandTest::parallelBatchWritesWhatOneJobWrites()
{
    const QStringList kinds{"jpg", "png", "gif", "bmp", "tga", "sgi", "pcx", "ppm"};
    QStringList files;
    QByteArray second;
    for (int i = 0; i < 16; ++i) {
        // Sixteen files over eight kinds give each kind twice, with the number in the name keeping
        // the targets apart: p1.png and p9.png become p1.jpg and p9.jpg.
        const QString name = QString("p%1.%2").arg(i).arg(kinds[i % kinds.size()]);
        // The sizes grow from 200 by 150 to 395 by 255, so the jobs have unequal work.
        const QByteArray expected = pictureFile(name, testPicture(200 + i * 13, 150 + i * 7, unsigned(i)));
        if (i == 1)
            second = expected;
        files << name;
    }
    QVERIFY(QDir(folder_->path()).mkpath("one"));
    QVERIFY(QDir(folder_->path()).mkpath("many"));
    QCOMPARE(runCli(QStringList{"jpeg", "-j", "1", "-o", "one"} + files, folder_->path()).exitCode, 0);
    QCOMPARE(runCli(QStringList{"jpeg", "-j", "8", "-o", "many"} + files, folder_->path()).exitCode, 0);
    QCOMPARE(entriesOf(path("many")).size(), 16);
    for (const QString& name : entriesOf(path("one")))
        QVERIFY2(readFile(path("many/" + name)) == readFile(path("one/" + name)), qPrintable(name));
    // Two runs could agree and both be wrong, so one file, p1.png, is also held against the bytes
    // of cjpeg.
    QCOMPARE(readFile(path("many/p1.jpg")), second);
}

void JpegCommandTest::progressOnlyOnATerminal()
{
    writePictureFile(path("a.png"), testPicture(30, 20, 1));
    writePictureFile(path("b.png"), testPicture(30, 20, 2));

    // runCli captures standard error, so the program sees no terminal here: the progress lines
    // must be missing and the closing line still there.
    const CliRun piped = runCli({"jpeg", "-j", "1", "a.png", "b.png"}, folder_->path());
    QCOMPARE(piped.exitCode, 0);
    QVERIFY2(!piped.err.contains("fichier 1 sur 2"), piped.err);
    QVERIFY2(piped.err.contains("2 fichiers en "), piped.err);

    // script(1) gives the program a terminal.
    const QString command = QString("'%1' jpeg --force -j 1 a.png b.png").arg(CORVELUNE_CLI);
    // The e option makes script return the program's own status, and its record goes to /dev/null.
    // A terminal joins both output streams, so the progress lines are looked for in out. The
    // command needs --force because the first run has already written a.jpg and b.jpg.
    const CliRun onTerminal = runCli({"-qec", command, "/dev/null"}, folder_->path(), {}, "script");
    QCOMPARE(onTerminal.exitCode, 0);
    for (const char* line : {"fichier 1 sur 2 : a.png, ", "fichier 2 sur 2 : b.png, ", "2 fichiers en "})
        QVERIFY2(onTerminal.out.contains(line), onTerminal.out);
}

QTEST_GUILESS_MAIN(JpegCommandTest)
#include "JpegCommandTest.moc"
