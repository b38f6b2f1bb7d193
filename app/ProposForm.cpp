#include "app/ProposForm.h"

TProposForm::TProposForm(QWidget* parent) : QDialog(parent) {}
