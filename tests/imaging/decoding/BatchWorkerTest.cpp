#include "imaging/decoding/DecoderPool.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/ProcessStatus.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

std::vector<pid_t> childrenOf(pid_t pid)
{
    std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> children;
    for (pid_t child; list >> child;)
        children.push_back(child);
    return children;
}

// A 24-megapixel picture for the batch program, the worker program that must
// decode it, and the batch program that must start that worker: JPEG files
// alone are converted by corvelune-cli itself, with the worker for JPEG files
// only; any other file by corvelune-cli-full, which it becomes.
struct LargeFile {
    std::string name;
    std::string (*worker)();
    const char* batchProgram;
};

void PrintTo(const LargeFile& file, std::ostream* out)
{
    *out << file.name;
}

class BatchWorker : public testing::TestWithParam<LargeFile> {};

} // namespace

// While the batch program converts it, the worker that decodes it runs
// without new privileges under a seccomp filter, and it is the worker
// program the window's pool starts for that file.
TEST_P(BatchWorker, theBatchProgramDecodesInTheSandboxedWorker)
{
    TempFolder folder;
    const std::string source = folder.file(GetParam().name);
    const ToolRun made = runTool({"/usr/bin/convert", "-size", "6000x4000", "gradient:red-blue", source});
    ASSERT_EQ(made.exitCode, 0) << made.err;

    const std::string out = folder.file("out");
    std::filesystem::create_directory(out);
    char* const argv[] = {const_cast<char*>(CORVELUNE_CLI), const_cast<char*>("jpeg"), const_cast<char*>("-o"),
                          const_cast<char*>(out.c_str()), const_cast<char*>(source.c_str()), nullptr};
    pid_t cli = 0;
    ASSERT_EQ(::posix_spawn(&cli, CORVELUNE_CLI, nullptr, nullptr, argv, environ), 0);

    std::string program, noNewPrivs, seccomp, batchProgram;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (::waitpid(cli, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < until) {
        for (pid_t worker : childrenOf(cli)) {
            const std::string filter = statusLine(worker, "Seccomp");
            if (filter.empty() || filter == "Seccomp:\t0")
                continue;  // not yet locked down
            std::error_code error;
            const std::string exe = std::filesystem::read_symlink("/proc/" + std::to_string(worker) + "/exe", error);
            if (error)
                continue;  // ended in between
            seccomp = filter;
            noNewPrivs = statusLine(worker, "NoNewPrivs");
            program = exe;
            batchProgram = std::filesystem::read_symlink("/proc/" + std::to_string(cli) + "/exe", error);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (::waitpid(cli, &status, WNOHANG) == 0) {
        ::kill(cli, SIGKILL);
        ::waitpid(cli, &status, 0);
        FAIL() << "corvelune-cli did not end within a minute";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(std::filesystem::exists(out + "/large.jpg"));
    EXPECT_EQ(noNewPrivs, "NoNewPrivs:\t1");
    EXPECT_EQ(seccomp, "Seccomp:\t2");
    EXPECT_EQ(program, std::filesystem::canonical(GetParam().worker()).string());
    EXPECT_EQ(batchProgram, std::filesystem::canonical(GetParam().batchProgram).string());
}

INSTANTIATE_TEST_SUITE_P(LargeFiles, BatchWorker,
                         testing::Values(LargeFile{"large.pcx", decoderProgramPath, CORVELUNE_CLI_FULL},
                                         LargeFile{"large.jpg", jpegDecoderProgramPath, CORVELUNE_CLI}),
                         [](const testing::TestParamInfo<LargeFile>& info) {
                             return info.param.name.substr(info.param.name.find('.') + 1);
                         });
