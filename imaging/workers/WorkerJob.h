#pragma once

#include "imaging/workers/DecodeProtocol.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A worker's side of its socket, whichever program it is: the sandbox, the
// loop over requests, and the limits of the job in hand.

// The job's limits: set at its start from the file's size, raised when the
// picture's header declares a bigger picture (the program is told, and
// grants the time and memory such a picture needs).
void startJob(int socket, const std::string& extension, std::int64_t fileBytes);
void declarePicture(std::int64_t width, std::int64_t height);
// A preview's own decoder declares its small raster: the budget follows the
// full picture, so declarations on this thread are not heard.
void ignoreDeclarationsOnThisThread();

void sendFailure(int socket, const DecodeFailure& failure);

// Serves one request whose file is fd (the function closes it).
using RequestServer = void (*)(int socket, const DecodeRequest& request, int fd);
// Enters the sandbox once preload() has loaded every decoder the worker may
// need, says it is ready, then serves every request that comes (those of
// other files than JPEG ones fail when jpegOnly) until the program goes.
[[noreturn]] void runWorkerLoop(int socket, bool jpegOnly, void (*preload)(), RequestServer serve);

// The file's bytes, mapped: memory is spent only on the pages a decoder reads.
class MappedFile {
public:
    // Fails with EFOpenError when fd is no regular file or cannot be mapped.
    explicit MappedFile(int fd);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    const std::uint8_t* data() const { return static_cast<const std::uint8_t*>(address_); }
    std::size_t size() const { return size_; }

private:
    void* address_ = nullptr;
    std::size_t size_ = 0;
};
