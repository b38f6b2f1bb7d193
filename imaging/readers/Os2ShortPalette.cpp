/*
 * Rebuilds an OS/2 bitmap whose palette is short: the bytes before the pixels, zeros up to a full
 * palette, then the pixels, with the file size and pixel offset rewritten to match.
 */
#include "imaging/readers/Os2ShortPalette.h"

#include "imaging/ByteCursor.h"

#include <cstdint>

namespace {

constexpr std::uint32_t kOs2HeaderSize = 12;
constexpr std::uint32_t kPaletteAt = 14 + kOs2HeaderSize;

void putLittle32(QByteArray& bytes, int at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i));
}

} // namespace

QByteArray withFullOs2Palette(const QByteArray& bytes)
{
    ByteCursor in(bytes.constData(), std::size_t(bytes.size()));
    // These 26 bytes cover the fields read below: pixel offset at 10, header size at 14, depth at
    // 24.
    if (bytes.size() < int(kPaletteAt) || bytes[0] != 'B' || bytes[1] != 'M')
        return {};
    in.seek(10);
    const std::uint32_t pixelsAt = *in.u32le();
    if (*in.u32le() != kOs2HeaderSize)
        return {};
    in.skip(6);
    const int bitsPerPixel = *in.u16le();
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8)
        return {};
    // Three bytes for each of 2^depth colours: at 4 bits 48 bytes, so pixels at offset 50 move to
    // 26 + 48 = 74 behind 24 added zeros.
    const std::uint32_t fullPalette = 3u << bitsPerPixel;
    if (pixelsAt < kPaletteAt || pixelsAt >= kPaletteAt + fullPalette || pixelsAt > std::uint32_t(bytes.size()))
        return {};

    QByteArray full = bytes.left(int(pixelsAt));
    full.append(QByteArray(int(kPaletteAt + fullPalette - pixelsAt), '\0'));
    full.append(bytes.mid(int(pixelsAt)));
    putLittle32(full, 2, std::uint32_t(full.size()));
    putLittle32(full, 10, kPaletteAt + fullPalette);
    return full;
}
