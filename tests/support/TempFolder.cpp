/*
 * Ties temporary folders and write locks to object lifetimes. A LockedFolder inside a TempFolder
 * must go first, because entries cannot be removed from an immutable folder.
 */
#include "tests/support/TempFolder.h"

#include "tests/support/OutsideTool.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

TempFolder::TempFolder()
{
    // mkdtemp writes the chosen name over the X characters, so the pattern then holds the real
    // path.
    std::string pattern = (fs::temp_directory_path() / "corvelune-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw fs::filesystem_error("cannot make a temporary folder", std::make_error_code(std::errc(errno)));
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // Owner rights come back first, as a read-only folder would not let its entries be removed.
    fs::permissions(path_, fs::perms::owner_all, ignored);
    fs::remove_all(path_, ignored);
}

LockedFolder::LockedFolder(fs::path folder) : folder_(std::move(folder))
{
    std::error_code error;
    if (geteuid() == 0)
        runTool({"chattr", "+i", folder_.string()});
    else
        fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec, error);
    // Locking errors are not examined; trying to create a file shows whether the lock holds.
    const fs::path probe = folder_ / ".probe";
    locked_ = !std::ofstream(probe);
    if (!locked_)
        fs::remove(probe, error);
}

LockedFolder::~LockedFolder()
{
    std::error_code ignored;
    if (geteuid() == 0)
        runTool({"chattr", "-i", folder_.string()});
    fs::permissions(folder_, fs::perms::owner_all, ignored);
}
