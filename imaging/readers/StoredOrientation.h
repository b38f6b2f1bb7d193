#pragma once

#include <QByteArray>

// The orientation (1 to 8, Exif's numbers) a file records for its picture;
// 1 when it records none or the record is damaged.

// PNG: the Exif data of its eXIf chunk.
int pngOrientation(const QByteArray& file);

// TIFF: the Orientation tag (274) of its first image directory.
int tiffFileOrientation(const QByteArray& file);
