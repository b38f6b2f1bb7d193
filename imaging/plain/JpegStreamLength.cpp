#include "imaging/plain/JpegStreamLength.h"

namespace {

// Decoders skip stray bytes before a marker with a warning; past this many,
// the bytes are no JPEG stream.
constexpr std::size_t kMostStrayBytes = 64 * 1024;

bool standalone(std::uint8_t marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

} // namespace

std::size_t jpegStreamLength(const std::uint8_t* data, std::size_t size)
{
    if (size < 2 || data[0] != 0xFF || data[1] != 0xD8)
        return size;
    std::size_t at = 2;
    while (at < size) {
        // Up to the next marker: its 0xFF, fill bytes, then its code.
        const std::size_t strayFrom = at;
        while (at < size && data[at] != 0xFF) {
            if (at - strayFrom >= kMostStrayBytes)
                return at;
            ++at;
        }
        while (at < size && data[at] == 0xFF)
            ++at;
        if (at >= size)
            return size;
        const std::uint8_t marker = data[at++];
        if (marker == 0xD9)
            return at;
        if (marker == 0x00 || standalone(marker))
            continue;
        if (at + 2 > size)
            return size;
        const std::size_t length = (std::size_t(data[at]) << 8) | data[at + 1];
        if (length < 2 || length > size - at)
            return size;
        at += length;
        if (marker != 0xDA)
            continue;
        // A scan's coded data: 0xFF is followed by 0x00 (a stuffed byte) or a
        // restart marker inside it; any other marker ends it.
        while (at + 1 < size) {
            if (data[at] == 0xFF && data[at + 1] != 0x00 && !standalone(data[at + 1]) && data[at + 1] != 0xFF)
                break;
            ++at;
        }
        if (at + 1 >= size)
            return size;
    }
    return size;
}
