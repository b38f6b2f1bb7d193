#include "app/ClipboardExchange.h"
#include "app/PictureLoading.h"
#include "app/PrincipalForm.h"
#include "common/Errors.h"
#include "imaging/Graphic.h"
#include "imaging/Picture.h"
#include "imaging/view/ImageAdapter.h"

#include <QClipboard>
#include <QGuiApplication>

// Copier, Couper and Coller of the two panes. The source pane's copy consults
// the current file name, the result pane's the save file name.

void TPrincipalForm::Image32Click()
{
    awaitWholePicture();
    copyPicture(*QGuiApplication::clipboard(), Image1->Picture(), OpenDialogJPG.fileName);
}

void TPrincipalForm::Image4Click()
{
    Image32Click();
    Image1->setPicture(nullptr);
}

void TPrincipalForm::Image5Click()
{
    pasteInto(Image1);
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
    pasteInto(Image2);
}

// Another program's picture is read by a decoding worker, the window living
// meanwhile; the pane keeps what it had until the picture is there.
void TPrincipalForm::pasteInto(TImageAdapter* pane)
{
    giveUpReading();
    const QClipboard& clipboard = *QGuiApplication::clipboard();
    std::optional<PastedFile> file = pastedFile(clipboard);
    if (!file) {
        pastePicture(clipboard, pane->Picture());
        return;
    }
    pictureLoading_->startBytes(file->bytes, file->extension, [this, pane]() { showPasted(pane); });
}

void TPrincipalForm::showPasted(TImageAdapter* pane)
{
    std::unique_ptr<Graphic> graphic;
    try {
        graphic = pictureLoading_->take();
    } catch (const Exception&) {
        // A picture that does not read pastes nothing, as an empty clipboard.
    }
    pasteGraphic(std::move(graphic), pane->Picture());
    pane->repaint();
}
