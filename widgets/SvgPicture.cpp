#include "widgets/SvgPicture.h"

#include <QPainter>
#include <QSvgRenderer>

SvgPicture::SvgPicture(const QString& name, const QString& resource, QWidget* parent)
    : QWidget(parent), resource_(resource)
{
    setObjectName(name);
    setAttribute(Qt::WA_TranslucentBackground);
}

QPixmap SvgPicture::render(const QString& resource, const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        renderer.render(&painter, QRectF(QPointF(0, 0), size));
    }
    return pixmap;
}

void SvgPicture::paintEvent(QPaintEvent*)
{
    if (pixmap_.size() != size())
        pixmap_ = render(resource_, size());
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmap_);
}
