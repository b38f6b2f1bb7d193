#pragma once

#include <QByteArray>
#include <QImage>

// Truevision files of 16-bit grey pixels (image types 3 and 11, plain and
// run-length), which ImageMagick 6 takes for 15-bit colour: grey in the first
// byte of each pixel, alpha in the second when the descriptor counts 8 alpha
// bits (opaque otherwise).
bool isSixteenBitGreyTruevision(const QByteArray& bytes);

// Gives ARGB32 with alpha, RGB888 without; a truncated or corrupt file raises
// EInvalidGraphic.
QImage decodeSixteenBitGreyTruevision(const QByteArray& bytes);
