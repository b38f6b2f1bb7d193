#pragma once

#include <QMessageBox>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a box of the given outer size goes to be centred over the owner's
// outer frame; negative coordinates become 0.
QPoint centredOver(const QRect& ownerFrame, const QSize& boxFrame);

// The standard message box of the confirmation prompt: yes reads "&Oui" and is
// the default, no reads "&Non" and answers Esc and the close button. It
// centres itself over its owner each time it is shown (its size is known only
// then).
class ConfirmationBox : public QMessageBox {
    Q_OBJECT
public:
    ConfirmationBox(const QString& message, QMessageBox::Icon type, QMessageBox::StandardButtons buttons,
                     QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* owner_;
};

// Asks the question modally over owner and returns the button pressed.
QMessageBox::StandardButton askConfirmation(QWidget* owner, const QString& message, QMessageBox::Icon type,
                                            QMessageBox::StandardButtons buttons);
