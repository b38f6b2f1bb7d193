#include "imaging/Icon.h"

#include <QPainter>

TIcon::TIcon(QImage image)
    : image_(image.format() == QImage::Format_ARGB32 ? std::move(image)
                                                     : image.convertToFormat(QImage::Format_ARGB32))
{
}

void TIcon::draw(QPainter& painter, const QRect& dest) const
{
    if (image_.isNull() || dest.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, dest.size() != image_.size());
    painter.drawImage(dest, image_);
    painter.restore();
}
