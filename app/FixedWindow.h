#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>

#include <functional>

class QWidget;

// "MS Sans Serif" 11 pixels high: the font of the program's windows, made
// once.
const QFont& windowFont();
// A font of the family at a height in pixels.
QFont pixelFont(const QString& family, int pixels, bool bold = false);

// What the program's fixed-size windows are set up with.
struct FixedWindowSettings {
    QString name;  // the object name, the window's instance name
    QString caption;
    QSize clientSize;
    QColor background;
    // The main and the export window have the system menu beside the close button.
    bool systemMenu = false;
    // The about dialog keeps the application's font.
    bool windowFont = true;
    // What a right click anywhere on the window does, run as a command;
    // empty for nothing.
    std::function<void()> rightClick;
};

// A dialog border (fixed size, the close button only: the program's own
// title bar where it draws it, app/TitleBar.h), the caption, the font and the
// background; the window is centred on the screen the first time it
// is shown, and later showings keep the place where it was last.
void setUpFixedWindow(QWidget* window, const FixedWindowSettings& settings);
