#pragma once

#include <QPoint>

#include <cstddef>
#include <functional>

class ClickableIcon;
class QWidget;

// One command icon of a window: the member that holds it, its component
// name, its picture among the icon resources, its hint (UTF-8), its top-left
// corner and the handler its click runs.
template <class Window>
struct CommandIcon {
    ClickableIcon* Window::*member;
    const char* name;
    const char* picture;
    const char* hint;
    QPoint at;
    void (Window::*handler)();
};

// A 32 x 32 icon showing :/icons/<picture>.svg at the point; a click runs the
// handler as a command.
ClickableIcon* makeCommandIcon(QWidget* window, const char* name, const char* picture, const char* hint, QPoint at,
                               std::function<void()> handler);

// Makes every icon of the table and stores it in its member.
template <class Window, std::size_t Count>
void buildCommandIcons(Window* window, const CommandIcon<Window> (&icons)[Count])
{
    for (const CommandIcon<Window>& icon : icons) {
        const auto handler = icon.handler;
        window->*icon.member = makeCommandIcon(window, icon.name, icon.picture, icon.hint, icon.at,
                                               [window, handler]() { (window->*handler)(); });
    }
}
