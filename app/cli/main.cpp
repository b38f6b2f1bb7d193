// corvelune-cli: the pictures, exports, prints and facts of the windows, from
// a shell and without a display.
#include "app/cli/BatchRun.h"
#include "app/cli/Commands.h"
#include "app/cli/CommandLine.h"
#include "app/cli/OpenedSource.h"

#include "imaging/FontSubstitutes.h"
#include "imaging/decoding/PictureDecoding.h"
#include "imaging/readers/PictureReaders.h"

#include <QGuiApplication>

#include <algorithm>
#include <memory>
#include <cstdio>

namespace {

constexpr int kUsageStatus = 2;

// Each failure is told once, in the program's words: Qt's warnings about the
// same file would repeat it.
void keepSeriousMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

int run(const CliRequest& request)
{
    switch (request.command) {
    case CliCommand::Jpeg: return runJpegCommand(request) == 0 ? 0 : 1;
    case CliCommand::Pdf: return runPdfCommand(request) == 0 ? 0 : 1;
    case CliCommand::Sheet: return runSheetCommand(request) == 0 ? 0 : 1;
    case CliCommand::Print: return runPrintCommand(request) == 0 ? 0 : 1;
    case CliCommand::Info: return runInfoCommand(request) == 0 ? 0 : 1;
    case CliCommand::Help: break;
    }
    std::fputs(helpText(availableCores()).c_str(), stdout);
    return 0;
}

bool needsFonts(const CliRequest& request)
{
    if (request.command == CliCommand::Print)
        return true;
    return std::any_of(request.files.begin(), request.files.end(),
                       [](const std::string& file) { return readInProcess(pictureExtensionOf(file)); });
}

bool onlyJpegFiles(const CliRequest& request)
{
    return std::all_of(request.files.begin(), request.files.end(),
                       [](const std::string& file) { return isJpegExtension(pictureExtensionOf(file)); });
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    CliRequest request;
    try {
        request = parseCommandLine(arguments);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "corvelune-cli : %s\nEssayez « corvelune-cli --help ».\n", error.what());
        return kUsageStatus;
    }
    if (request.command == CliCommand::Help)
        return run(request);

    // The workers start while the rest of the program does: one for each job
    // that will run at once, for JPEG files only when there are no others.
    const int jobs = request.jobs > 0 ? request.jobs : availableCores();
    prestartDecoding(std::max(1, std::min<int>(jobs, int(request.files.size()))), onlyJpegFiles(request));
    // Text (a print, a metafile) needs a GUI application, never a display,
    // and the font configuration; the rest draws into plain rasters, and
    // starts quicker without a platform plug-in.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(keepSeriousMessages);
    std::unique_ptr<QCoreApplication> application;
    if (needsFonts(request)) {
        application = std::make_unique<QGuiApplication>(argc, argv);
        substituteFonts();
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    try {
        return run(request);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "corvelune-cli : %s\nEssayez « corvelune-cli --help ».\n", error.what());
        return kUsageStatus;
    }
}
