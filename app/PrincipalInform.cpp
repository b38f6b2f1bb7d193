#include "app/PrincipalForm.h"

void TPrincipalForm::Image29Click() {}
