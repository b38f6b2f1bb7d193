/*
 * Runs outside programs with posix_spawnp, feeding their input and collecting both outputs through
 * three pipes in a single poll loop. runTool does the work: it opens the pipes, spawns the child,
 * moves data until waitpid reports the exit or the deadline passes, then drains what is left.
 * runShell hands it a line through sh -c, and converted fills quoted paths into such a line and
 * turns the exit code into a Check. During the loop SIGPIPE is ignored for the whole process; the
 * former handling is put back before runTool returns.
 */
#include "tests/support/OutsideTool.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The two ends of a pipe; the child gets its end through dup2, so that
// neither end leaks into other programs.
struct Pipe {
    // -1 marks an end that is not open; the loop in runTool goes by this to decide which ends to
    // watch.
    int read = -1;
    int write = -1;

    bool open()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return false;
        read = ends[0];
        write = ends[1];
        return true;
    }
    void closeRead() { closeEnd(read); }
    void closeWrite() { closeEnd(write); }

private:
    // Resetting the descriptor to -1 makes a second close do nothing, so runTool can close its
    // ends at the finish without knowing which went earlier.
    static void closeEnd(int& fd)
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

// drain relies on this: on a blocking descriptor its last read would wait for more output. The
// flags already set are kept.
void setNonBlocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Reads what is there without waiting; false once the other end is closed.
bool drain(int fd, std::string& into)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, std::size_t(n));
            continue;
        }
        // A read of 0 is end of file and gives false, as do real errors. EAGAIN only means that
        // the pipe is empty for now.
        return n < 0 && (errno == EAGAIN || errno == EINTR);
    }
}

std::vector<std::string> environmentWith(const std::vector<std::string>& overrides)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        // An inherited entry is dropped when an override has its name, so the child never sees
        // both: HOME=/a inherited and HOME=/b given leaves HOME=/b.
        for (const std::string& o : overrides)
            replaced = replaced || o.substr(0, o.find('=')) == name;
        if (!replaced)
            entries.push_back(text);
    }
    entries.insert(entries.end(), overrides.begin(), overrides.end());
    return entries;
}

// The pointers borrow the strings' own buffers, so the strings must outlive them unchanged. The
// null at the end is how the spawn call finds the end of the array.
std::vector<char*> pointersTo(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ToolRun runTool(const std::vector<std::string>& command, const ToolOptions& options)
{
    ToolRun run;
    Pipe in, out, err;
    if (command.empty() || !in.open() || !out.open() || !err.open()) {
        run.err = "cannot start: no command or no pipe";
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write, 1);
    posix_spawn_file_actions_adddup2(&actions, err.write, 2);
    std::vector<std::string> arguments = command;
    std::vector<std::string> environment = environmentWith(options.environment);
    std::vector<char*> argv = pointersTo(arguments), envp = pointersTo(environment);
    pid_t pid = -1;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The child holds its own copies now. If ours stayed open, drain would never see end of file
    // on the outputs.
    in.closeRead();
    out.closeWrite();
    err.closeWrite();
    if (started != 0) {
        run.err = "cannot start " + command[0] + ": " + std::strerror(started);
        in.closeWrite();
        out.closeRead();
        err.closeRead();
        return run;
    }

    // Our end of a pipe must not kill us when the program stops reading.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    setNonBlocking(in.write);
    setNonBlocking(out.read);
    setNonBlocking(err.read);
    std::size_t written = 0;
    // Closing at once gives a program that reads its input an immediate end of file instead of a
    // wait.
    if (options.input.empty())
        in.closeWrite();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeoutMs);
    int status = 0;
    bool ended = false, killed = false;
    while (!ended) {
        // Just the open ends are listed, and the results in revents are not read: poll only sleeps
        // until something may be ready, then each open end is tried.
        pollfd fds[3];
        int count = 0;
        if (out.read >= 0)
            fds[count++] = {out.read, POLLIN, 0};
        if (err.read >= 0)
            fds[count++] = {err.read, POLLIN, 0};
        if (in.write >= 0)
            fds[count++] = {in.write, POLLOUT, 0};
        // With both outputs closed only the exit is left to wait for.
        ::poll(fds, nfds_t(count), count == 0 ? 2 : options.whileWaiting ? 10 : 50);

        if (out.read >= 0 && !drain(out.read, run.out))
            out.closeRead();
        if (err.read >= 0 && !drain(err.read, run.err))
            err.closeRead();
        if (in.write >= 0) {
            // A write may take only part of the input, so `written` remembers where the next turn
            // goes on. A program that no longer reads gives EPIPE, which closes the pipe without
            // failing the run.
            const ssize_t n = ::write(in.write, options.input.data() + written, options.input.size() - written);
            if (n > 0)
                written += std::size_t(n);
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == options.input.size())
                in.closeWrite();
        }
        if (options.whileWaiting)
            options.whileWaiting();

        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (!ended && std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // SIGKILL cannot be caught, so this blocking wait is for collecting the child, which
            // would otherwise stay as a zombie.
            waitpid(pid, &status, 0);
            run.err += "\n(killed after " + std::to_string(options.timeoutMs) + " ms)";
            killed = ended = true;
        }
    }
    // What it wrote before it ended is still in the pipes.
    if (out.read >= 0)
        drain(out.read, run.out);
    if (err.read >= 0)
        drain(err.read, run.err);
    in.closeWrite();
    out.closeRead();
    err.closeRead();
    std::signal(SIGPIPE, previous);
    // A program ended by a signal has no exit code, so it gives -1 like one killed at the
    // deadline.
    run.exitCode = !killed && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

ToolRun runShell(const std::string& commandLine, const ToolOptions& options)
{
    return runTool({"sh", "-c", commandLine}, options);
}

// Nothing is special to the shell inside single quotes except the quote itself, which is written
// by closing, escaping and reopening: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The command is a copy because the paths are written into it: with /tmp/a b as input, cat %IN
// becomes cat '/tmp/a b'. A failure therefore shows the line as it was run.
Check converted(std::string command, const std::string& in, const std::string& out)
{
    for (const auto& [mark, path] : {std::pair<std::string, std::string>{"%IN", in}, {"%OUT", out}})
        for (std::size_t at = command.find(mark); at != std::string::npos; at = command.find(mark, at))
            command.replace(at, mark.size(), shellQuoted(path));
    const ToolRun run = runShell(command);
    return run.exitCode == 0 ? Check::pass() : Check::fail(command + ": " + run.err);
}

Check converted(const QString& command, const QString& in, const QString& out)
{
    return converted(command.toStdString(), in.toStdString(), out.toStdString());
}
