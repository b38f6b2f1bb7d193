#include "app/WindowSet.h"

#include "app/InformationForm.h"
#include "app/PrincipalForm.h"
#include "app/PrincipalFormBis.h"
#include "app/ProposForm.h"
#include "printing/QuickReportImage.h"
#include "printing/QuickReportImagePlus.h"

namespace {
TWindowSet windowSet;
}

TWindowSet& Windows()
{
    return windowSet;
}

void CreateWindowSet()
{
    windowSet.PrincipalForm = new TPrincipalForm();
    windowSet.PrincipalFormBis = new TPrincipalFormBis(windowSet.PrincipalForm);
    windowSet.ProposForm = new TProposForm(windowSet.PrincipalForm);
    windowSet.InformationForm = new TInformationForm(windowSet.PrincipalForm);
    windowSet.QuickReportImage = new TQuickReportImage();
    windowSet.QuickReportImagePlus = new TQuickReportImagePlus();
}

void DestroyWindowSet()
{
    delete windowSet.QuickReportImagePlus;
    delete windowSet.QuickReportImage;
    delete windowSet.PrincipalForm;  // owns the three dialogs
    windowSet = TWindowSet{};
}
