#pragma once

#include "imaging/plain/PlainRaster.h"

#include <QImage>

// The raster's pixels copied into an RGB888 image; null for an empty raster
// or when the image cannot be made.
QImage imageOfRaster(const PlainRaster& raster);
