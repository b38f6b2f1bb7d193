#include "app/PrincipalForm.h"

void TPrincipalForm::Image32Click() {}
void TPrincipalForm::Image4Click() {}
void TPrincipalForm::Image5Click() {}
void TPrincipalForm::Image23Click() {}
void TPrincipalForm::Image22Click() {}
void TPrincipalForm::Image24Click() {}
