#pragma once

#include "imaging/workers/DecodeProtocol.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

// The memory a worker hands its decoded picture over in: a memfd, sealed
// against any change of size or content before the program maps it, so that
// the worker cannot alter the pixels once the program has checked them.

// Worker side: a memfd of that many bytes, mapped for writing, sealed by seal().
class SealedMemory {
public:
    // Null when memory runs out.
    static std::unique_ptr<SealedMemory> create(std::int64_t bytes);
    ~SealedMemory();
    SealedMemory(const SealedMemory&) = delete;
    SealedMemory& operator=(const SealedMemory&) = delete;

    std::uint8_t* data() { return static_cast<std::uint8_t*>(address_); }
    // Seals its size alone, so that the program may read it while it is
    // written; false when it cannot be sealed.
    bool sealSize();
    int descriptor() const { return fd_; }
    // Unmaps and seals it; the descriptor, or -1 when it cannot be sealed
    // (the caller closes a descriptor it got).
    int seal();

private:
    SealedMemory(int fd, void* address, std::size_t length) : fd_(fd), address_(address), length_(length) {}
    int fd_;
    void* address_;
    std::size_t length_;
};

// Program side: the bytes of a sealed memfd, mapped read-only, unmapped when
// the last owner goes.
class SharedBytes {
public:
    ~SharedBytes();
    SharedBytes(const SharedBytes&) = delete;
    SharedBytes& operator=(const SharedBytes&) = delete;
    const std::uint8_t* data() const { return static_cast<const std::uint8_t*>(address_); }
    std::size_t size() const { return length_; }

private:
    friend std::optional<std::shared_ptr<const SharedBytes>> mapSharedBytes(int memfd, const DecodedPicture& picture,
                                                                            bool whole);
    SharedBytes(void* address, std::size_t length) : address_(address), length_(length) {}
    void* address_;
    std::size_t length_;
};

// The memfd of a decoded picture mapped: null bytes for a picture that needs
// none; nothing when the memfd is not sealed (whole, or against a change of
// size only when whole is false: rows still being written), is smaller than
// the layout says (or much larger), or cannot be mapped.
std::optional<std::shared_ptr<const SharedBytes>> mapSharedBytes(int memfd, const DecodedPicture& picture,
                                                                 bool whole = true);
