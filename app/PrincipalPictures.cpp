#include "app/PrincipalForm.h"

void TPrincipalForm::Image8Click() {}
void TPrincipalForm::Image20Click() {}
void TPrincipalForm::Image27Click() {}
void TPrincipalForm::Image26Click() {}
void TPrincipalForm::Image6Click() {}
void TPrincipalForm::Image21Click() {}
