#pragma once

#include <QByteArray>

#include <cstdint>

// Small files that would make a reader, a decoder or the metafile player work
// far beyond what their picture's size warrants, or take far more memory than
// the file's size: decompression bombs, records that multiply work, repeated
// scans. Made at test time, the JPEG ones with cjpeg.
namespace hostile {

// A placeable metafile of 100 x 100 pixels whose window is one unit wide:
// `count` ellipses 64000 units across, drawn with a dashed pen and filled with
// the default white brush, each millions of device pixels wide.
QByteArray dashedEllipsesMetafile(int count);

// A placeable metafile of 100 x 100 pixels: `count` ExcludeClipRect records
// that punch one-pixel holes in the clip, then a red rectangle over it all.
QByteArray clipFloodMetafile(int count);

// A progressive JPEG of a flat grey picture whose last scan is repeated.
QByteArray manyScanJpeg(int width, int height, int scans);

// A progressive 4:4:4 colour JPEG, a few hundred bytes, whose frame says
// width x height: its coefficients alone would take 6 bytes a pixel.
QByteArray progressiveJpegBomb(int width, int height);

// A 16-bit RGBA PNG of zeros, compressed about a thousand to one.
QByteArray pngBomb(int width, int height);

// A 16-bit RGBA TIFF of zeros in one deflated strip.
QByteArray tiffBomb(int width, int height);

// A GIF of width x height (screen and frame) whose compressed data hold
// `pixels` pixels of one colour, 4000 pixels to 12 bits.
QByteArray gifBomb(int width, int height, std::int64_t pixels);

// An uncompressed 24-bit Truevision picture of width x 1 pixels.
QByteArray truevisionRow(int width);

} // namespace hostile
