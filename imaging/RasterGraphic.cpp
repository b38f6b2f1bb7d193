#include "imaging/RasterGraphic.h"

#include <QPainter>

TRasterGraphic::TRasterGraphic(QString formatName, QImage image, QByteArray fileBytes)
    : formatName_(std::move(formatName)), image_(std::move(image)), fileBytes_(std::move(fileBytes))
{
}

void TRasterGraphic::draw(QPainter& painter, const QRect& dest) const
{
    if (image_.isNull() || dest.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, dest.size() != image_.size());
    painter.drawImage(dest, image_);
    painter.restore();
}
