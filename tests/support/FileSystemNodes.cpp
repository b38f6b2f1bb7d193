/*
 * Creates pipes, device links and listening sockets in a folder, returning an empty path on
 * failure, and times actions that may block on them. timeOf() runs the action on the calling
 * thread while a second thread waits out the budget and then calls unblock, for which
 * unblockReaders() is suited.
 */
#include "tests/support/FileSystemNodes.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

FileSystemNodes::FileSystemNodes(std::string folder) : folder_(std::move(folder)) {}

FileSystemNodes::~FileSystemNodes()
{
    // Closes the descriptors but leaves the nodes in the folder.
    for (int fd : sockets_)
        ::close(fd);
}

std::string FileSystemNodes::pipe(const std::string& name)
{
    const std::string path = folder_ + "/" + name;
    if (::mkfifo(path.c_str(), 0644) != 0)
        return {};
    pipes_.push_back(path);
    return path;
}

std::string FileSystemNodes::deviceLink(const std::string& name, const std::string& device)
{
    const std::string path = folder_ + "/" + name;
    return ::symlink(device.c_str(), path.c_str()) == 0 ? path : std::string();
}

std::string FileSystemNodes::socket(const std::string& name)
{
    const std::string path = folder_ + "/" + name;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equal length is refused too, as the terminating zero needs a place.
    if (path.size() >= sizeof address.sun_path)
        return {};
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {};
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 1) != 0) {
        ::close(fd);
        return {};
    }
    sockets_.push_back(fd);
    return path;
}

void FileSystemNodes::unblockReaders() const
{
    for (const std::string& path : pipes_) {
        // Opening the write end wakes a reader blocked in open, and closing it gives that reader
        // end of file. Without a reader, O_NONBLOCK makes the open fail instead of hanging here.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }
}

std::chrono::milliseconds timeOf(const std::function<void()>& action, std::chrono::milliseconds budget,
                                 const std::function<void()>& unblock)
{
    using Clock = std::chrono::steady_clock;
    struct Watchdog {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        std::thread thread;
        // Also runs when the action throws; destroying a thread that is still joinable would
        // terminate the process.
        ~Watchdog()
        {
            {
                std::lock_guard lock(mutex);
                done = true;
            }
            finished.notify_all();
            if (thread.joinable())
                thread.join();
        }
    } watchdog;
    watchdog.thread = std::thread([&] {
        std::unique_lock lock(watchdog.mutex);
        auto isDone = [&] { return watchdog.done; };
        if (watchdog.finished.wait_for(lock, budget, isDone))
            return;
        const auto giveUp = Clock::now() + std::chrono::minutes(1);
        // Unblocks again every 100 ms, since the action may reach another blocking open later.
        while (!watchdog.finished.wait_for(lock, std::chrono::milliseconds(100), isDone)) {
            if (Clock::now() > giveUp) {
                std::fprintf(stderr, "FAIL: still running a minute past its budget of %lld ms\n",
                             static_cast<long long>(budget.count()));
                std::_Exit(EXIT_FAILURE);
            }
            // Released so that the destructor can set done while unblock runs.
            lock.unlock();
            unblock();
            lock.lock();
        }
    });
    const auto start = Clock::now();
    action();
    // Computed before the watchdog is joined, so the join is not measured.
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}
