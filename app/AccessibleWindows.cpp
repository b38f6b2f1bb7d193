#include "app/AccessibleWindows.h"

#include "app/HelpViewer.h"
#include "app/PrincipalForm.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

QAccessibleInterface* windowInterface(const QString&, QObject* object)
{
    if (auto* form = qobject_cast<TPrincipalForm*>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    if (auto* viewer = qobject_cast<HelpViewer*>(object))
        return new QAccessibleWidget(viewer, QAccessible::Window);
    return nullptr;
}

}  // namespace

void installWindowAccessibility()
{
    static const bool installed = (QAccessible::installFactory(windowInterface), true);
    (void)installed;
}
