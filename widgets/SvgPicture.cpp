/*
 * Keeps the last pixmap and asks the shared store for another at paint time only when the widget's
 * size or screen ratio has changed.
 */
#include "widgets/SvgPicture.h"

#include "widgets/SvgDrawings.h"

#include <QPainter>

SvgPicture::SvgPicture(const QString& name, const QString& resource, QWidget* parent)
    : QWidget(parent), resource_(resource)
{
    setObjectName(name);
    setAttribute(Qt::WA_TranslucentBackground);
}

void SvgPicture::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    // The pixmap's size is in device pixels, hence the conversion.
    if (pixmap_.size() != svgDevicePixels(size(), ratio) || pixmap_.devicePixelRatio() != ratio)
        pixmap_ = svgPixmap(resource_, size(), ratio);
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmap_);
}
