#include "app/CommandShortcuts.h"

#include "widgets/ClickableIcon.h"

#include <QShortcut>

void bindCommandShortcut(QWidget* window, const CommandShortcut& shortcut)
{
    auto* keys = new QShortcut(shortcut.keys, window);
    keys->setContext(Qt::WindowShortcut);
    QObject::connect(keys, &QShortcut::activated, shortcut.icon, &ClickableIcon::click);
    shortcut.icon->setKeyBinding(shortcut.keys);
}
