/*
 * Prints either pane of the main window on the default printer, once the user has said yes. The
 * handlers load a report held by windows() and then print it: one for the source picture, the
 * other for several copies of the result.
 */
#include "app/PrincipalForm.h"

#include "app/WindowSet.h"
#include "imaging/view/ImageAdapter.h"
#include "printing/DefaultPrinter.h"
#include "printing/PrintReportImage.h"
#include "printing/PrintReportImagePlus.h"
#include "widgets/ExTrackBar.h"

namespace {

const QString kPrintQuestion = QStringLiteral("Voulez-vous vraiment imprimer cette image ?            ");

}  // namespace

void TPrincipalForm::Image14Click()
{
    // While a file is being read the pane may show only a preview; waiting first puts the whole
    // picture on paper.
    awaitWholePicture();
    if (!Image1->Picture().hasGraphic())
        return;
    if (AskConfirmation(kPrintQuestion, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return;
    TPrintReportImage& report = *windows().PrintReportImage;
    report.PrintImage1.setPicture(&Image1->Picture());
    printOnDefaultPrinter(report);
}

// Needs no wait, since reading a file changes the source pane only.
void TPrincipalForm::Image25Click()
{
    if (!Image2->Picture().hasGraphic())
        return;
    if (AskConfirmation(kPrintQuestion, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return;
    const int count = TrackBarPRINT->position();
    TPrintReportImagePlus& report = *windows().PrintReportImagePlus;
    report.fillSlots(Image2->Picture(), count);
    printOnDefaultPrinter(report);
}
