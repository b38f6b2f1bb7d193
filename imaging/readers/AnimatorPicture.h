#pragma once

#include <QByteArray>
#include <QImage>

// Autodesk Animator pictures and cels (.pic, .cel): a 32-byte little-endian
// header (magic 0x9119, width, height, x, y, depth 8, compression 0, image
// size, reserved), a palette of 256 RGB triples in 0..63, then one palette
// index a pixel, top row first. Gives an RGB888 image; a truncated or corrupt
// file raises EInvalidGraphic.
QImage decodeAnimatorPicture(const QByteArray& bytes);
