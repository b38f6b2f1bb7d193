#pragma once

#include <QByteArray>
#include <QImage>

// Wavefront RLA and RPF pictures (.rla, .rpf): a big-endian header of 740
// bytes, a table with the file offset of each scanline (bottom row first),
// and per scanline each colour channel, then the matte channel, run-length
// encoded behind a 16-bit length. 8-bit channels are read; one colour channel
// is grey. Gives RGB888, or ARGB32 when there is a matte; a truncated or
// corrupt file raises EInvalidGraphic.
QImage decodeWavefrontPicture(const QByteArray& bytes);
