/*
 * Runs programs through the shell for the command-line tests, makes their picture files with
 * outside tools and lists folders. Expected pixels thus come from those tools and not from the
 * program under test.
 */
#include "CliTestSupport.h"

#include "tests/support/JpegOracles.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileInfo>

CliRun runCli(const QStringList& arguments, const QString& folder, const std::vector<std::string>& environment,
              const QString& program)
{
    // The && keeps the program from running in the wrong folder when cd fails.
    std::string line = folder.isEmpty() ? std::string() : "cd " + shellQuoted(folder.toStdString()) + " && ";
    line += "exec " + shellQuoted(program.toStdString());
    for (const QString& argument : arguments)
        line += " " + shellQuoted(argument.toStdString());
    ToolOptions options;
    options.environment = environment;
    options.timeoutMs = 600000;
    const ToolRun run = runShell(line, options);
    return {run.exitCode, QByteArray::fromStdString(run.out), QByteArray::fromStdString(run.err)};
}

QImage writePictureFile(const QString& path, const QImage& pixels)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
        const QByteArray jpeg = oracle::run("cjpeg", {"-quality", "92"}, oracle::toPnm(pixels));
        writeFile(path, jpeg);
        return oracle::djpeg(jpeg);
    }
    // The tools read the pixels from a PPM beside the target; it is removed below so that later
    // folder listings do not show it.
    const QString ppm = path + QStringLiteral(".source.ppm");
    writeFile(ppm, oracle::toPnm(pixels));
    if (suffix == QLatin1String("tga"))
        oracle::run("gm", {"convert", ppm, path});
    else
        oracle::run("convert", {ppm, path});
    QFile::remove(ppm);
    // A GIF holds at most 256 colours, so its pixels may differ from those given and are read back
    // from the file.
    if (suffix == QLatin1String("gif"))
        return oracle::fromPnm(oracle::run("convert", {path, "-depth", "8", "ppm:-"}));
    return pixels.convertToFormat(QImage::Format_RGB888);
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
