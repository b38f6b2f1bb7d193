#pragma once

#include <QImage>
#include <QSize>

// A raster shrunk to size with every source pixel counted (area averaging),
// so that a photo shown many times smaller shows no aliasing. Large RGB888
// rasters are first reduced by whole factors, block by block (rows added as
// whole lines, bands of rows on several threads for large rasters), which is
// much faster than Qt's smooth scaling of that format.
QImage shrinkRaster(const QImage& source, const QSize& size);
