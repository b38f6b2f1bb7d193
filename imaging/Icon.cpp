/*
 * Converts an icon's image to ARGB32 when it is made, unless it already is, and draws it scaled.
 */
#include "imaging/Icon.h"

#include "imaging/ImageDrawing.h"

Icon::Icon(QImage image)
    : image_(image.format() == QImage::Format_ARGB32 ? std::move(image)
                                                     : image.convertToFormat(QImage::Format_ARGB32))
{
}

void Icon::draw(QPainter& painter, const QRect& dest) const
{
    drawImageScaled(painter, dest, image_);
}
