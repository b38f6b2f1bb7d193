#include "CliTestSupport.h"

#include "tests/imaging/JpegOracles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

CliRun runCli(const QStringList& arguments, const QString& folder, const QProcessEnvironment& environment,
              const QString& program)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    CliRun run;
    if (!process.waitForStarted() || !process.waitForFinished(600000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QImage writePictureFile(const QString& path, const QImage& pixels)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
        const QByteArray jpeg = oracle::run("cjpeg", {"-quality", "92"}, oracle::toPnm(pixels));
        oracle::writeFile(path, jpeg);
        return oracle::djpeg(jpeg);
    }
    const QString ppm = path + QStringLiteral(".source.ppm");
    oracle::writeFile(ppm, oracle::toPnm(pixels));
    if (suffix == QLatin1String("tga"))
        oracle::run("gm", {"convert", ppm, path});
    else
        oracle::run("convert", {ppm, path});
    QFile::remove(ppm);
    if (suffix == QLatin1String("gif"))
        return oracle::fromPnm(oracle::run("convert", {path, "-depth", "8", "ppm:-"}));
    return oracle::asRgb888(pixels);
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
