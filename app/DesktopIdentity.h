#pragma once

#include <QString>

// The name of the program's desktop entry (fr.corvelune.Corvelune.desktop):
// the Wayland app id, the X11 window class and the entry's StartupWMClass,
// by which a desktop ties the windows to the entry's name and icon.
inline const QString kDesktopId = QStringLiteral("fr.corvelune.Corvelune");

// Names the program to the desktop by kDesktopId. Called before the first
// window is made and before the application name is set.
void identifyToDesktop();
