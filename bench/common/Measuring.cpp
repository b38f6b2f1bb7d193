/*
 * Runs commands as child processes to time them, weigh their memory or capture their output, and
 * offers the clocks, statistics and file access that measurements need. The ways of running a
 * command follow one course: file actions redirect the child's output, posix_spawnp finds the
 * program through PATH and starts it, and the parent waits for its end. A result counts only when
 * the child exits by itself with status 0. Elapsed times come from nowSeconds and so include
 * starting the process.
 */
#include "bench/common/Measuring.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

// The pointers reach into the strings of command, which must stay alive and unchanged while the
// vector is used. The closing null is what tells posix_spawnp where the arguments end.
std::vector<char*> argumentVector(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    return argv;
}

} // namespace

double nowSeconds()
{
    // The monotonic clock does not jump when the system time is set, so differences are true
    // durations; its value alone is no date.
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

long long realTimeNanoseconds()
{
    // Wall-clock time since 1970, which can be compared with stamps taken by other processes but
    // may jump when the clock is set.
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

// Returns the seconds taken, or -1 when the command cannot be started, is killed by a signal or
// exits with another status than 0. An empty output discards what the command prints.
double runTimed(const std::vector<std::string>& command, const std::string& output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.empty() ? "/dev/null" : output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = argumentVector(command);
    const double start = nowSeconds();
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so any value but 0 means there is no child to
    // wait for.
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return -1;
    int status = 0;
    // A signal can interrupt the wait; without another try the child would stay unreaped and its
    // status unread.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const double elapsed = nowSeconds() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed : -1;
}

ChildMeasure runMeasured(const std::vector<std::string>& command)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = argumentVector(command);
    const double start = nowSeconds();
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return {};
    int status = 0;
    rusage usage{};
    // wait4 is used for the resource usage of this one child; ru_maxrss, its peak resident memory,
    // is in kilobytes on Linux.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const double elapsed = nowSeconds() - start;
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed : -1, usage.ru_maxrss};
}

std::string runCaptured(const std::vector<std::string>& command)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    // The child has no use for the reading end.
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = argumentVector(command);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's writing end must be closed before reading, or read would never see the end of
    // the output.
    close(pipeEnds[1]);
    std::string out;
    if (!failed) {
        char buffer[4096];
        ssize_t n;
        // Read to the end before waiting for the child: one that fills the pipe would block, and
        // the two would wait for each other.
        while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0)
                out.append(buffer, std::size_t(n));
    }
    close(pipeEnds[0]);
    if (failed)
        return {};
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : std::string();
}

double runShellTimed(const std::string& line)
{
    return runTimed({"/bin/sh", "-c", line});
}

// Takes its own copy, so sorting leaves the caller's order alone. An even count averages the
// middle two: 1, 2, 3, 10 gives 2.5.
double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The shortest run is the one least disturbed by other work on the machine. With no runs the
// result is the starting value, 1e9.
double bestSeconds(int runs, const std::function<void()>& action)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const double start = nowSeconds();
        action();
        best = std::min(best, nowSeconds() - start);
    }
    return best;
}

long statusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon makes the match cover the whole key, not just the beginning of a longer one.
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

void resetPeakMemory()
{
    // Writing 5 makes Linux reset the process's peak resident size to its present one, so a later
    // VmHWM covers only what follows.
    std::ofstream("/proc/self/clear_refs") << "5";
}

void writeAndSync(const std::string& path, const std::string& bytes)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0 && errno != EINTR)
            break;
        if (n > 0)
            done += std::size_t(n);
    }
    // fdatasync comes before close, so the data has reached the device when this returns; any
    // failure ends the program instead of yielding a false measure.
    if (fd < 0 || done < bytes.size() || fdatasync(fd) != 0 || close(fd) != 0) {
        std::fprintf(stderr, "the plain write of %s failed\n", path.c_str());
        std::exit(1);
    }
}

std::string readFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
