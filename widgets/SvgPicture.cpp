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
    if (pixmap_.size() != size())
        pixmap_ = svgPixmap(resource_, size());
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmap_);
}
