// corvelune-cli's command line: French help, usage errors, and the exit
// status of each outcome, with no display to be had.
#include "CliTestSupport.h"

#include "tests/support/JpegOracles.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPictures.h"

#include <QTemporaryDir>
#include <QTest>

// Each test starts the real program in a temporary folder and judges it from outside, by its exit
// status, its two output streams and the folder's entries. initTestCase fills the folder once, and
// the data tables then pair arguments with the words or the status to expect. The folder is shared
// by all rows, so a target written by one row is still there for the next. The statuses expected
// are 0 for success or help, 1 when at least one file failed and 2 for a usage error.
class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void helpInFrench_data();
    void helpInFrench();
    void usageErrors_data();
    void usageErrors();
    void exitStatuses_data();
    void exitStatuses();

private:
    QTemporaryDir folder_;
};

void CommandLineTest::initTestCase()
{
    QVERIFY(folder_.isValid());
    writePictureFile(folder_.filePath("good.png"), testPicture(30, 20));
    // The name promises a PNG and the content is none, so the file exists but cannot be read. The
    // missing.png of the status table is deliberately never written.
    writeFile(folder_.filePath("bad.png"), "not a picture");
}

void CommandLineTest::helpInFrench_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--help") << QStringList{"--help"};
    // The command has an option but no file, which is a usage error without -h; help must win over
    // that check.
    QTest::newRow("-h after a command") << QStringList{"jpeg", "-q", "50", "-h"};
}

void CommandLineTest::helpInFrench()
{
    QFETCH(QStringList, arguments);
    const CliRun run = runCli(arguments, folder_.path());
    QCOMPARE(run.exitCode, 0);
    // Help that was asked for belongs on standard output, with nothing on standard error; usage
    // errors are checked the other way round.
    QCOMPARE(run.err, QByteArray());
    const QString help = QString::fromUtf8(run.out);
    QVERIFY(help.startsWith("Usage : corvelune-cli COMMANDE [OPTIONS] FICHIER...\n"));
    for (const char* line : {"  jpeg [-q QUALITÉ] [-o DOSSIER] [-j TÂCHES] [--force] FICHIER...\n",
                             "  pdf [-q QUALITÉ] [-n COPIES] FICHIER -o SORTIE.pdf\n",
                             "  print [-n COPIES | --source] FICHIER [--pdf SORTIE.pdf]\n", "  info FICHIER\n",
                             "  planche [-q QUALITÉ] [--papier PAPIER] [--grille CxL] [--titre TITRE]\n",
                             "  print --planche [--grille CxL] FICHIER... [--pdf SORTIE.pdf]\n",
                             "  --papier PAPIER\n",
                             "(80 par défaut)", "(6 par défaut)", "Code de sortie : 0"})
        QVERIFY2(help.contains(QString::fromUtf8(line)), line);
}

// The messages are fragments looked for inside standard error, so a row can stop at the part that
// matters, as the one for 13 copies stops at the option's name.
void CommandLineTest::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QStringList{} << "commande manquante";
    QTest::newRow("unknown command") << QStringList{"convert", "good.png"} << "commande inconnue : « convert »";
    QTest::newRow("no file") << QStringList{"jpeg", "-q", "50"} << "aucun fichier à traiter";
    QTest::newRow("quality over 100") << QStringList{"jpeg", "-q", "101", "good.png"}
                                      << "valeur incorrecte pour -q : « 101 » (attendu : un nombre de 0 à 100)";
    // The value is joined to its option and ends in the letter O, not a zero. Reading only the
    // leading 8 would accept it, so the whole value has to be a number.
    QTest::newRow("quality not a number") << QStringList{"pdf", "-q8O", "good.png", "-o", "x.pdf"}
                                          << "valeur incorrecte pour -q : « 8O »";
    QTest::newRow("13 copies") << QStringList{"print", "-n", "13", "good.png"} << "valeur incorrecte pour -n";
    QTest::newRow("no job") << QStringList{"jpeg", "-j", "0", "good.png"} << "valeur incorrecte pour -j";
    QTest::newRow("value missing") << QStringList{"jpeg", "good.png", "-o"} << "valeur manquante après -o";
    QTest::newRow("copies are not for jpeg") << QStringList{"jpeg", "-n", "3", "good.png"}
                                             << "option inconnue pour jpeg : « -n »";
    // The option exists, but for another command, so it is told as unknown for info rather than
    // ignored.
    QTest::newRow("--force is for jpeg") << QStringList{"info", "--force", "good.png"}
                                         << "option inconnue pour info : « --force »";
    QTest::newRow("pdf without its file") << QStringList{"pdf", "good.png"} << "(-o SORTIE.pdf)";
    // The same name given twice still counts as two files.
    QTest::newRow("two files for pdf") << QStringList{"pdf", "good.png", "good.png", "-o", "x.pdf"}
                                       << "un seul fichier pour pdf";
    QTest::newRow("copies and the source") << QStringList{"print", "-n", "3", "--source", "good.png"}
                                           << "-n et --source ne vont pas ensemble";
    QTest::newRow("unknown paper") << QStringList{"planche", "--papier", "a3", "good.png", "-o", "x.pdf"}
                                   << "valeur incorrecte pour --papier : « a3 » (attendu : a4, letter, a5 ou legal)";
    QTest::newRow("grid without rows") << QStringList{"planche", "--grille", "3x", "good.png", "-o", "x.pdf"}
                                       << "valeur incorrecte pour --grille : « 3x »";
    // This grid is well formed, unlike 3x above, so it can only be refused for its size.
    QTest::newRow("grid of 11 columns") << QStringList{"planche", "--grille", "11x2", "good.png", "-o", "x.pdf"}
                                        << "valeur incorrecte pour --grille : « 11x2 »";
    QTest::newRow("sheet without its file") << QStringList{"planche", "good.png", "good.png"} << "(-o SORTIE.pdf)";
    QTest::newRow("a title is for sheets") << QStringList{"pdf", "--titre", "T", "good.png", "-o", "x.pdf"}
                                           << "option inconnue pour pdf : « --titre »";
    QTest::newRow("printed sheets and copies") << QStringList{"print", "--planche", "-n", "2", "good.png"}
                                               << "--planche ne va ni avec -n ni avec --source";
    // print does know --grille, so the message names the option it needs instead of calling it
    // unknown.
    QTest::newRow("a grid is for printed sheets") << QStringList{"print", "--grille", "2x2", "good.png"}
                                                  << "--grille ne va qu'avec --planche";
    QTest::newRow("two files printed without --planche") << QStringList{"print", "good.png", "good.png"}
                                                         << "un seul fichier pour print";
}

void CommandLineTest::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // The listing is taken before and after the run: a refused command line must leave no x.pdf or
    // good.jpg behind, even where good.png itself could have been converted.
    const QStringList before = entriesOf(folder_.path());
    const CliRun run = runCli(arguments, folder_.path());
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    const QString said = QString::fromUtf8(run.err);
    // The output is decoded as UTF-8 before the search, because the messages hold accents and
    // French quotation marks.
    QVERIFY2(said.startsWith("corvelune-cli : ") && said.contains(message), qPrintable(said));
    QVERIFY2(said.endsWith("Essayez « corvelune-cli --help ».\n"), qPrintable(said));
    QCOMPARE(entriesOf(folder_.path()), before);
}

void CommandLineTest::exitStatuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::newRow("every file done") << QStringList{"jpeg", "--force", "good.png"} << 0;
    // good.jpg is already there from the row above. Without --force both files would fail and the
    // status would still be 1, so the row would no longer show one failure among two.
    QTest::newRow("one file of two failed") << QStringList{"jpeg", "--force", "good.png", "bad.png"} << 1;
    QTest::newRow("every file failed") << QStringList{"jpeg", "bad.png", "missing.png"} << 1;
    QTest::newRow("pdf done") << QStringList{"pdf", "good.png", "-o", "out.pdf"} << 0;
    QTest::newRow("info of a missing file") << QStringList{"info", "missing.png"} << 1;
    QTest::newRow("usage error") << QStringList{"jpeg", "--bogus", "good.png"} << 2;
    QTest::newRow("help") << QStringList{"--help"} << 0;
}

// The program is started through env, because runCli can add variables but not take any away. env
// unsets the two display variables, sets the platform and then becomes the program, so the status
// read here is the program's own.
void CommandLineTest::exitStatuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    // No display anywhere, and a platform asked for that would need one.
    const CliRun run = runCli(QStringList{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=xcb", CORVELUNE_CLI}
                                  + arguments,
                              folder_.path(), {}, "env");
    QCOMPARE(run.exitCode, status);
}

// The test itself needs no display either: this main creates a QCoreApplication, without the GUI
// part of Qt.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
