/*
 * Supplies Qt's accessibility layer with its own interfaces for a few kinds of widget.
 * installWindowAccessibility registers windowInterface as a factory; Qt then hands it an object,
 * and it either picks an interface by the object's type or returns null to leave the choice to Qt.
 * A label reaches AccessibleField only through the property that markAsField sets. Qt keeps the
 * interface it first gets for an object, so a label has to be marked before anything asks for its
 * interface.
 */
#include "app/AccessibleWindows.h"

#include "app/HelpLinks.h"
#include "app/HelpViewer.h"
#include "app/PrincipalForm.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QTextBrowser>

namespace {

const char* const kFieldProperty = "corveluneField";

// A value label read as a read-only text, whose text interface is its text.
class AccessibleField : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleField(QLabel* label) : QAccessibleWidget(label, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast is needed because the result is a void pointer: the text interface is the
        // second base, so its address differs from this.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        // The role is EditableText, so the state has to say that the text can be neither edited
        // nor focused.
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.editable = false;
        state.focusable = false;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        // Other kinds, such as the name, go to the base, which finds the accessible name that
        // markAsField set.
        if (kind == QAccessible::Value)
            return label()->text();
        return QAccessibleWidget::text(kind);
    }

    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        // The end offset is exclusive: 2 and 5 on "abcdef" give "cde".
        return label()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(label()->text().size()); }
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // No attributes, so the whole text is one run. The end is never before the offset asked: 12
    // characters and offset 20 give the range 0 to 20.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = qMax(offset, characterCount());
        return {};
    }

private:
    QLabel* label() const { return static_cast<QLabel*>(widget()); }
};

QAccessibleInterface* windowInterface(const QString&, QObject* object)
{
    if (auto* form = qobject_cast<TPrincipalForm*>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    if (auto* viewer = qobject_cast<HelpViewer*>(object))
        return new QAccessibleWidget(viewer, QAccessible::Window);
    if (auto* browser = qobject_cast<QTextBrowser*>(object); browser && HelpLinks::of(browser))
        return HelpLinks::of(browser)->documentInterface();
    if (auto* label = qobject_cast<QLabel*>(object); label && label->property(kFieldProperty).toBool())
        return new AccessibleField(label);
    return nullptr;
}

}  // namespace

void installWindowAccessibility()
{
    // The static's initialiser runs once, so repeated calls register the factory a single time;
    // the comma expression only gives it a value.
    static const bool installed = (QAccessible::installFactory(windowInterface), true);
    (void)installed;
}

void markAsField(QLabel* value, QLabel* caption)
{
    // Set before the name, since changing the name can already make Qt ask for the label's
    // interface.
    value->setProperty(kFieldProperty, true);
    value->setAccessibleName(caption->text());
    caption->setBuddy(value);
}
