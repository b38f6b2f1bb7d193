/*
 * Reads names, descriptions and whole trees through Qt's accessibility interfaces, ending the
 * process when an object has none.
 */
#include "tests/support/AccessibleQueries.h"

#include <QAccessible>
#include <QObject>

QAccessibleInterface* accessible(QObject* object)
{
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(object);
    if (!interface)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return interface;
}

QString accessibleNameOf(QObject* object)
{
    return accessible(object)->text(QAccessible::Name);
}

QString accessibleDescriptionOf(QObject* object)
{
    return accessible(object)->text(QAccessible::Description);
}

QList<QAccessibleInterface*> accessibleTree(QAccessibleInterface* root)
{
    QList<QAccessibleInterface*> nodes{root};
    // The list is both result and queue, so the order is breadth first. Indexing stays valid while
    // appending makes the list grow; iterators would not. The root must not be null.
    for (qsizetype i = 0; i < nodes.size(); ++i)
        for (int c = 0; c < nodes[i]->childCount(); ++c)
            if (QAccessibleInterface* child = nodes[i]->child(c))
                nodes << child;
    return nodes;
}
