#pragma once

#include <QByteArray>
#include <QImage>

// Decodes a picture with ImageMagick, the coder forced by name ("TGA", "SGI",
// "PSD", "PCX", "PBM", "CUT", "PCD", ...): several of our extensions mean
// something else to its own guessing, and Truevision files carry no magic
// number. Truevision pictures get their orientation applied. Gives RGB888, or
// ARGB32 when the picture has an alpha channel; a file the coder rejects raises
// EInvalidGraphic. The decoder and ImageMagick's libraries are loaded with the
// first picture that needs them (imaging/readers/magick/), not at start. Safe to call
// from several threads: pictures are decoded one at a time.
QImage decodeWithMagick(const QByteArray& bytes, const char* coder);
