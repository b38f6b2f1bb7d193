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

WindowSet& Windows()
{
    return windowSet;
}

void CreateWindowSet()
{
    windowSet.PrincipalForm = new TPrincipalForm();
    windowSet.PrincipalFormBis = new TPrincipalFormBis(windowSet.PrincipalForm);
    windowSet.ProposForm = new TProposForm(windowSet.PrincipalForm);
    windowSet.InformationForm = new TInformationForm(windowSet.PrincipalForm);
    windowSet.PrintReportImage = new TPrintReportImage();
    windowSet.PrintReportImagePlus = new TPrintReportImagePlus();
}

void DestroyWindowSet()
{
    delete windowSet.PrintReportImagePlus;
    delete windowSet.PrintReportImage;
    delete windowSet.PrincipalForm;  // owns the three dialogs
    windowSet = WindowSet{};
}
