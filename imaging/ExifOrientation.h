#pragma once

#include "imaging/plain/Orientation.h"

#include <QImage>

// The raster turned upright for an Exif orientation (1 to 8; others leave it
// as it is).
QImage turnUpright(const QImage& image, int orientation);
