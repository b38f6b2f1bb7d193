/*
 * Draws a text link and opens its address on a click, on Space or Return, or on an accessible
 * press. These ways all end in activate(), while pointer enter and leave only switch the look
 * through setHighlighted(). A click needs a left press remembered in pressed_ and a release inside
 * the label.
 */
#include "widgets/AsUrlLabel.h"

#include "widgets/AccessibleWidgets.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QUrl>

namespace {
const QColor kHighlightColour(0xFF, 0xD1, 0x57);
}

TAsUrlLabel::TAsUrlLabel(const QString& name, const QString& text, const QString& address, QWidget* parent)
    : QLabel(text, parent), address_(address)
{
    installWidgetAccessibility();
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Applies the normal colour now, as the label would otherwise keep the palette's text colour
    // until the pointer first left it.
    setHighlighted(false);
}

void TAsUrlLabel::activate()
{
    emit clicked();
    // With no address the label still raises clicked and acts as a plain button.
    if (!address_.isEmpty())
        QDesktopServices::openUrl(QUrl(address_));
}

void TAsUrlLabel::setNormalColor(const QColor& colour)
{
    normalColor_ = colour;
    // Redraws the present state, so a change made under the pointer shows only once it leaves.
    setHighlighted(highlighted_);
}

void TAsUrlLabel::setHighlighted(bool value)
{
    highlighted_ = value;
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, value ? kHighlightColour : normalColor_);
    setPalette(colours);
    QFont textFont = font();
    textFont.setUnderline(value);
    setFont(textFont);
}

void TAsUrlLabel::enterEvent(QEnterEvent* event)
{
    setHighlighted(true);
    QLabel::enterEvent(event);
}

void TAsUrlLabel::leaveEvent(QEvent* event)
{
    setHighlighted(false);
    QLabel::leaveEvent(event);
}

void TAsUrlLabel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Enter on the number pad arrives with the keypad modifier, so that one is let through.
    if (!(event->modifiers() & ~Qt::KeypadModifier)
        && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->accept();
        // A key held down opens the address once; its repeats are swallowed.
        if (!event->isAutoRepeat())
            activate();
        return;
    }
    QLabel::keyPressEvent(event);
}

void TAsUrlLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    event->accept();
}

void TAsUrlLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = pressed_ && event->button() == Qt::LeftButton;
    if (event->button() == Qt::LeftButton)
        pressed_ = false;
    event->accept();
    if (wasPressed && rect().contains(event->position().toPoint()))
        activate();
}
