#include "app/PrincipalForm.h"

#include <QCloseEvent>
#include <QContextMenuEvent>

// Placeholder until the window is laid out.
TPrincipalForm::TPrincipalForm(QWidget* parent) : QWidget(parent) {}
TPrincipalForm::~TPrincipalForm() = default;

QMessageBox::StandardButton TPrincipalForm::AskConfirmation(const QString&, QMessageBox::Icon,
                                                            QMessageBox::StandardButtons, int)
{
    return QMessageBox::No;
}
void TPrincipalForm::setActiveControl(QWidget* control)
{
    if (control)
        control->setFocus();
}
void TPrincipalForm::PopupMenu1Popup() {}
void TPrincipalForm::Image12Click() {}
void TPrincipalForm::TrackBarCOMPRESSChange() {}
void TPrincipalForm::TrackBarPRINTChange() {}
void TPrincipalForm::TrackBarCOMPRESSEnter() {}
void TPrincipalForm::TrackBarPRINTEnter() {}
void TPrincipalForm::Image31Click() {}
void TPrincipalForm::Image28Click() {}
void TPrincipalForm::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }
void TPrincipalForm::closeEvent(QCloseEvent* event) { event->accept(); }
