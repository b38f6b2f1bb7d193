/*
 * Copies a plain raster into a QImage.
 */
#include "imaging/PlainRasterImage.h"

#include <cstring>

QImage imageOfRaster(const PlainRaster& raster)
{
    if (raster.width <= 0 || raster.height <= 0)
        return QImage();
    QImage image(raster.width, raster.height, QImage::Format_RGB888);
    if (image.isNull())
        return image;
    // Row by row, since the strides may differ: 10 pixels are 30 bytes, but a QImage row takes 32.
    for (int y = 0; y < raster.height; ++y)
        std::memcpy(image.scanLine(y), raster.bits.data() + std::ptrdiff_t(y) * raster.stride,
                    std::size_t(raster.width) * 3);
    return image;
}
