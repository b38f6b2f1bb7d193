#pragma once

#include <QList>
#include <QString>

class QAccessibleInterface;
class QObject;

// The accessible interface of an object; the test stops when it has none.
QAccessibleInterface* accessible(QObject* object);
QString accessibleNameOf(QObject* object);
QString accessibleDescriptionOf(QObject* object);
// Every object of an accessible tree, the root first.
QList<QAccessibleInterface*> accessibleTree(QAccessibleInterface* root);
