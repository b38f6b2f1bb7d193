/*
 * Asks a question in a modal message box with French captions and buttons. askConfirmation builds
 * a ConfirmationBox, runs it and turns the clicked button back into a standard button; the box's
 * constructor sets its texts and keys, and showEvent places it.
 */
#include "app/Confirmation.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPushButton>

namespace {

QString captionFor(QMessageBox::Icon type)
{
    switch (type) {
    case QMessageBox::Question: return QStringLiteral("Confirmation");
    case QMessageBox::Warning: return QStringLiteral("Avertissement");
    case QMessageBox::Critical: return QStringLiteral("Erreur");
    case QMessageBox::Information: return QStringLiteral("Information");
    // A box without an icon gets the application name.
    default: return QCoreApplication::applicationName();
    }
}

}  // namespace

QPoint centredOver(const QRect& ownerFrame, const QSize& boxFrame)
{
    // An owner at left 100, 800 wide, puts a box 300 wide at 100 + 500 / 2 = 350. At left 0 and
    // 200 wide, a box 400 wide would land at -100 and goes to 0.
    const int left = ownerFrame.left() + (ownerFrame.width() - boxFrame.width()) / 2;
    const int top = ownerFrame.top() + (ownerFrame.height() - boxFrame.height()) / 2;
    return QPoint(qMax(0, left), qMax(0, top));
}

ConfirmationBox::ConfirmationBox(const QString& message, QMessageBox::Icon type,
                                   QMessageBox::StandardButtons buttons, QWidget* owner)
    : QMessageBox(type, captionFor(type), message, buttons, owner), owner_(owner)
{
    setObjectName(QStringLiteral("ConfirmationBox"));
    // button() gives null when the box was made without this button, so other button sets keep
    // Qt's texts and default.
    if (QAbstractButton* yes = button(QMessageBox::Yes)) {
        yes->setText(QStringLiteral("&Oui"));
        setDefaultButton(QMessageBox::Yes);
    }
    if (QAbstractButton* no = button(QMessageBox::No)) {
        no->setText(QStringLiteral("&Non"));
        setEscapeButton(no);
    }
}

void ConfirmationBox::showEvent(QShowEvent* event)
{
    // The base goes first because it settles the box's size, which the centring reads. Without an
    // owner, Qt's placement stands.
    QMessageBox::showEvent(event);
    if (owner_)
        move(centredOver(owner_->frameGeometry(), frameGeometry().size()));
}

QMessageBox::StandardButton askConfirmation(QWidget* owner, const QString& message, QMessageBox::Icon type,
                                            QMessageBox::StandardButtons buttons)
{
    ConfirmationBox box(message, type, buttons, owner);
    box.exec();
    // The box answers with the button pressed; Esc and the close button give
    // the escape button, no.
    const QAbstractButton* pressed = box.clickedButton();
    // With no button recorded the answer is a refusal: no if it was offered, cancel otherwise,
    // even when the box had no such button.
    if (!pressed)
        return buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Cancel;
    return box.standardButton(const_cast<QAbstractButton*>(pressed));
}
