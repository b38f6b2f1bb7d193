/*
 * Shows a fixed-size picture that acts as a button. Mouse release and keys both lead to click(),
 * which only raises a signal, so the command itself belongs to whoever is connected. The pixmap is
 * fetched at the first paint and kept for later ones.
 */
#include "widgets/ClickableIcon.h"

#include "widgets/AccessibleWidgets.h"
#include "widgets/SvgDrawings.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

ClickableIcon::ClickableIcon(const QString& name, const QString& resource, const QString& hint,
                               QWidget* parent)
    : QWidget(parent), resource_(resource), hint_(hint)
{
    installWidgetAccessibility();
    setObjectName(name);
    setFixedSize(32, 32);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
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
    // Fetched again when the pixel ratio changes, for example on a move to a screen with another
    // scale, where the old pixmap would look blurred.
    if (pixmap_.isNull() || pixmap_.devicePixelRatio() != devicePixelRatioF())
        pixmap_ = svgPixmap(resource_, size(), devicePixelRatioF());
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmap_);
}

void ClickableIcon::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (event->modifiers() & ~Qt::KeypadModifier
        || (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat())
        return;
    // The command may delete this icon, for instance by closing its window, so the object must not
    // be touched afterwards unless the guard still holds.
    const QPointer<ClickableIcon> self(this);
    click();
    if (self && self->isVisible())
        self->setFocus(Qt::OtherFocusReason);
}

void ClickableIcon::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    event->accept();
}

void ClickableIcon::mouseReleaseEvent(QMouseEvent* event)
{
    // Read before it is cleared, as the decision comes after the reset.
    const bool wasPressed = pressed_;
    if (event->button() == Qt::LeftButton)
        pressed_ = false;
    event->accept();
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
}
