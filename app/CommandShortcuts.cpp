/*
 * Holds the keys of each window as a table and turns the table into shortcuts. The helpers click
 * and move build the rows, commandKeys finds a table by the window's object name, and
 * bindCommandKeys walks it, telling the icons their keys and connecting each shortcut to a slider
 * or an icon. Widgets are looked up by object name, so the window and its widgets must exist and
 * be named before bindCommandKeys runs.
 */
#include "app/CommandShortcuts.h"

#include "widgets/ClickableIcon.h"
#include "widgets/ExTrackBar.h"

#include <QShortcut>
#include <QSlider>
#include <QWidget>

#include <map>

namespace {

QKeySequence ctrl(Qt::Key key)
{
    return QKeySequence(Qt::CTRL | key);
}

QKeySequence ctrlShift(Qt::Key key)
{
    return QKeySequence(Qt::CTRL | Qt::SHIFT | key);
}

// A null resultIcon means that the keys click the same icon whatever has the focus.
CommandKey click(QKeySequence keys, const char* icon, const char* resultIcon = nullptr)
{
    CommandKey key;
    key.keys = keys;
    key.icon = icon;
    key.resultIcon = resultIcon;
    return key;
}

CommandKey move(QKeySequence keys, const char* slider, int step)
{
    CommandKey key;
    key.keys = keys;
    key.slider = slider;
    key.step = step;
    return key;
}

// The sliders also move without the focus: Alt with the left and right
// arrows for the quality, with the down and up arrows for the copies.
void addSliderKeys(std::vector<CommandKey>& keys)
{
    keys.push_back(move(QKeySequence(Qt::ALT | Qt::Key_Left), "TrackBarCOMPRESS", -1));
    keys.push_back(move(QKeySequence(Qt::ALT | Qt::Key_Right), "TrackBarCOMPRESS", +1));
    keys.push_back(move(QKeySequence(Qt::ALT | Qt::Key_Down), "TrackBarPRINT", -1));
    keys.push_back(move(QKeySequence(Qt::ALT | Qt::Key_Up), "TrackBarPRINT", +1));
}

std::vector<CommandKey> mainWindowKeys()
{
    std::vector<CommandKey> keys = {
        click(ctrl(Qt::Key_O), "Image8"),
        click(ctrlShift(Qt::Key_C), "Image20"),
        click(ctrl(Qt::Key_S), "Image27"),
        click(ctrl(Qt::Key_I), "Image29"),
        click(ctrl(Qt::Key_E), "Image31"),
        click(ctrl(Qt::Key_P), "Image25"),
        click(ctrlShift(Qt::Key_P), "Image14"),
        click(ctrl(Qt::Key_Q), "ImageQuitter"),
        click(QKeySequence(Qt::Key_Delete), "Image6", "Image21"),
        click(ctrl(Qt::Key_X), "Image4", "Image22"),
        click(ctrl(Qt::Key_C), "Image32", "Image23"),
        click(ctrl(Qt::Key_V), "Image5", "Image24"),
        click(QKeySequence(Qt::Key_F5), "Image12"),
        click(ctrl(Qt::Key_R), "Image26"),
        click(ctrlShift(Qt::Key_A), "Image30"),
    };
    CommandKey help = click(QKeySequence(Qt::Key_F1), "Image33");
    help.watchedElsewhere = true;
    keys.push_back(help);
    addSliderKeys(keys);
    return keys;
}

std::vector<CommandKey> exportWindowKeys()
{
    // Icon names count per window: Image8 answers Ctrl+O in the main window's table and Delete
    // here.
    std::vector<CommandKey> keys = {
        click(ctrlShift(Qt::Key_C), "Image20"),
        click(ctrl(Qt::Key_S), "Image18"),
        click(QKeySequence(Qt::Key_Delete), "Image8"),
    };
    addSliderKeys(keys);
    return keys;
}

template <class Widget>
Widget* child(QWidget* window, const char* name)
{
    // A null name must not reach findChild: it would become a null string, which matches any name,
    // and the first widget of the type would come back.
    return name ? window->findChild<Widget*>(QString::fromLatin1(name)) : nullptr;
}

void tellKeys(ClickableIcon* icon, const QKeySequence& keys, const QString& description)
{
    if (!icon)
        return;
    icon->setKeyBinding(keys);
    icon->setAccessibleDescription(description);
}

}  // namespace

QString keysText(const QKeySequence& keys)
{
    return keys.toString(QKeySequence::NativeText);
}

const std::vector<CommandKey>& commandKeys(const QString& window)
{
    // Both tables are built once, at the first call, and live until the program ends, so the
    // returned reference stays valid.
    static const std::map<QString, std::vector<CommandKey>> kKeys = {
        {QStringLiteral("PrincipalForm"), mainWindowKeys()},
        {QStringLiteral("PrincipalFormBis"), exportWindowKeys()},
    };
    static const std::vector<CommandKey> kNone;
    const auto found = kKeys.find(window);
    // An unknown name gets the shared empty table, so bindCommandKeys then binds nothing.
    return found == kKeys.end() ? kNone : found->second;
}

void bindCommandKeys(QWidget* window, QWidget* resultPane)
{
    for (const CommandKey& key : commandKeys(window->objectName())) {
        auto* icon = child<ClickableIcon>(window, key.icon);
        auto* resultIcon = child<ClickableIcon>(window, key.resultIcon);
        const QString text = keysText(key.keys);
        tellKeys(icon, key.keys, text);
        tellKeys(resultIcon, key.keys, text + QStringLiteral(", l'image résultat ayant le focus"));
        // The icon has been told its key above; the row gets no shortcut, since the key is handled
        // elsewhere.
        if (key.watchedElsewhere)
            continue;

        auto* shortcut = new QShortcut(key.keys, window);
        // Active whichever child of the window has the focus, which is what lets the sliders move
        // without it.
        shortcut->setContext(Qt::WindowShortcut);
        if (auto* bar = child<TExTrackBar>(window, key.slider)) {
            // Only the sign of step counts; the distance is the slider's own single step. A step
            // of -1 triggers SliderSingleStepSub.
            const auto action = key.step < 0 ? QAbstractSlider::SliderSingleStepSub
                                             : QAbstractSlider::SliderSingleStepAdd;
            QObject::connect(shortcut, &QShortcut::activated, bar, [bar, action]() { bar->slider()->triggerAction(action); });
        } else if (icon) {
            // The focus is read at each key press, not when binding: Delete in the main window
            // clicks Image21 while the result pane has the focus and Image6 otherwise. The icon is
            // the connection's context, but the panes and the result icon are held as plain
            // pointers and must live as long as it does.
            QObject::connect(shortcut, &QShortcut::activated, icon, [window, resultPane, icon, resultIcon]() {
                if (resultIcon && resultPane && window->focusWidget() == resultPane)
                    resultIcon->click();
                else
                    icon->click();
            });
        }
    }
}
