// The main window for those who work it without a mouse: the keys of its
// commands, and the names assistive technologies read.
#include "app/CommandShortcuts.h"
#include "app/PrincipalForm.h"
#include "imaging/view/ImageAdapter.h"
#include "widgets/ClickableIcon.h"

// The keys of the main window's commands; F1 stays with the help component.
void TPrincipalForm::buildShortcuts()
{
    const CommandShortcut shortcuts[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_O), Image8},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), Image20},
        {QKeySequence(Qt::CTRL | Qt::Key_S), Image27},
        {QKeySequence(Qt::CTRL | Qt::Key_I), Image29},
        {QKeySequence(Qt::CTRL | Qt::Key_E), Image31},
        {QKeySequence(Qt::CTRL | Qt::Key_P), Image25},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), Image14},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), ImageQuitter},
    };
    for (const CommandShortcut& shortcut : shortcuts)
        bindCommandShortcut(this, shortcut);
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
