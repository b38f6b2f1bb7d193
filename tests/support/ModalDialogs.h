#pragma once

#include <QString>
#include <functional>

class QWidget;

// Modal dialogs run their own event loop, so a test answers them from a timer:
// once a modal widget is shown, action is called with it (on the event loop).
// Gives up after timeoutMs without calling action.
void whenModalShown(std::function<void(QWidget* dialog)> action, int timeoutMs = 10000);

// Clicks the push button of a dialog whose text is `text` (e.g. "&Oui").
// Returns false when there is none.
bool clickDialogButton(QWidget* dialog, const QString& text);

// Whether a modal dialog is shown right now.
QWidget* activeModal();
