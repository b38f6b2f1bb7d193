/*
 * Implements the two file sinks behind PdfOutput, one writing directly to its target and one
 * writing through an AtomicFileWriter that must be committed. Both count the bytes they accept, so
 * position() includes data still waiting in a buffer. The atomic sink has to flush its buffer
 * before a long direct write and before commit, or bytes would be misplaced or lost.
 */
#include "pdf/PdfOutput.h"

#include "common/Errors.h"

#include <unistd.h>

namespace {

const char* const kWriteError = "Erreur d'écriture du flux";

constexpr std::size_t kBufferSize = 1 << 16;

}

PdfFileStream::PdfFileStream(const std::string& path) : path_(path)
{
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_)
        throw EFCreateError("Impossible de créer le fichier " + path);
    // Large runs (image data) go straight to the file; the buffer only
    // gathers the small pieces of the object syntax.
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
}

PdfFileStream::~PdfFileStream()
{
    if (file_)
        std::fclose(file_);
}

void PdfFileStream::write(const char* data, std::size_t size)
{
    if (!file_ || std::fwrite(data, 1, size, file_) != size)
        throw EWriteError(kWriteError);
    position_ += static_cast<std::int64_t>(size);
}

void PdfFileStream::rewind()
{
    // The order matters: buffered bytes are flushed first so they cannot land after the cut, and
    // the seek is needed because ftruncate leaves the file offset alone.
    if (!file_ || std::fflush(file_) != 0 || ftruncate(fileno(file_), 0) != 0 || std::fseek(file_, 0, SEEK_SET) != 0)
        throw EWriteError(kWriteError);
    position_ = 0;
}

void PdfFileStream::close()
{
    if (!file_)
        return;
    const bool ok = std::fclose(file_) == 0;
    // Cleared before the throw, since fclose releases the stream even on failure and the
    // destructor must not close it again.
    file_ = nullptr;
    if (!ok)
        throw EWriteError(kWriteError);
}

PdfAtomicFileStream::PdfAtomicFileStream(const std::string& path) : file_(path)
{
    buffer_.reserve(kBufferSize);
}

void PdfAtomicFileStream::write(const char* data, std::size_t size)
{
    // With 65,000 bytes held, 1,000 more would pass 65,536, so the buffer is flushed and then
    // takes the new piece.
    if (buffer_.size() + size > kBufferSize) {
        flush();
        if (size >= kBufferSize) {
            file_.write(data, size);
            position_ += static_cast<std::int64_t>(size);
            return;
        }
    }
    buffer_.append(data, size);
    position_ += static_cast<std::int64_t>(size);
}

void PdfAtomicFileStream::rewind()
{
    buffer_.clear();
    file_.truncate();
    position_ = 0;
}

void PdfAtomicFileStream::commit()
{
    flush();
    file_.commit();
}

void PdfAtomicFileStream::flush()
{
    if (!buffer_.empty()) {
        file_.write(buffer_.data(), buffer_.size());
        buffer_.clear();
    }
}
