#pragma once

class TPrincipalForm;
class TPrincipalFormBis;
class TProposForm;
class TInformationForm;
class TQuickReportImage;
class TQuickReportImagePlus;

// The program-wide set of windows and reports, created once at start in this
// order and destroyed at the end. Commands reach the other windows through it.
struct TWindowSet {
    TPrincipalForm* PrincipalForm = nullptr;
    TPrincipalFormBis* PrincipalFormBis = nullptr;
    TProposForm* ProposForm = nullptr;
    TInformationForm* InformationForm = nullptr;
    TQuickReportImage* QuickReportImage = nullptr;
    TQuickReportImagePlus* QuickReportImagePlus = nullptr;
};

TWindowSet& Windows();
void CreateWindowSet();
void DestroyWindowSet();
