#pragma once

#include "common/FileWriting.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Where a PDF file is written: a sink that takes runs of bytes and knows its
// position. rewind() goes back to the start and drops what was written, so a
// document saved twice into one sink holds only the second file.
class PdfOutput {
public:
    virtual ~PdfOutput() = default;

    virtual void write(const char* data, std::size_t size) = 0;
    virtual std::int64_t position() const = 0;
    virtual void rewind() = 0;

    void write(std::string_view bytes) { write(bytes.data(), bytes.size()); }

protected:
    PdfOutput() = default;
    PdfOutput(const PdfOutput&) = delete;
    PdfOutput& operator=(const PdfOutput&) = delete;
};

// Keeps the bytes in memory.
class PdfMemoryStream : public PdfOutput {
public:
    PdfMemoryStream() = default;

    void write(const char* data, std::size_t size) override { bytes_.append(data, size); }
    std::int64_t position() const override { return static_cast<std::int64_t>(bytes_.size()); }
    void rewind() override { bytes_.clear(); }

    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// Writes into a file that it creates, or empties when it exists. Fails with
// EFCreateError when the file cannot be created and with EWriteError when a
// write fails; a partly written file stays on disk.
class PdfFileStream : public PdfOutput {
public:
    explicit PdfFileStream(const std::string& path);
    ~PdfFileStream() override;

    void write(const char* data, std::size_t size) override;
    std::int64_t position() const override { return position_; }
    void rewind() override;

    // Flushes and closes the file; later writes fail.
    void close();

private:
    std::string path_;
    std::FILE* file_ = nullptr;
    std::int64_t position_ = 0;
};

// Writes a file whole or not at all, as the export does: the bytes go to a
// temporary file beside it, which commit() syncs and renames over the file.
// Small pieces (the object syntax) are gathered in a buffer, long runs (image
// data) go straight to the file. Destroyed without commit(), or on any
// failure, it removes the temporary and leaves the old file as it was; every
// failure raises EFCreateError ("Impossible de créer le fichier <path>").
class PdfAtomicFileStream : public PdfOutput {
public:
    explicit PdfAtomicFileStream(const std::string& path);

    void write(const char* data, std::size_t size) override;
    std::int64_t position() const override { return position_; }
    void rewind() override;

    void commit();

private:
    void flush();

    AtomicFileWriter file_;
    std::string buffer_;
    std::int64_t position_ = 0;
};
