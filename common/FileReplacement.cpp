/*
 * Gives new content a temporary file in the target's own folder, so that commit() can rename it
 * over the target within one file system. Until that rename the old file stays as it was, and
 * destruction without commit() removes just the temporary.
 */
#include "common/FileReplacement.h"

#include "common/Errors.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The permissions a newly created file would get, or those of the file replaced.
mode_t modeFor(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    // umask() tells the mask only by setting it, so it is put back at once; 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

FileReplacement::FileReplacement(std::string path) : path_(std::move(path))
{
    const auto slash = path_.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path_.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    temporary_ = folder + "." + name + ".XXXXXX";
    fd_ = ::mkstemp(temporary_.data());
    if (fd_ < 0)
        throw EFCreateError("Impossible de créer le fichier " + path_);
    if (::fchmod(fd_, modeFor(path_)) != 0)
        fail();
}

FileReplacement::~FileReplacement()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_)
        ::unlink(temporary_.c_str());
}

void FileReplacement::commit()
{
    // Our descriptor syncs the file whoever wrote it through its name.
    bool ok = ::fdatasync(fd_) == 0;
    // close() stands first so that it runs even after a failed sync.
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    if (!ok || ::rename(temporary_.c_str(), path_.c_str()) != 0)
        fail();
    committed_ = true;
}

// The constructor calls this too, and a throw there skips the destructor, so the cleanup is done
// here.
void FileReplacement::fail()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
    committed_ = true;  // nothing left to remove
    throw EFCreateError("Impossible de créer le fichier " + path_);
}
