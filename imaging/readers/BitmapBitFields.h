#pragma once

#include <QByteArray>
#include <QImage>

// Bitmaps whose pixels are bit fields: 16-bit pixels (5-5-5 when the file
// gives no masks) and 16- or 32-bit pixels with masks of any width and
// place (BI_BITFIELDS, BI_ALPHABITFIELDS). Each field of n bits becomes 8 by
// repeating its high bits (n < 8) or keeping its top 8 (n > 8), so that a
// field at its top is 255 and one at zero is 0, whatever its width.
bool hasBitFieldPixels(const QByteArray& bytes);

// The pixels of such a file, as ARGB32 when it has an alpha mask, else
// RGB32. Raises EInvalidGraphic for a file cut short or a mask that is no
// run of bits.
QImage decodeBitFieldBitmap(const QByteArray& bytes);

// A field of `bits` bits (1 to 32) widened to 8 bits.
int widenField(std::uint32_t value, int bits);
