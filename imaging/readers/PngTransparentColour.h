#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <optional>

// The transparent colour of a 16-bit grey or RGB PNG (colour types 0 and 2
// with a tRNS chunk). Qt's reader spoils such pictures, and reads them right
// without the chunk: the pixels of that colour are then made transparent here.
struct PngTransparentColour {
    std::uint16_t red = 0, green = 0, blue = 0;
    QByteArray withoutChunk;  // the file without its tRNS chunk
};

// The colour and the file without it; none for every other PNG.
std::optional<PngTransparentColour> sixteenBitTransparentColour(const QByteArray& file);

// The 16-bit raster with alpha, clear where its samples are the colour's.
QImage withTransparentColour(const QImage& deep, const PngTransparentColour& colour);
