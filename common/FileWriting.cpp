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

bool copyWhole(int from, int to, off_t size)
{
    off_t in = 0;
    off_t out = 0;
    while (in < size) {
        const ssize_t n = ::copy_file_range(from, &in, to, &out, std::size_t(size - in), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
    }
    return ::fsync(to) == 0;
}

// Writes over the file itself: every hard link sees the new content, and the
// owner, mode and attributes stay those of the file. Room for the new size is
// taken first, so that a full disk stops the write before any byte changes.
// A whole copy of the old content lies beside it, on disk, until the new one
// is: a save killed meanwhile leaves it, and the next save into the folder
// writes it back (TemporaryFiles.h).
bool rewriteInPlace(int folder, const std::string& file, const struct stat& old, const char* data, std::size_t size)
{
    Descriptor fd(::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK));
    struct stat st;
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || st.st_dev != old.st_dev || st.st_ino != old.st_ino)
        return false;
    std::string copyName;
    Descriptor copy(createOldContentFile(folder, nameOf(file), copyName));
    if (copy.get() < 0)
        return false;
    const auto dropCopy = [&]() { return ::unlinkat(folder, copyName.c_str(), 0) == 0; };
    // Marked whole (read-only) only once every byte of it is on disk.
    if (!copyWhole(fd.get(), copy.get(), st.st_size) || ::fchmod(copy.get(), kWholeCopyMode) != 0
        || ::fsync(copy.get()) != 0 || ::fsync(folder) != 0) {
        dropCopy();
        return false;
    }
    if (size > 0 && ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, off_t(size)) != 0 && errno != EOPNOTSUPP
        && errno != ENOSYS)
        return false;
    const bool ok = writeAll(fd.get(), data, size, 0) && ::ftruncate(fd.get(), off_t(size)) == 0
                    && ::fsync(fd.get()) == 0 && fd.close();
    if (!ok) {
        // The old content goes back: the file is left as it was.
        Descriptor again(::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK));
        if (again.get() < 0 || !copyWhole(copy.get(), again.get(), st.st_size) || ::ftruncate(again.get(), st.st_size) != 0)
            return false;  // the copy stays for the next save to write back
        dropCopy();
        return false;
    }
    dropCopy();
    (void)::fsync(folder);
    return true;
}

} // namespace

void writeFileAtomically(const std::string& path, const void* data, std::size_t size)
{
    AtomicFileWriter writer(path);
    writer.write(data, size);
    writer.commit();
}

AtomicFileWriter::AtomicFileWriter(const std::string& path) : path_(path)
{
    const std::optional<std::string> file = followLinks(path);
    if (!file)
        cannotCreate(path);
    file_ = *file;
    const std::string folder = folderOf(file_);
    name_ = nameOf(file_);
    if (name_.empty() || name_ == "." || name_ == "..")
        cannotCreate(path);

    // Only what the user may write: the folder, and the file when there is one.
    struct stat folderStatus;
    if (::stat(folder.c_str(), &folderStatus) != 0 || !S_ISDIR(folderStatus.st_mode)
        || !userMayWrite(folder, folderStatus, W_OK | X_OK))
        cannotCreate(path);
    replacing_ = ::lstat(file_.c_str(), &old_) == 0;
    if (!replacing_ && errno != ENOENT)
        cannotCreate(path);
    if (replacing_ && (!S_ISREG(old_.st_mode) || !userMayWrite(file_, old_, W_OK)))
        cannotCreate(path);

    folderFd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0)
        cannotCreate(path);
    removeStaleTemporaryFiles(folderFd_, name_);

    // A file with other names is rewritten in place once its content is whole.
    if (replacing_ && old_.st_nlink > 1) {
        inPlace_ = true;
        return;
    }
    // A new file gets the mode and default ACL the folder gives; a replacement
    // starts private and takes over what the old file had before any byte.
    fd_ = createTemporaryFile(folderFd_, name_, replacing_ ? 0600 : 0666, temp_);
    if (fd_ < 0)
        fail();
    bool owned = true;
    if (replacing_ && !carryOver(fd_, file_, old_, owned))
        fail();
    if (!owned) {
        // The new file could not keep the owner: write over the old one instead.
        removeTemporary();
        inPlace_ = true;
    }
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

void AtomicFileWriter::write(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    if (inPlace_) {
        held_.insert(held_.end(), bytes, bytes + size);
        return;
    }
    if (fd_ < 0 || !writeAll(fd_, bytes, size, written_))
        fail();
    written_ += off_t(size);
}

void AtomicFileWriter::truncate()
{
    held_.clear();
    if (!inPlace_ && (fd_ < 0 || ::ftruncate(fd_, 0) != 0))
        fail();
    written_ = 0;
}

void AtomicFileWriter::commit()
{
    if (folderFd_ < 0)
        fail();
    if (inPlace_) {
        if (!rewriteInPlace(folderFd_, file_, old_, held_.data(), held_.size()))
            fail();
        discard();
        return;
    }
    // Renamed while its descriptor, and so its lock, is still held: a save
    // of another thread or program into this folder takes an unlocked
    // temporary for one a killed save left, and removes it.
    bool ok = fd_ >= 0 && ::fsync(fd_) == 0;
    ok = ok && ::renameat(folderFd_, temp_.c_str(), folderFd_, name_.c_str()) == 0;
    if (!ok)
        fail();
    temp_.clear();
    ok = ::close(fd_) == 0;
    fd_ = -1;
    if (!ok)
        fail();
    // The rename itself lasts only once the folder is on disk.
    (void)::fsync(folderFd_);
    discard();
}

void AtomicFileWriter::removeTemporary()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty() && folderFd_ >= 0)
        ::unlinkat(folderFd_, temp_.c_str(), 0);
    temp_.clear();
}

void AtomicFileWriter::discard()
{
    removeTemporary();
    held_.clear();
    if (folderFd_ >= 0) {
        ::close(folderFd_);
        folderFd_ = -1;
    }
}

void AtomicFileWriter::fail()
{
    discard();
    cannotCreate(path_);
}
