/*
 * Listens to the application-wide focus signal and, at each change, either hides or takes the
 * focused control's rectangle grown by kWidth on every side. A ring-shaped mask then limits what
 * painting can cover.
 */
#include "widgets/FocusFrame.h"

#include <QApplication>
#include <QPainter>

FocusFrame::FocusFrame(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("FocusFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
}

void FocusFrame::follow(QWidget* focused)
{
    QWidget* window = parentWidget();
    // A control that takes focus by click alone has no TabFocus bit, so it gets no frame.
    if (!focused || focused == this || focused->window() != window || !(focused->focusPolicy() & Qt::TabFocus)) {
        framed_ = nullptr;
        hide();
        return;
    }
    framed_ = focused;
    const QRect inner(focused->mapTo(window, QPoint(0, 0)), focused->size());
    setGeometry(inner.adjusted(-kWidth, -kWidth, kWidth, kWidth));
    // The hole keeps the control visible: a 100x20 control gets a 106x26 frame whose middle 100x20
    // is cut out.
    setMask(QRegion(rect()) - QRegion(rect().adjusted(kWidth, kWidth, -kWidth, -kWidth)));
    raise();
    show();
    update();
}

void FocusFrame::paintEvent(QPaintEvent*)
{
    // A light ring between two dark lines shows on any background.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), QColor(0xFF, 0xD8, 0x40));
    painter.fillRect(rect().adjusted(kWidth - 1, kWidth - 1, 1 - kWidth, 1 - kWidth), Qt::black);
}
