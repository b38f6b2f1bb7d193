#pragma once

#include <string>

// A file made whole or not at all: its contents go to a temporary file in the
// target's folder, which commit() syncs and renames over the target. Until
// then the old file stays as it was; a replacement dropped without a commit
// removes its temporary file. Failures raise EFCreateError
// ("Impossible de créer le fichier <path>").
class FileReplacement {
public:
    // Creates the temporary file, with the permissions of the file it will
    // replace, or those a new file gets.
    explicit FileReplacement(std::string path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    const std::string& path() const { return path_; }
    // Where the contents go, for writers that take a file name.
    const std::string& temporaryPath() const { return temporary_; }
    // The temporary file open for writing, or -1 once closed.
    int descriptor() const { return fd_; }

    // Syncs the temporary file and renames it over the target.
    void commit();

private:
    [[noreturn]] void fail();

    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    bool committed_ = false;
};
