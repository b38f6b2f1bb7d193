#pragma once

#include <QKeySequence>
#include <QString>

#include <vector>

class QWidget;

// One key of a window. Every key the program has is listed here: the windows
// bind them from this table, tell them to assistive technologies as the
// icons' key bindings and descriptions, and the help pages' tables of keys
// are checked against it.
struct CommandKey {
    QKeySequence keys;
    // The object name of the icon the keys click: they run exactly what a
    // click runs, confirmations included.
    const char* icon = nullptr;
    // The icon clicked instead while the result pane has the focus (the pane
    // commands act on the pane that has the focus, on the source otherwise).
    const char* resultIcon = nullptr;
    // The object name of a slider moved by one step, down (-1) or up (+1),
    // whatever has the focus.
    const char* slider = nullptr;
    int step = 0;
    // Keys another part of the window watches (F1, the help component): only
    // told as the icon's binding.
    bool watchedElsewhere = false;
};

// The keys of a window, by its instance name; none for a window without keys.
const std::vector<CommandKey>& commandKeys(const QString& window);

// Binds every key of the window's table. resultPane is the pane whose focus
// turns a pane command to the result icon. The icons' key bindings and
// descriptions say their keys.
void bindCommandKeys(QWidget* window, QWidget* resultPane);

// The keys as the program writes them (French key names: "Ctrl+Maj+C", "Suppr").
QString keysText(const QKeySequence& keys);
