#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// Entries that are not regular files, made at test time under picture names
// in a folder: a named pipe, a link to a character device, a UNIX socket.
class FileSystemNodes {
public:
    explicit FileSystemNodes(std::string folder);
    ~FileSystemNodes();
    FileSystemNodes(const FileSystemNodes&) = delete;
    FileSystemNodes& operator=(const FileSystemNodes&) = delete;

    // Each returns the full path of what it made ("" when the system refused).
    std::string pipe(const std::string& name);
    std::string deviceLink(const std::string& name, const std::string& device);
    std::string socket(const std::string& name);

    // Opens and closes the write end of every pipe made here, so that a reader
    // blocked on one of them (in open or in read) sees an end of file.
    void unblockReaders() const;

private:
    std::string folder_;
    std::vector<std::string> pipes_;
    std::vector<int> sockets_;
};

// Runs the action on this thread and gives the time it took. Past the budget
// a watchdog thread calls unblock every 100 ms, so that an action stuck on a
// pipe ends and the test can fail on its time; an action still stuck after a
// minute ends the test program.
std::chrono::milliseconds timeOf(const std::function<void()>& action, std::chrono::milliseconds budget,
                                 const std::function<void()>& unblock);
