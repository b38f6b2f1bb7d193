#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

// Writes a file whole or not at all, keeping what the file it replaces was:
// - a symbolic link is followed: the file it names is written and the link
//   stays (a dangling link gets the file it names created, as open() would);
// - a file or folder the user may not write to is left alone, and a file
//   without any write permission is not replaced even by root;
// - the bytes go to a temporary file `.NAME.XXXXXX` in the target's folder
//   (opened close-on-exec, NAME shortened so that a 255-byte name still
//   fits), which takes over the replaced file's owner and group where the
//   system allows, its mode and its extended attributes, is synced, renamed
//   over the target, and the folder is synced;
// - a file with other hard links, or whose owner could not be kept, is
//   rewritten in place (room for the new size is taken first), so that every
//   name sees the new content;
// - a whole copy of the old content stays beside a file rewritten in place
//   until the new content is on disk, so that a kill at any moment leaves
//   every name the old content or the new one (the next save into the folder
//   writes a copy left by a killed save back);
// - what killed saves left in the folder is cleaned first (TemporaryFiles.h).
// On failure the old file is left as it was, no temporary stays behind, and
// EFCreateError ("Impossible de créer le fichier <path>") is raised.
void writeFileAtomically(const std::string& path, const void* data, std::size_t size);

// The same writing for a file made piece by piece: the constructor checks the
// target and creates the temporary file in its folder, write() appends to it,
// commit() syncs it and renames it over the target. Where the file is to be
// rewritten in place (other hard links, an owner that cannot be kept) the
// pieces are held in memory until commit(). Until commit() succeeds the
// target is left as it was; a writer destroyed without committing, or whose
// commit fails, removes its temporary. Every failure raises EFCreateError
// ("Impossible de créer le fichier <path>").
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::string& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void write(const void* data, std::size_t size);
    // Empties the temporary file, to write it again from the start.
    void truncate();
    void commit();
    // Removes the temporary file; the target stays as it was.
    void discard();

    const std::string& path() const { return path_; }

private:
    [[noreturn]] void fail();
    void removeTemporary();

    std::string path_;   // as given
    std::string file_;   // the file it names, links followed
    std::string name_;   // file_'s last component
    std::string temp_;   // the temporary's name in the folder
    int folderFd_ = -1;
    int fd_ = -1;
    off_t written_ = 0;
    struct stat old_ {};
    bool replacing_ = false;
    bool inPlace_ = false;
    std::vector<char> held_;
};
