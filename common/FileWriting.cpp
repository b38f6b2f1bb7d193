#include "common/FileWriting.h"

#include "common/Errors.h"
#include "common/TemporaryFiles.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kMaxLinks = 40;  // as the kernel follows them

[[noreturn]] void cannotCreate(const std::string& path)
{
    throw EFCreateError("Impossible de créer le fichier " + path);
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { close(); }
    int get() const { return fd_; }
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The kernel's rule for links in sticky, world-writable folders such as /tmp:
// such a link is followed only when it is ours or the folder owner's, so that
// nobody can plant one that makes us write a file of their choosing.
bool mayFollow(const std::string& link, const struct stat& linkStatus)
{
    struct stat folder;
    if (::stat(folderOf(link).c_str(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || linkStatus.st_uid == ::geteuid() || linkStatus.st_uid == folder.st_uid;
}

// The file that writing to path writes: links followed. A name that does not
// exist (the end of a dangling link included) is the file to create. None
// for a loop of links or a link that may not be followed.
std::optional<std::string> followLinks(std::string path)
{
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        if (!mayFollow(path, st))
            return std::nullopt;
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || std::size_t(length) >= target.size())
            return std::nullopt;
        std::string next(target.data(), std::size_t(length));
        path = next.front() == '/' ? next : folderOf(path) + "/" + next;
    }
    return std::nullopt;
}

// Write permission as the user has it. Root passes every permission check, so
// a file or folder that grants nobody write permission counts as read-only
// for everyone.
bool userMayWrite(const std::string& path, const struct stat& st, int access)
{
    return (st.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, path.c_str(), access, AT_EACCESS) == 0;
}

bool writeAll(int fd, const char* data, std::size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        offset += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// ---- What the replaced file had ----------------------------------------------

std::vector<char> listAttributes(const std::string& path)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::llistxattr(path.c_str(), nullptr, 0);
        if (size <= 0)
            return {};
        std::vector<char> names(static_cast<std::size_t>(size));
        const ssize_t got = ::llistxattr(path.c_str(), names.data(), names.size());
        if (got >= 0) {
            names.resize(std::size_t(got));
            return names;
        }
        if (errno != ERANGE)
            return {};
    }
    return {};
}

// Copies the extended attributes. Those of the user's own namespace must
// come along; the others (security, trusted, system) where we may set them.
bool copyAttributes(const std::string& from, int to)
{
    const std::vector<char> names = listAttributes(from);
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.data() + at);
        at += name.size() + 1;
        const bool ownNamespace = name.rfind("user.", 0) == 0;
        const ssize_t size = ::lgetxattr(from.c_str(), name.c_str(), nullptr, 0);
        std::vector<char> value(size > 0 ? std::size_t(size) : 0);
        const ssize_t got = size < 0 ? -1 : ::lgetxattr(from.c_str(), name.c_str(), value.data(), value.size());
        if (got < 0 || ::fsetxattr(to, name.c_str(), value.data(), std::size_t(got), 0) != 0) {
            if (ownNamespace)
                return false;
        }
    }
    return true;
}

// Gives the temporary the replaced file's owner, group, mode and attributes.
// False when an attribute could not be carried; owned tells whether the owner was.
bool carryOver(int fd, const std::string& from, const struct stat& old, bool& owned)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    struct stat now;
    owned = ::fstat(fd, &now) == 0 && now.st_uid == old.st_uid;
    return ::fchmod(fd, old.st_mode & 07777) == 0 && copyAttributes(from, fd);
}

// Writes over the file itself: every hard link sees the new content, and the
// owner, mode and attributes stay those of the file. Room for the new size is
// taken first, so that a full disk stops the write before any byte changes.
bool rewriteInPlace(const std::string& file, const struct stat& old, const char* data, std::size_t size)
{
    Descriptor fd(::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK));
    struct stat st;
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || st.st_dev != old.st_dev || st.st_ino != old.st_ino)
        return false;
    if (size > 0 && ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, off_t(size)) != 0 && errno != EOPNOTSUPP
        && errno != ENOSYS)
        return false;
    const bool ok = writeAll(fd.get(), data, size, 0) && ::ftruncate(fd.get(), off_t(size)) == 0
                    && ::fsync(fd.get()) == 0;
    return fd.close() && ok;
}

} // namespace

void writeFileAtomically(const std::string& path, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    const std::optional<std::string> file = followLinks(path);
    if (!file)
        cannotCreate(path);
    const std::string folder = folderOf(*file);
    const std::string name = nameOf(*file);
    if (name.empty() || name == "." || name == "..")
        cannotCreate(path);

    // Only what the user may write: the folder, and the file when there is one.
    struct stat folderStatus;
    if (::stat(folder.c_str(), &folderStatus) != 0 || !S_ISDIR(folderStatus.st_mode)
        || !userMayWrite(folder, folderStatus, W_OK | X_OK))
        cannotCreate(path);
    struct stat old;
    const bool replacing = ::lstat(file->c_str(), &old) == 0;
    if (!replacing && errno != ENOENT)
        cannotCreate(path);
    if (replacing && (!S_ISREG(old.st_mode) || !userMayWrite(*file, old, W_OK)))
        cannotCreate(path);

    Descriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() < 0)
        cannotCreate(path);
    removeStaleTemporaryFiles(folderFd.get(), name);

    if (replacing && old.st_nlink > 1) {
        if (!rewriteInPlace(*file, old, bytes, size))
            cannotCreate(path);
        return;
    }

    // A new file gets the mode and default ACL the folder gives; a replacement
    // starts private and takes over what the old file had before any byte.
    std::string tempName;
    Descriptor temp(createTemporaryFile(folderFd.get(), name, replacing ? 0600 : 0666, tempName));
    if (temp.get() < 0)
        cannotCreate(path);
    auto discard = [&] {
        temp.close();
        ::unlinkat(folderFd.get(), tempName.c_str(), 0);
    };
    bool owned = true;
    if (replacing && !carryOver(temp.get(), *file, old, owned)) {
        discard();
        cannotCreate(path);
    }
    if (!owned) {
        discard();
        if (!rewriteInPlace(*file, old, bytes, size))
            cannotCreate(path);
        return;
    }

    bool ok = writeAll(temp.get(), bytes, size, 0);
    ok = ok && ::fsync(temp.get()) == 0;
    ok = temp.close() && ok;
    ok = ok && ::renameat(folderFd.get(), tempName.c_str(), folderFd.get(), name.c_str()) == 0;
    if (!ok) {
        discard();
        cannotCreate(path);
    }
    // The rename itself lasts only once the folder is on disk.
    (void)::fsync(folderFd.get());
}
