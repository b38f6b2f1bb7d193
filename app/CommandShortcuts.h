#pragma once

#include <QKeySequence>

class ClickableIcon;
class QWidget;

// A key sequence of a window that runs an icon's command: the keys click the
// icon, so they run exactly what a click runs, confirmations included.
// Assistive technologies read the keys as the binding of the icon's press
// action.
struct CommandShortcut {
    QKeySequence keys;
    ClickableIcon* icon;
};

void bindCommandShortcut(QWidget* window, const CommandShortcut& shortcut);
