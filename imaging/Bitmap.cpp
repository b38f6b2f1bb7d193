#include "imaging/Bitmap.h"

#include "imaging/ImageDrawing.h"

void TBitmap::draw(QPainter& painter, const QRect& dest) const
{
    drawImageScaled(painter, dest, image_);
}

std::unique_ptr<TBitmap> TBitmap::fromGraphic(const TGraphic& graphic)
{
    return std::make_unique<TBitmap>(graphic.toImage());
}
