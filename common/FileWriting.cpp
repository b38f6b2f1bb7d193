#include "common/FileWriting.h"

#include "common/Errors.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The permissions a newly created file would get, or those of the file replaced.
mode_t modeFor(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

void writeFileAtomically(const std::string& path, const void* data, std::size_t size)
{
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp = folder + "." + name + ".XXXXXX";

    const mode_t mode = modeFor(path);
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        throw EFCreateError("Impossible de créer le fichier " + path);
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, static_cast<const char*>(data), size);
    ok = ::fdatasync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        throw EFCreateError("Impossible de créer le fichier " + path);
    }
}

AtomicFileWriter::AtomicFileWriter(const std::string& path) : path_(path)
{
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    temp_ = folder + "." + name + ".XXXXXX";

    const mode_t mode = modeFor(path);
    fd_ = ::mkstemp(temp_.data());
    if (fd_ < 0)
        throw EFCreateError("Impossible de créer le fichier " + path);
    if (::fchmod(fd_, mode) != 0)
        fail();
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

void AtomicFileWriter::write(const void* data, std::size_t size)
{
    if (fd_ < 0 || !writeAll(fd_, static_cast<const char*>(data), size))
        fail();
}

void AtomicFileWriter::truncate()
{
    if (fd_ < 0 || ::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0)
        fail();
}

void AtomicFileWriter::commit()
{
    if (fd_ < 0)
        fail();
    bool ok = ::fdatasync(fd_) == 0;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    if (!ok || ::rename(temp_.c_str(), path_.c_str()) != 0)
        fail();
    temp_.clear();
}

void AtomicFileWriter::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

void AtomicFileWriter::fail()
{
    discard();
    throw EFCreateError("Impossible de créer le fichier " + path_);
}
