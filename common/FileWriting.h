#pragma once

#include <cstddef>
#include <string>

// Writes a file whole or not at all: the bytes go to a temporary file in the
// target's folder, which is then renamed over the target. On failure the old
// file is left as it was, no partial file stays behind, and EFCreateError
// ("Impossible de créer le fichier <path>") is raised.
void writeFileAtomically(const std::string& path, const void* data, std::size_t size);

// The same whole-or-nothing writing for a file made piece by piece: the
// constructor creates the temporary file in the target's folder, write()
// appends to it, commit() syncs it and renames it over the target. Until
// commit() succeeds the target is left as it was; a writer destroyed without
// committing, or whose commit fails, removes its temporary. Every failure
// raises EFCreateError ("Impossible de créer le fichier <path>").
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

    std::string path_;
    std::string temp_;
    int fd_ = -1;
};
