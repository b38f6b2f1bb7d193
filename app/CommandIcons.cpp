/*
 * Makes one command icon for a window, places it and ties its click to a handler through
 * bindCommand, so that an exception from the handler ends in the error box.
 */
#include "app/CommandIcons.h"

#include "app/CommandGuard.h"
#include "widgets/ClickableIcon.h"

ClickableIcon* makeCommandIcon(QWidget* window, const char* name, const char* picture, const char* hint, QPoint at,
                               std::function<void()> handler)
{
    auto* icon = new ClickableIcon(QString::fromLatin1(name),
                                    QStringLiteral(":/icons/%1.svg").arg(QLatin1String(picture)),
                                    QString::fromUtf8(hint), window);
    icon->move(at);
    // The window is the connection's context, so the handler is not called once the window is
    // destroyed.
    bindCommand(icon, &ClickableIcon::clicked, window, std::move(handler));
    return icon;
}
