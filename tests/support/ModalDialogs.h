#pragma once

#include <QMessageBox>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <type_traits>

// The modal widget shown right now, if any.
QWidget* activeModal();

// Calls tryAction with each modal widget shown, from a timer on the event
// loop, until it returns true. Gives up after timeoutMs, as soon as the test
// function (or data row) that asked has ended, so that an answer never
// reaches another test's dialog, or at forgetPendingAnswers().
void pollForModal(std::function<bool(QWidget* modal)> tryAction, int timeoutMs);

// Drops every answer not given yet: a command that showed no dialog leaves
// none behind for the next one.
void forgetPendingAnswers();

// Modal dialogs run their own event loop, so a test answers them from a
// timer: once a modal widget of type Dialog is shown, action is called with
// it, once.
template <class Dialog = QWidget>
void whenModalShown(std::type_identity_t<std::function<void(Dialog*)>> action, int timeoutMs = 20000)
{
    pollForModal(
        [action](QWidget* modal) {
            auto* dialog = qobject_cast<Dialog*>(modal);
            if (dialog)
                action(dialog);
            return dialog != nullptr;
        },
        timeoutMs);
}

// For "this shows no dialog": any modal widget shown within timeoutMs is
// closed, and the flag given back turns true.
std::shared_ptr<bool> watchForModal(int timeoutMs);

// Clicks the button of a dialog whose text is `text` (e.g. "&Oui").
// Returns false when there is none.
bool clickDialogButton(QWidget* dialog, const QString& text);

// What a message box showed.
struct MessageBoxSeen {
    bool shown = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;  // their texts
    QRect frame;
};

// Answers the next message box: "Return" or "Escape" is typed, "close"
// closes it, any other text clicks the button of that text (and closes the
// box when it has none). What the box showed goes to *seen.
void answerMessageBox(std::shared_ptr<MessageBoxSeen> seen, const QString& answer, int timeoutMs = 20000);

// What a file dialog showed.
struct FileDialogSeen {
    bool shown = false;
    QString title;
    QString folder;  // the folder it lists
    QString name;    // the name proposed in its name field
    QString filter;  // the file type chosen
    QPoint topLeft;
    bool previewShown = false;
};

// Answers the next file dialog as a user does: `typed` goes into its name
// field, with the focus there, and Return is pressed; an empty `typed`
// cancels it. What the dialog showed goes to *seen when given.
void answerFileDialog(const QString& typed, std::shared_ptr<FileDialogSeen> seen = {}, int timeoutMs = 20000);
