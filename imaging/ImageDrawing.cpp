/*
 * Draws an image into a rectangle, smoothing only when its size changes, and restores the
 * painter's settings afterwards.
 */
#include "imaging/ImageDrawing.h"

#include <QPainter>

void drawImageScaled(QPainter& painter, const QRect& dest, const QImage& image)
{
    if (image.isNull() || dest.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, dest.size() != image.size());
    painter.drawImage(dest, image);
    painter.restore();
}
