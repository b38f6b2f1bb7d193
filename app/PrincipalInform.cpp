#include "imaging/FileFacts.h"
#include "app/InformationForm.h"
#include "app/PrincipalForm.h"
#include "app/WindowSet.h"
#include "imaging/view/ImageAdapter.h"

// Informer: fills the information dialog from the source pane and the current
// file name, then shows it modally.
void TPrincipalForm::Image29Click()
{
    awaitWholePicture();
    if (!Image1->Picture().hasGraphic())
        return;
    const QString fileName = OpenDialogJPG.fileName;
    if (fileName.isEmpty())
        return;

    TInformationForm* form = windows().InformationForm;
    form->Image1->setPicture(&Image1->Picture());
    const Picture& picture = Image1->Picture();
    form->writeFacts(fileFactsOf(fileName, QSize(picture.width(), picture.height())));
    form->exec();
    setActiveControl(Panel1);
}
