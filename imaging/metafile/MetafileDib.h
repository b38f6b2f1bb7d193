#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>

// Decodes a device-independent bitmap held in a metafile record: its info
// header (with the colour table) and its bits, which may lie apart. Gives a
// null image when the bitmap is malformed or too big.
QImage decodeMetafileDib(const std::uint8_t* info, std::size_t infoSize, const std::uint8_t* bits, std::size_t bitsSize);

// The same for a packed bitmap: the info header, the colour table and the bits
// in one block.
QImage decodePackedDib(const std::uint8_t* dib, std::size_t size);

// The pixels of a bitmap with this info header (or packed bitmap), from its
// header alone: what decoding it costs. 0 when the header is malformed.
std::uint64_t dibPixels(const std::uint8_t* info, std::size_t infoSize);

// Whether the rows of a bitmap with this info header run from the bottom up
// (the usual order; a negative height means top-down).
bool dibBottomUp(const std::uint8_t* info, std::size_t infoSize);
