#include "imaging/plain/FileReading.h"

#include "common/Errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

[[noreturn]] void cannotOpen(const std::string& path)
{
    throw EFOpenError("Impossible d'ouvrir le fichier " + path);
}

// Reads into any byte container with resize() and data(). The size is the
// one the checked descriptor reports; a file that shrinks meanwhile fails.
template <typename Bytes>
Bytes readInto(const std::string& path)
{
    const RegularFile file = RegularFile::open(path);
    const off_t size = file.status().st_size;
    Bytes bytes;
    bytes.resize(static_cast<decltype(bytes.size())>(size));
    off_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(file.descriptor(), reinterpret_cast<char*>(bytes.data()) + done,
                                 static_cast<std::size_t>(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            cannotOpen(path);
        done += n;
    }
    return bytes;
}

} // namespace

RegularFile RegularFile::tryOpen(const std::string& path)
{
    RegularFile file;
    // A first look keeps devices from being opened at all (opening some of
    // them acts: a tape rewinds, a watchdog starts); the check that counts is
    // the one on the descriptor, which no renaming in between can fool.
    struct stat seen;
    if (::stat(path.c_str(), &seen) == 0 && !S_ISREG(seen.st_mode)) {
        file.failure_ = Failure::NotRegular;
        return file;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // A socket cannot be opened at all.
        file.failure_ = errno == ENXIO ? Failure::NotRegular : Failure::CannotOpen;
        return file;
    }
    if (::fstat(fd, &file.status_) != 0 || !S_ISREG(file.status_.st_mode)) {
        ::close(fd);
        file.failure_ = Failure::NotRegular;
        return file;
    }
    file.fd_ = fd;
    file.failure_ = Failure::None;
    return file;
}

RegularFile RegularFile::open(const std::string& path)
{
    RegularFile file = tryOpen(path);
    if (file.failure() != Failure::None)
        cannotOpen(path);
    return file;
}

RegularFile RegularFile::ofBytes(const char* data, std::size_t size)
{
    RegularFile file;
    const int fd = ::memfd_create("picture", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    bool written = fd >= 0 && ::ftruncate(fd, off_t(size)) == 0;
    for (std::size_t done = 0; written && done < size;) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        done += written ? std::size_t(n) : 0;
    }
    written = written && ::fcntl(fd, F_ADD_SEALS, F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE) == 0
              && ::fstat(fd, &file.status_) == 0;
    if (!written) {
        if (fd >= 0)
            ::close(fd);
        throw EOutOfMemory("Mémoire insuffisante");
    }
    file.fd_ = fd;
    file.failure_ = Failure::None;
    return file;
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(other.fd_), status_(other.status_), failure_(other.failure_)
{
    other.fd_ = -1;
}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        status_ = other.status_;
        failure_ = other.failure_;
        other.fd_ = -1;
    }
    return *this;
}

RegularFile::~RegularFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int RegularFile::release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

std::vector<std::uint8_t> readWholeFile(const std::string& path)
{
    return readInto<std::vector<std::uint8_t>>(path);
}
