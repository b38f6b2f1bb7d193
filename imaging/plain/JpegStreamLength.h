#pragma once

#include <cstddef>
#include <cstdint>

// How many bytes of a file its JPEG stream takes: from the start to the end
// of its EOI marker, walked marker by marker and through each scan's coded
// data without decoding anything. A file may hold anything after its
// stream (a camera's trailer, or gigabytes of nothing), and what follows is
// neither kept nor read. A stream that does not end, or bytes where a marker
// should be beyond what a decoder would skip, end the count there; the
// decoder then says what it makes of the bytes counted.
std::size_t jpegStreamLength(const std::uint8_t* data, std::size_t size);
