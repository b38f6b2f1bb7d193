/*
 * Opens the about dialog modally and the help index from two commands.
 */
#include "app/HelpComponent.h"
#include "app/PrincipalForm.h"
#include "app/ProposForm.h"
#include "app/WindowSet.h"

void TPrincipalForm::Image30Click()
{
    windows().ProposForm->exec();
}

void TPrincipalForm::Image33Click()
{
    HHComp1->displayIndex();
}
