#pragma once

class TPrincipalForm;
class TPrincipalFormBis;
class TProposForm;
class TInformationForm;
class TPrintReportImage;
class TPrintReportImagePlus;

// The program-wide set of windows and reports, created once at start in this
// order and destroyed at the end. Commands reach the other windows through it.
struct WindowSet {
    TPrincipalForm* PrincipalForm = nullptr;
    TPrincipalFormBis* PrincipalFormBis = nullptr;
    TProposForm* ProposForm = nullptr;
    TInformationForm* InformationForm = nullptr;
    TPrintReportImage* PrintReportImage = nullptr;
    TPrintReportImagePlus* PrintReportImagePlus = nullptr;
};

WindowSet& windows();
void createWindowSet();
void destroyWindowSet();

// The program's start creates the set in two steps, so that the main window
// is on the screen sooner: the main window, then, once it is shown, the
// others in order right after its first frame, before the user can reach them.
void createMainWindow();
void createOtherWindowsAfterFirstFrame();
