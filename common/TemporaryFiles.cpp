#include "common/TemporaryFiles.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kNameMax = 255;    // bytes of one file name
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kAlphabetSize = sizeof(kAlphabet) - 1;

enum class Role { Temporary, OldContent };

std::string checkCharacters(const std::string& namePart, char first, char second, Role role)
{
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](unsigned char c) { hash = (hash ^ c) * 1099511628211ull; };
    for (char c : std::string(role == Role::Temporary ? "corvelune:" : "corvelune-old:"))
        mix(static_cast<unsigned char>(c));
    for (char c : namePart)
        mix(static_cast<unsigned char>(c));
    mix(static_cast<unsigned char>(first));
    mix(static_cast<unsigned char>(second));
    std::string check(4, ' ');
    for (char& c : check) {
        c = kAlphabet[hash % kAlphabetSize];
        hash /= kAlphabetSize;
    }
    return check;
}

// The target's name, shortened when needed (not inside a UTF-8 character).
std::string namePartFor(const std::string& name)
{
    const std::size_t room = kNameMax - 1 - 7;
    if (name.size() <= room)
        return name;
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.substr(0, cut);
}

std::string temporaryName(const std::string& namePart, Role role)
{
    unsigned char random[2];
    if (::getrandom(random, sizeof random, 0) != sizeof random) {
        const auto t = static_cast<unsigned>(std::time(nullptr)) ^ static_cast<unsigned>(::getpid());
        random[0] = static_cast<unsigned char>(t);
        random[1] = static_cast<unsigned char>(t >> 8);
    }
    const char first = kAlphabet[random[0] % kAlphabetSize];
    const char second = kAlphabet[random[1] % kAlphabetSize];
    return "." + namePart + "." + first + second + checkCharacters(namePart, first, second, role);
}

// The role of a name of our pattern, and the name part it was made from;
// nothing for any other name.
std::optional<Role> roleOf(const std::string& name, std::string& namePart)
{
    // "." + at least one byte of the name + "." + six characters
    if (name.size() < 9 || name.size() > kNameMax || name.front() != '.' || name[name.size() - 7] != '.')
        return std::nullopt;
    const std::string tail = name.substr(name.size() - 6);
    for (char c : tail)
        if (std::string_view(kAlphabet).find(c) == std::string_view::npos)
            return std::nullopt;
    namePart = name.substr(1, name.size() - 8);
    for (Role role : {Role::Temporary, Role::OldContent})
        if (tail.substr(2) == checkCharacters(namePart, tail[0], tail[1], role))
            return role;
    return std::nullopt;
}

// Creates a file of our pattern, locked (flock) for as long as its
// descriptor stays open: the lock is what tells a live save's file from one
// that a killed save left, whatever their age.
int createLockedFile(int folder, const std::string& target, Role role, mode_t mode, std::string& name)
{
    const std::string namePart = namePartFor(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(namePart, role);
        const int fd = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return fd;
        // A clean-up that took the lock first has removed the file: make another.
        struct stat st;
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0)
            return fd;
        ::close(fd);
    }
    return -1;
}

bool copyContent(int from, int to)
{
    struct stat st;
    if (::fstat(from, &st) != 0)
        return false;
    off_t in = 0;
    off_t out = 0;
    while (in < st.st_size) {
        const ssize_t n = ::copy_file_range(from, &in, to, &out, std::size_t(st.st_size - in), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
    }
    return ::ftruncate(to, st.st_size) == 0 && ::fsync(to) == 0;
}

// A killed save's copy of a file's old content: written back over the file
// (its every name then holds the old content whole again), or given the
// file's name when the file is gone. Removed once that is on disk.
void restoreOldContent(int folder, int copy, const std::string& copyName, const std::string& target)
{
    struct stat st;
    const int file = ::openat(folder, target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
    if (file < 0) {
        if (errno == ENOENT && ::renameat(folder, copyName.c_str(), folder, target.c_str()) == 0)
            (void)::fsync(folder);
        return;
    }
    const bool restored = ::fstat(file, &st) == 0 && S_ISREG(st.st_mode) && copyContent(copy, file);
    ::close(file);
    if (restored && ::unlinkat(folder, copyName.c_str(), 0) == 0)
        (void)::fsync(folder);
}

} // namespace

int createTemporaryFile(int folder, const std::string& target, mode_t mode, std::string& name)
{
    return createLockedFile(folder, target, Role::Temporary, mode, name);
}

int createOldContentFile(int folder, const std::string& target, std::string& name)
{
    return createLockedFile(folder, target, Role::OldContent, 0600, name);
}

void removeStaleTemporaryFiles(int folder, const std::string& keep)
{
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        names.emplace_back(entry->d_name);
    ::closedir(dir);
    for (const std::string& name : names) {
        std::string namePart;
        const std::optional<Role> role = roleOf(name, namePart);
        if (name == keep || !role)
            continue;
        const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st;
        struct stat named;
        // A file a save still holds is locked; ours only, and still under that name.
        const bool left = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
                          && ::flock(fd, LOCK_EX | LOCK_NB) == 0
                          && ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0
                          && named.st_ino == st.st_ino && named.st_dev == st.st_dev;
        if (left && (*role == Role::Temporary || (st.st_mode & 07777) != kWholeCopyMode))
            ::unlinkat(folder, name.c_str(), 0);
        else if (left && namePart.size() < kNameMax - 8)
            restoreOldContent(folder, fd, name, namePart);
        ::close(fd);
    }
}
