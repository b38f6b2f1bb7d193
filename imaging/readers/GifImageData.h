#pragma once

#include "imaging/ByteCursor.h"

#include <QByteArray>

#include <cstdint>

// The data of a GIF image as a decoder walks it: its sub-blocks, and the LZW
// codes they hold.

// Follows data sub-blocks up to their terminator, adding their bytes to
// joined when given; false when the file ends first.
bool joinSubBlocks(ByteCursor& in, QByteArray* joined);

// Walks the LZW codes of an image's joined data: the code width grows with the
// table and a clear code empties both. visit(code, previous, next) is called
// for each code that stands for a string: previous is the code before it (-1
// right after a clear, when code is a single index) and next the table entry
// that previous's string followed by the first index of code's string
// becomes (4096 once the table is full: no entry). The walk stops at the end
// code, at a code no decoder could have in its table, at the end of the data,
// or when visit returns false.
template <typename Visit>
void walkLzwCodes(const QByteArray& codes, int minimumCodeSize, Visit&& visit)
{
    const int clear = 1 << minimumCodeSize, end = clear + 1;
    const auto* data = reinterpret_cast<const std::uint8_t*>(codes.constData());
    const std::int64_t bits = std::int64_t(codes.size()) * 8;
    std::int64_t at = 0;
    int width = minimumCodeSize + 1, next = clear + 2, previous = -1;
    while (at + width <= bits) {
        int code = 0;
        for (int i = 0; i < width; ++i, ++at)
            code |= ((data[at >> 3] >> (at & 7)) & 1) << i;
        if (code == clear) {
            width = minimumCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end || code > (previous < 0 ? clear : next))
            return;
        if (!visit(code, previous, next))
            return;
        if (previous >= 0 && next < 4096) {
            ++next;
            if (next == (1 << width) && width < 12)
                ++width;
        }
        previous = code;
    }
}
