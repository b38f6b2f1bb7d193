#pragma once

#include <QByteArray>
#include <QImage>

// TIFF files of 16-bit RGB samples stored plane by plane (planar
// configuration 2), in strips or tiles, with or without alpha: Qt's reader
// takes their planes for interleaved samples, or refuses the tiled ones.
// Read here with libtiff, over the file's bytes.
bool isPlanarDeepTiff(const QByteArray& bytes);

// Their first image as RGBA64 (alpha, associated or not, given straight) or
// RGBX64 (no alpha). Raises EInvalidGraphic for a file
// libtiff cannot read.
QImage decodePlanarDeepTiff(const QByteArray& bytes);
