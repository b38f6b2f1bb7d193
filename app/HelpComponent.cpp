/*
 * Ties F1 and the program's help requests to one HelpViewer, made at the first request and reused
 * after. An application-wide event filter picks out the watched window's F1, a context number is
 * looked up from the focused widget outwards, and the viewer shows that context's page. The help
 * name and its resolved path are set together, so both kinds of request look in the same help.
 */
#include "app/HelpComponent.h"

#include "app/HelpViewer.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QWidget>

THHComp::THHComp(QObject* parent) : QObject(parent), form_(qobject_cast<QWidget*>(parent))
{
    setObjectName(QStringLiteral("HHComp1"));
    setHelpFile(QStringLiteral("help/index.html"));
    // Keyboard preview: key presses are seen here before any control of the
    // window gets them.
    if (form_)
        qApp->installEventFilter(this);
}

THHComp::~THHComp()
{
    // qApp is null once the application object is gone.
    if (qApp)
        qApp->removeEventFilter(this);
    closeAll();
}

void THHComp::setHelpFile(const QString& name)
{
    helpFile_ = name;
    fullHelpPath_ = HelpViewer::resolve(name);
}

void THHComp::displayIndex()
{
    ensureViewer().showIndex(helpFile_);
}

void THHComp::displayContext(int context)
{
    ensureViewer().showContext(fullHelpPath_, context);
}

void THHComp::closeAll()
{
    if (viewer_)
        viewer_->closeAll();
}

HelpViewer& THHComp::ensureViewer()
{
    if (!viewer_)
        viewer_ = std::make_unique<HelpViewer>(form_);
    return *viewer_;
}

int THHComp::helpContextOf(const QObject* object)
{
    return object ? object->property("helpContext").toInt() : 0;
}

// The first non-zero context wins: a field without one inside a panel with 12 gives 12. Ancestors
// between that direct parent and the window are not asked.
int THHComp::activeHelpContext() const
{
    const QWidget* active = form_->focusWidget();
    if (const int context = helpContextOf(active))
        return context;
    if (active && active->parentWidget()) {
        if (const int context = helpContextOf(active->parentWidget()))
            return context;
    }
    return helpContextOf(form_);
}

bool THHComp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sees the whole application's events; keys typed in other windows, the help viewer
    // included, pass through untouched.
    if (!widget || widget->window() != form_)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    constexpr Qt::KeyboardModifiers kModifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if (key->key() != Qt::Key_F1 || (key->modifiers() & kModifiers))
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Keeps shortcuts from taking F1 before the key press comes here.
        event->accept();
        return true;
    }
    if (!helpFile_.isEmpty())
        displayContext(activeHelpContext());
    return true;
}
