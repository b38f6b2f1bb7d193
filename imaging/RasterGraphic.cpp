/*
 * Holds a raster with its format name and file bytes, and draws it through the shared scaling
 * helper.
 */
#include "imaging/RasterGraphic.h"

#include "imaging/ImageDrawing.h"

RasterGraphic::RasterGraphic(QString formatName, QImage image, QByteArray fileBytes)
    : formatName_(std::move(formatName)), image_(std::move(image)), fileBytes_(std::move(fileBytes))
{
}

void RasterGraphic::draw(QPainter& painter, const QRect& dest) const
{
    drawImageScaled(painter, dest, image_);
}
