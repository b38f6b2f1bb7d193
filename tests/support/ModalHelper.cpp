#include "tests/support/ModalHelper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

QWidget* activeModal()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : nullptr;
}

namespace {

// Each poll schedules the next one with copies of what it needs, so nothing
// refers to itself and everything is freed once the polling ends.
void pollForModal(const std::function<void(QWidget*)>& action, const QElapsedTimer& clock, int timeoutMs)
{
    if (QWidget* modal = activeModal()) {
        action(modal);
        return;
    }
    if (clock.elapsed() < timeoutMs)
        QTimer::singleShot(20, [=]() { pollForModal(action, clock, timeoutMs); });
}

}  // namespace

void whenModalShown(std::function<void(QWidget*)> action, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(20, [=]() { pollForModal(action, clock, timeoutMs); });
}

bool clickDialogButton(QWidget* dialog, const QString& text)
{
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->text() == text) {
            button->click();
            return true;
        }
    }
    return false;
}
