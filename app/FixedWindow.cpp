#include "app/FixedWindow.h"

#include "app/CommandGuard.h"
#include "app/WindowPlacement.h"
#include "imaging/FontSubstitutes.h"

#include <QContextMenuEvent>
#include <QDialog>

namespace {

// Centres the window at its first showing and turns a context-menu request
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
    Qt::WindowFlags flags = (qobject_cast<QDialog*>(window) ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint
                            | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (settings.systemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint;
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
