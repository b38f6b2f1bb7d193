#include "widgets/ClickableIcon.h"

#include "widgets/AccessibleWidgets.h"
#include "widgets/SvgDrawings.h"

#include <QMouseEvent>
#include <QPainter>

ClickableIcon::ClickableIcon(const QString& name, const QString& resource, const QString& hint,
                               QWidget* parent)
    : QWidget(parent), resource_(resource), hint_(hint)
{
    installWidgetAccessibility();
    setObjectName(name);
    setFixedSize(32, 32);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    // The hint without its blanks names the command; icons without a hint
    // are named by their window.
    setAccessibleName(hint.trimmed());
}

void ClickableIcon::click()
{
    emit clicked();
}

void ClickableIcon::paintEvent(QPaintEvent*)
{
    if (pixmap_.isNull() || pixmap_.devicePixelRatio() != devicePixelRatioF())
        pixmap_ = svgPixmap(resource_, size(), devicePixelRatioF());
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmap_);
}

void ClickableIcon::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    event->accept();
}

void ClickableIcon::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = pressed_;
    if (event->button() == Qt::LeftButton)
        pressed_ = false;
    event->accept();
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
}
