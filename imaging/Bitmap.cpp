#include "imaging/Bitmap.h"

#include "imaging/JpegImage.h"

#include <QPainter>

void TBitmap::draw(QPainter& painter, const QRect& dest) const
{
    if (image_.isNull() || dest.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, dest.size() != image_.size());
    painter.drawImage(dest, image_);
    painter.restore();
}

std::unique_ptr<TBitmap> TBitmap::fromGraphic(const TGraphic& graphic)
{
    return std::make_unique<TBitmap>(graphic.toImage());
}
