#include "app/DesktopIdentity.h"

#include <QGuiApplication>
#include <QWindow>

void identifyToDesktop()
{
    QGuiApplication::setDesktopFileName(kDesktopId);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // Qt's X11 class is the application name as it is when the first window
    // is made, kept for every later window; the application name itself is
    // the title that the error boxes show, set right after.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(kDesktopId);
    QWindow first;
    first.create();
    QCoreApplication::setApplicationName(name);
}
