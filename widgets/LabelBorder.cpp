/*
 * Paints the border colour over the whole widget, then the fill colour over the rectangle inset by
 * the border width; each setter stores its value and requests a repaint.
 */
#include "widgets/LabelBorder.h"

#include <QPainter>

TLabelBorder::TLabelBorder(QWidget* parent) : QWidget(parent) {}

void TLabelBorder::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void TLabelBorder::setBorderColor(const QColor& color)
{
    borderColor_ = color;
    update();
}

void TLabelBorder::setBorderWidth(int width)
{
    borderWidth_ = width;
    update();
}

void TLabelBorder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), borderColor_);
    painter.fillRect(rect().adjusted(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_), color_);
}
