#include "common/TemporaryFiles.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kNameMax = 255;    // bytes of one file name
constexpr std::time_t kStaleAfter = 60;  // seconds before a temporary counts as left behind
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kAlphabetSize = sizeof(kAlphabet) - 1;

std::string checkCharacters(const std::string& namePart, char first, char second)
{
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](unsigned char c) { hash = (hash ^ c) * 1099511628211ull; };
    for (char c : std::string("corvelune:"))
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

std::string temporaryName(const std::string& namePart)
{
    unsigned char random[2];
    if (::getrandom(random, sizeof random, 0) != sizeof random) {
        const auto t = static_cast<unsigned>(std::time(nullptr)) ^ static_cast<unsigned>(::getpid());
        random[0] = static_cast<unsigned char>(t);
        random[1] = static_cast<unsigned char>(t >> 8);
    }
    const char first = kAlphabet[random[0] % kAlphabetSize];
    const char second = kAlphabet[random[1] % kAlphabetSize];
    return "." + namePart + "." + first + second + checkCharacters(namePart, first, second);
}

bool isTemporaryFileName(const std::string& name)
{
    // "." + at least one byte of the name + "." + six characters
    if (name.size() < 9 || name.size() > kNameMax || name.front() != '.' || name[name.size() - 7] != '.')
        return false;
    const std::string tail = name.substr(name.size() - 6);
    for (char c : tail)
        if (std::string_view(kAlphabet).find(c) == std::string_view::npos)
            return false;
    const std::string namePart = name.substr(1, name.size() - 8);
    return tail.substr(2) == checkCharacters(namePart, tail[0], tail[1]);
}

} // namespace

int createTemporaryFile(int folder, const std::string& target, mode_t mode, std::string& name)
{
    const std::string namePart = namePartFor(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(namePart);
        const int fd = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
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
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == keep || !isTemporaryFileName(name))
            continue;
        struct stat st;
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_mtime <= now - kStaleAfter)
            ::unlinkat(folder, name.c_str(), 0);
    }
    ::closedir(dir);
}
