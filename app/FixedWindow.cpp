#include "app/FixedWindow.h"

#include "app/CommandGuard.h"
#include "app/TitleBar.h"
#include "app/WindowPlacement.h"
#include "imaging/FontSubstitutes.h"

#include <QContextMenuEvent>
#include <QDialog>

namespace {

// Gives the window its own title bar where the program draws it, and
// centres the window, at its first showing (when all its controls are made);
// turns a context-menu request
// (a right click on the window or on any of its controls) into its action.
class FixedWindowEvents : public QObject {
public:
    FixedWindowEvents(QWidget* window, std::function<void()> rightClick)
        : QObject(window), window_(window), rightClick_(std::move(rightClick))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Show && !placed_) {
            placed_ = true;
            if (drawsOwnTitleBars())
                addTitleBar(window_);
            centreOnScreen(window_);
        } else if (event->type() == QEvent::ContextMenu && rightClick_) {
            // The context menu has no items: only its pop-up event acts.
            event->accept();
            runCommand(rightClick_);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
    std::function<void()> rightClick_;
    bool placed_ = false;
};

}  // namespace

const QFont& windowFont()
{
    static const QFont font = pixelFont(QStringLiteral("MS Sans Serif"), 11);
    return font;
}

QFont pixelFont(const QString& family, int pixels, bool bold)
{
    QFont font(installedFamily(family));
    font.setPixelSize(pixels);
    if (bold)
        font.setBold(true);
    return font;
}

void setUpFixedWindow(QWidget* window, const FixedWindowSettings& settings)
{
    window->setObjectName(settings.name);
    Qt::WindowFlags flags = qobject_cast<QDialog*>(window) ? Qt::Dialog : Qt::Window;
    if (drawsOwnTitleBars()) {
        // Qt's Wayland decoration leaves out only the frameless windows (the
        // others, help and Qt's own dialogs, keep it); Qt drops the frameless
        // hint beside any title bar hint.
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        if (settings.systemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint;
    }
    window->setWindowFlags(flags);
    window->setFixedSize(settings.clientSize);
    window->setWindowTitle(settings.caption);
    if (settings.windowFont)
        window->setFont(windowFont());
    QPalette colours = window->palette();
    colours.setColor(QPalette::Window, settings.background);
    window->setPalette(colours);
    window->setAutoFillBackground(true);
    window->installEventFilter(new FixedWindowEvents(window, settings.rightClick));
}
