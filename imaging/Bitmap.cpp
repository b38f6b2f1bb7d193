/*
 * Draws a raster scaled into a rectangle and builds one from any graphic's pixels.
 */
#include "imaging/Bitmap.h"

#include "imaging/ImageDrawing.h"

void Bitmap::draw(QPainter& painter, const QRect& dest) const
{
    drawImageScaled(painter, dest, image_);
}

std::unique_ptr<Bitmap> Bitmap::fromGraphic(const Graphic& graphic)
{
    return std::make_unique<Bitmap>(graphic.toImage());
}
