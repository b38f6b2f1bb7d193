/*
 * Gives the icon, link label and text fader of this folder their own accessible interfaces. Qt
 * calls the registered factory with an object, and the factory picks the matching interface by the
 * object's type. The interfaces hold no copies: names, addresses and shortcuts are read from the
 * widget at each request. Press actions of the icon and the link go through one helper that queues
 * the call and checks for modal dialogs when it is delivered.
 */
#include "widgets/AccessibleWidgets.h"

#include "widgets/AsUrlLabel.h"
#include "widgets/ClickableIcon.h"
#include "widgets/TextFader.h"

#include <QAccessible>
#include <QApplication>
#include <QAccessibleWidget>

namespace {

// Whether a modal window other than the widget's own keeps the mouse from it.
bool blockedByModal(const QWidget* widget)
{
    // Null when no modal window is up, and then nothing is blocked. A widget inside the modal
    // window is not blocked either.
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != widget->window();
}

// The press action runs later on the event loop: a command may open a modal
// dialog, and the assistive technology waiting for the answer to its request
// must not wait for that dialog to close. Like a click, it does nothing while
// another window's modal dialog is up.
template <class Widget>
void pressLater(Widget* widget, void (Widget::*press)())
{
    // The widget is the context of the queued call, so Qt drops the call if the widget is
    // destroyed before it is delivered.
    QMetaObject::invokeMethod(
        widget,
        [widget, press]() {
            // Checked on delivery and not on request, so a dialog that opened in between still
            // counts.
            if (!blockedByModal(widget))
                (widget->*press)();
        },
        Qt::QueuedConnection);
}

class AccessibleIcon : public QAccessibleWidget {
public:
    explicit AccessibleIcon(ClickableIcon* icon) : QAccessibleWidget(icon, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            pressLater(icon(), &ClickableIcon::click);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action != pressAction() || icon()->keyBinding().isEmpty())
            return {};
        return {icon()->keyBinding().toString(QKeySequence::NativeText)};
    }

private:
    // The cast holds because the constructor accepts nothing but a ClickableIcon.
    ClickableIcon* icon() const { return static_cast<ClickableIcon*>(widget()); }
};

class AccessibleLink : public QAccessibleWidget {
public:
    explicit AccessibleLink(TAsUrlLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override
    {
        // A name set explicitly on the label wins over its visible text and is returned by the
        // base class below.
        if (kind == QAccessible::Name && link()->accessibleName().isEmpty())
            return link()->text();
        if (kind == QAccessible::Value)
            return link()->address();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            pressLater(link(), &TAsUrlLabel::activate);
    }

private:
    TAsUrlLabel* link() const { return static_cast<TAsUrlLabel*>(widget()); }
};

class AccessibleFader : public QAccessibleWidget {
public:
    explicit AccessibleFader(TTextFader* fader) : QAccessibleWidget(fader, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) {
            const auto* fader = static_cast<const TTextFader*>(widget());
            // value() gives an empty string when the index is out of range, so a fader without
            // lines has an empty name.
            return fader->lines().value(fader->currentLine());
        }
        return QAccessibleWidget::text(kind);
    }
};

// Null tells Qt that the object is not handled here, so it goes on to its other factories.
QAccessibleInterface* widgetInterface(const QString&, QObject* object)
{
    if (auto* icon = qobject_cast<ClickableIcon*>(object))
        return new AccessibleIcon(icon);
    if (auto* link = qobject_cast<TAsUrlLabel*>(object))
        return new AccessibleLink(link);
    if (auto* fader = qobject_cast<TTextFader*>(object))
        return new AccessibleFader(fader);
    return nullptr;
}

}  // namespace

void installWidgetAccessibility()
{
    // The static is initialised once, so the factory is registered on the first call and later
    // calls do nothing. The comma supplies a value, as installFactory() returns none.
    static const bool installed = (QAccessible::installFactory(widgetInterface), true);
    (void)installed;
}
