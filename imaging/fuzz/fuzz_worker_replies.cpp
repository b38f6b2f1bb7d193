// What the program accepts from a decoding worker taken over by a hostile
// file: any messages, in any order, with memfds of any size, sealed or not.
#include "common/Errors.h"
#include "imaging/workers/DecodeProtocol.h"
#include "imaging/decoding/DecoderPool.h"

#include <QImage>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A memfd holding bytes, sealed whole, against a change of size only, or not at all.
int memoryOf(const std::uint8_t* data, std::size_t size, std::size_t length, int seals)
{
    const int fd = ::memfd_create("fuzz", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return -1;
    ::ftruncate(fd, off_t(length));
    ::pwrite(fd, data, std::min(size, length), 0);
    if (seals)
        ::fcntl(fd, F_ADD_SEALS, seals);
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static DecoderPool pool("/nonexistent", 0);
    if (size < 2)
        return 0;
    const std::uint8_t flags = data[0];
    data++, size--;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return 0;
    const DecodeMode mode = flags & 1 ? DecodeMode::Picture : DecodeMode::Opened;
    std::unique_ptr<DecodeTicket> ticket = pool.adopt(ends[0], flags & 2 ? "jpg" : "png", mode, flags & 8);
    if (flags & 4)
        sendDecodeMessage(ends[1], encodeReady({true}));
    // Each message: a type byte that makes its header right (0: left as is),
    // a byte for its memfd, then its bytes.
    std::size_t at = 0;
    int sent = 0;
    while (at + 2 <= size && sent < 4) {
        const std::uint8_t type = data[at], memory = data[at + 1];
        at += 2;
        DecodeMessage message{};
        const std::size_t length = std::min(size - at, message.size());
        std::memcpy(message.data(), data + at, length);
        at += length;
        if (type % 9 != 0) {
            const std::uint32_t header[2] = {kDecodeProtocolMagic, std::uint32_t(type % 9)};
            std::memcpy(message.data(), header, sizeof header);
        }
        int fd = -1;
        if (memory & 1) {
            // What follows the message is the memory's content; its length is
            // the one the message declares, or off by some bytes.
            std::size_t wanted = 0;
            if (const auto picture = parseDecoded(message))
                wanted = std::size_t(std::min<std::int64_t>(sharedBytesNeeded(*picture), 64 << 20));
            else if (const auto rows = parseRows(message))
                wanted = std::size_t(std::min<std::int64_t>(sharedBytesNeeded(*rows), 64 << 20));
            wanted = memory & 2 ? wanted : std::size_t(memory) * 97;
            const int seals = memory & 4 ? F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE
                              : memory & 8 ? F_SEAL_SHRINK | F_SEAL_GROW : 0;
            fd = memoryOf(data + at, size - at, wanted, seals);
        }
        sendDecodeMessage(ends[1], message, fd);
        if (fd >= 0)
            ::close(fd);
        ++sent;
    }
    ::close(ends[1]);
    try {
        // Rows handed over while they are decoded are read as the batch
        // program's encoder reads them: the first and last byte of each.
        ticket->advance();
        if (const RowsInProgress* rows = ticket->workerTicket().rowsInProgress()) {
            volatile std::uint8_t sum = 0;
            const std::int64_t line = rows->picture.bytesPerLine;
            for (std::int64_t y = 0; y < rows->decoded; y += std::max<std::int64_t>(1, rows->decoded / 1024))
                sum = sum + rows->memory->data()[y * line] + rows->memory->data()[y * line + line - 1];
        }
        std::unique_ptr<Graphic> graphic = ticket->take();
        if (graphic) {
            // Both ends of a thousand rows read, the last one among them, as
            // drawing would reach them: a raster that overruns its memory
            // faults here. Reading every pixel of a raster of tens of
            // megapixels, which a worker may rightly send, took seconds.
            const QImage image = graphic->toImage();
            const int step = std::max(1, image.height() / 1024);
            volatile std::uint32_t sum = 0;
            for (int y = image.height() - 1; y >= 0; y -= step)
                sum = sum + image.pixel(0, y) + image.pixel(image.width() - 1, y);
        }
    } catch (const Exception&) {
    }
    return 0;
}
