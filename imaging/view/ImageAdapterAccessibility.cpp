/*
 * Plugs a factory into Qt's accessibility layer so that picture panes are presented as graphics,
 * and words the size text that goes with them.
 */
#include "imaging/view/ImageAdapterAccessibility.h"

#include "imaging/Picture.h"
#include "imaging/view/ImageAdapter.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

QAccessibleInterface* imageAdapterInterface(const QString&, QObject* object)
{
    if (auto* pane = qobject_cast<TImageAdapter*>(object))
        return new QAccessibleWidget(pane, QAccessible::Graphic);
    return nullptr;
}

}  // namespace

QString pictureDescription(const Picture& picture)
{
    if (!picture.hasGraphic())
        return QStringLiteral("vide");
    return QStringLiteral("%1 x %2 pixels").arg(picture.width()).arg(picture.height());
}

void installImageAdapterAccessibility()
{
    // The static's initialiser runs on the first call only, so later calls register no second
    // factory.
    static const bool installed = (QAccessible::installFactory(imageAdapterInterface), true);
    (void)installed;
}
