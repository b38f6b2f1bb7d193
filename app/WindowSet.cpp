#include "app/WindowSet.h"

#include "app/InformationForm.h"
#include "app/PrincipalForm.h"
#include "app/PrincipalFormBis.h"
#include "app/ProposForm.h"
#include "printing/PrintReportImage.h"
#include "printing/PrintReportImagePlus.h"

namespace {
WindowSet windowSet;
}

WindowSet& windows()
{
    return windowSet;
}

void createWindowSet()
{
    windowSet.PrincipalForm = new TPrincipalForm();
    windowSet.PrincipalFormBis = new TPrincipalFormBis(windowSet.PrincipalForm);
    windowSet.ProposForm = new TProposForm(windowSet.PrincipalForm);
    windowSet.InformationForm = new TInformationForm(windowSet.PrincipalForm);
    windowSet.PrintReportImage = new TPrintReportImage();
    windowSet.PrintReportImagePlus = new TPrintReportImagePlus();
}

void destroyWindowSet()
{
    delete windowSet.PrintReportImagePlus;
    delete windowSet.PrintReportImage;
    delete windowSet.PrincipalForm;  // owns the three dialogs
    windowSet = WindowSet{};
}
