#include "app/ClipboardExchange.h"
#include "app/PrincipalForm.h"
#include "imaging/view/ImageAdapter.h"

#include <QClipboard>
#include <QGuiApplication>

// Copier, Couper and Coller of the two panes. The source pane's copy consults
// the current file name, the result pane's the save file name.

void TPrincipalForm::Image32Click()
{
    copyPicture(*QGuiApplication::clipboard(), Image1->Picture(), OpenDialogJPG.fileName);
}

void TPrincipalForm::Image4Click()
{
    Image32Click();
    Image1->setPicture(nullptr);
}

void TPrincipalForm::Image5Click()
{
    pastePicture(*QGuiApplication::clipboard(), Image1->Picture());
}

void TPrincipalForm::Image23Click()
{
    copyPicture(*QGuiApplication::clipboard(), Image2->Picture(), SaveDialog1.fileName);
}

void TPrincipalForm::Image22Click()
{
    Image23Click();
    Image2->setPicture(nullptr);
}

void TPrincipalForm::Image24Click()
{
    pastePicture(*QGuiApplication::clipboard(), Image2->Picture());
}
