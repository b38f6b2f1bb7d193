#include "app/PrincipalForm.h"

void TPrincipalForm::Image30Click() {}
void TPrincipalForm::Image33Click() {}
