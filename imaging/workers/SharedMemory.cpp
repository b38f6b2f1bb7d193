/*
 * Passes picture bytes between processes in a memfd whose seals keep it from changing under its
 * reader. The sending side creates and maps it, fills it, may seal its size early, then seals it
 * whole and gives up the descriptor; the receiving side checks seals and size before mapping it
 * read-only.
 */
#include "imaging/workers/SharedMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kAllSeals = F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;
constexpr int kSizeSeals = F_SEAL_SHRINK | F_SEAL_GROW;


} // namespace

std::unique_ptr<SealedMemory> SealedMemory::create(std::int64_t bytes)
{
    const int fd = ::memfd_create("corvelune-picture", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return nullptr;
    void* address = nullptr;
    // mmap refuses a length of zero, so an empty memory keeps a null address.
    if (bytes > 0) {
        address = ::ftruncate(fd, off_t(bytes)) == 0
                      ? ::mmap(nullptr, std::size_t(bytes), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                      : MAP_FAILED;
        if (address == MAP_FAILED) {
            ::close(fd);
            return nullptr;
        }
    }
    return std::unique_ptr<SealedMemory>(new SealedMemory(fd, address, std::size_t(bytes > 0 ? bytes : 0)));
}

SealedMemory::~SealedMemory()
{
    if (address_)
        ::munmap(address_, length_);
    if (fd_ >= 0)
        ::close(fd_);
}

bool SealedMemory::sealSize()
{
    // F_SEAL_SEAL is left out so that seal() can still add the others, and F_SEAL_WRITE because
    // the rows are still to be written.
    return ::fcntl(fd_, F_ADD_SEALS, kSizeSeals) == 0;
}

int SealedMemory::seal()
{
    // The kernel refuses F_SEAL_WRITE while a writable shared mapping exists, so this comes first;
    // pointers from data() are dead afterwards.
    if (address_)
        ::munmap(address_, length_);
    address_ = nullptr;
    const int fd = fd_;
    // The descriptor passes to the caller, so the destructor must not close it.
    fd_ = -1;
    if (fd >= 0 && ::fcntl(fd, F_ADD_SEALS, kAllSeals) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

SharedBytes::~SharedBytes()
{
    ::munmap(address_, length_);
}

std::optional<std::shared_ptr<const SharedBytes>> mapSharedBytes(int memfd, const DecodedPicture& picture, bool whole)
{
    struct stat status;
    const int seals = ::fcntl(memfd, F_GET_SEALS);
    const bool sealed = whole ? seals == kAllSeals : seals >= 0 && (seals & kSizeSeals) == kSizeSeals;
    if (!sealed || ::fstat(memfd, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    const std::int64_t needed = sharedBytesNeeded(picture);
    // For 1000 bytes needed, sizes from 1000 to 5096 are accepted.
    if (status.st_size < needed || status.st_size > needed + 4096)
        return std::nullopt;
    // A null pointer inside the optional means success with no bytes; nullopt means refusal.
    if (needed == 0)
        return std::shared_ptr<const SharedBytes>();
    // A shared mapping, even a read-only one, would keep the worker from
    // sealing against writes the memfd it still writes: rows still being
    // written are mapped privately (their pages are the memfd's until
    // written to, which a read-only mapping never is).
    void* address = ::mmap(nullptr, std::size_t(needed), PROT_READ, whole ? MAP_SHARED : MAP_PRIVATE, memfd, 0);
    if (address == MAP_FAILED)
        return std::nullopt;
    return std::shared_ptr<const SharedBytes>(new SharedBytes(address, std::size_t(needed)));
}
