#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/stat.h>

// Every file the program reads for a picture goes through here, so that only
// regular files are read: a named pipe, a device or a socket would block the
// window, never end, or act on the device. The file is opened without
// blocking and without becoming a controlling terminal, then the descriptor
// itself is checked; the checked descriptor is the one that is read.
class RegularFile {
public:
    enum class Failure { None, CannotOpen, NotRegular };

    // Opens the file; failure() tells why it could not.
    static RegularFile tryOpen(const std::string& path);
    // Opens the file or fails with EFOpenError ("Impossible d'ouvrir le fichier <path>").
    static RegularFile open(const std::string& path);
    // A file in memory holding those bytes, sealed against any change, for a
    // picture that comes from elsewhere than a file (the clipboard); fails
    // with EOutOfMemory when no such memory can be had.
    static RegularFile ofBytes(const char* data, std::size_t size);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    Failure failure() const { return failure_; }
    int descriptor() const { return fd_; }
    const struct stat& status() const { return status_; }
    // Hands the descriptor over to a new owner (a QFile, for one).
    int release();

private:
    RegularFile() = default;

    int fd_ = -1;
    struct stat status_ {};
    Failure failure_ = Failure::CannotOpen;
};

// Reads a whole regular file; fails with EFOpenError ("Impossible d'ouvrir le
// fichier <path>") when it cannot be opened, is not a regular file, or cannot
// be read.
std::vector<std::uint8_t> readWholeFile(const std::string& path);
