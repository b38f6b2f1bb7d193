// The main window for those who work it without a mouse: the keys of its
// commands, and the names assistive technologies read.
#include "app/CommandShortcuts.h"
#include "app/KeyboardOrder.h"
#include "app/PrincipalForm.h"
#include "imaging/view/ImageAdapter.h"
#include "widgets/ClickableIcon.h"
#include "widgets/ExTrackBar.h"

#include <QSlider>

// The keys of the main window's commands (F1 stays with the help component),
// and the order Tab goes through its controls: column by column, each from
// the top, then the sliders and the banner's link.
void TPrincipalForm::buildShortcuts()
{
    bindCommandKeys(this, Image2);
    setKeyboardOrder(this, {Image6, Image12, Image4, Image32, Image5, Image14, Image1,
                            Image8, Image20, Image27, Image29, Image31, Image33, Image30, ImageQuitter, Image2,
                            Image21, Image26, Image22, Image23, Image24, Image25,
                            TrackBarCOMPRESS->slider(), TrackBarPRINT->slider(),
                            findChild<QWidget*>(QStringLiteral("LabelMail"))});
}

// What assistive technologies read: the panes, and the icons whose hint is
// the same for both panes, or that have none.
void TPrincipalForm::nameForAssistiveTechnologies()
{
    Image1->setAccessibleName(QStringLiteral("Image source"));
    Image2->setAccessibleName(QStringLiteral("Image résultat"));
    const struct {
        ClickableIcon* icon;
        const char* name;
    } names[] = {
        {Image6, "Effacer l'image source"},   {Image21, "Effacer l'image résultat"},
        {Image4, "Couper l'image source"},    {Image22, "Couper l'image résultat"},
        {Image32, "Copier l'image source"},   {Image23, "Copier l'image résultat"},
        {Image5, "Coller l'image source"},    {Image24, "Coller l'image résultat"},
        {Image14, "Imprimer l'image source"}, {Image25, "Imprimer l'image résultat"},
        {Image33, "Aide"},                    {Image30, "À propos"},
    };
    for (const auto& entry : names)
        entry.icon->setAccessibleName(QString::fromUtf8(entry.name));
}
