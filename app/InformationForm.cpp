#include "app/InformationForm.h"

TInformationForm::TInformationForm(QWidget* parent) : QDialog(parent) {}
