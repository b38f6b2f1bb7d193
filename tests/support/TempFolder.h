#pragma once

#include <filesystem>
#include <string>

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(TempFolder&&) = delete;  // one folder, one owner

    const std::filesystem::path& path() const { return path_; }
    // The path of an entry of the folder, as a string.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A folder nobody may write into while the object lives, root included:
// root writes into read-only folders, not into immutable ones (chattr +i).
class LockedFolder {
public:
    explicit LockedFolder(std::filesystem::path folder);
    ~LockedFolder();
    LockedFolder(LockedFolder&&) = delete;

    // Whether creating a file in it really fails here (some file systems
    // take no immutable flag).
    bool locked() const { return locked_; }

private:
    std::filesystem::path folder_;
    bool locked_ = false;
};
