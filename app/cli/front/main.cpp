// corvelune-cli: the pictures, exports, prints and facts of the windows, from
// a shell and without a display. This front reads the command line; the jpeg
// command of JPEG files runs here, without Qt, which takes longer to load
// than such a file takes to convert; every other command runs in the program
// of every command (corvelune-cli-full), which it becomes.
#include "app/cli/BatchRun.h"
#include "app/cli/CommandLine.h"
#include "app/cli/front/QuickJpeg.h"

#include "imaging/plain/ModuleFolder.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

constexpr int kUsageStatus = 2;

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
    if (request.command == CliCommand::Help) {
        std::fputs(helpText(availableCores()).c_str(), stdout);
        return 0;
    }
    if (quickJpegServes(request))
        return runQuickJpeg(request) == 0 ? 0 : 1;
    const std::string full = moduleFolderFile("corvelune-cli-full");
    if (!full.empty())
        ::execv(full.c_str(), argv);
    std::fprintf(stderr, "corvelune-cli : programme introuvable : corvelune-cli-full (%s)\n", std::strerror(errno));
    return 1;
}
