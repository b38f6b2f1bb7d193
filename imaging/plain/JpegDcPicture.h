#pragma once

#include "imaging/plain/PlainRaster.h"

#include <cstddef>
#include <cstdint>

// A baseline JPEG file's picture at one eighth of its size, made from the DC
// coefficients alone, each block one pixel, as libjpeg's 1/8 scale makes it
// up to the chroma's upsampling, not turned by its Exif orientation. The
// entropy-coded data, the bulk of the work, is read on several threads: each
// starts at its share of the bits as if an MCU began there, and the reading
// from the start takes a thread's MCUs over from the first one that begins
// at a bit where one of its own MCUs begins (a Huffman code finds its way
// back to the true boundaries within a few MCUs).
// Empty for what it does not read: a progressive, arithmetic, 12-bit or
// hierarchical file, restart intervals, more scans than one, an ICC profile
// or an Adobe colour transform (libjpeg reads those), and a file that is
// damaged anywhere.
PlainRaster decodeJpegDcPicture(const std::uint8_t* data, std::size_t size, int threads);
