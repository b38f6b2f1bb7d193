#include "app/PrincipalForm.h"

void TPrincipalForm::Image14Click() {}
void TPrincipalForm::Image25Click() {}
