/*
 * Fits the listed controls for Tab, links neighbours in list order and puts a FocusFrame on the
 * window.
 */
#include "app/KeyboardOrder.h"

#include "widgets/FocusFrame.h"

#include <QWidget>

void setKeyboardOrder(QWidget* window, const QList<QWidget*>& order)
{
    for (QWidget* control : order) {
        if (!(control->focusPolicy() & Qt::TabFocus))
            control->setFocusPolicy(Qt::TabFocus);
    }
    // Starting at 1 pairs a control with the one before it; a list of one links nothing.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    new FocusFrame(window);
}
