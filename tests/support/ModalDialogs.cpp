/*
 * Answers modal dialogs from timers while the dialog's own event loop holds up the test. Each
 * answer must be set up before the command that opens the dialog; it then polls until a fitting
 * widget shows, time runs out or its round ends. What a dialog showed is kept in shared objects,
 * since the answer runs after the call that set it up has returned.
 */
#include "tests/support/ModalDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

int answersForgotten = 0;

// The running test function and data row, as QtTest names them, and how
// often answers were forgotten: an answer waits only while this stays.
QByteArray answerRound()
{
    // Any change in the three parts makes a waiting answer stale, so a poll only compares this
    // text with the one it saved.
    return QByteArray(QTest::currentTestFunction()) + '/' + QByteArray(QTest::currentDataTag()) + '/'
           + QByteArray::number(answersForgotten);
}

} // namespace

QWidget* activeModal()
{
    // The active modal widget may be hidden, and a hidden one must not be answered.
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : nullptr;
}

void pollForModal(std::function<bool(QWidget*)> tryAction, int timeoutMs)
{
    const QByteArray round = answerRound();
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto poll = std::make_shared<std::function<void()>>();
    // The poll holds itself through the timer only, so that it ends once it
    // stops rescheduling.
    *poll = [=, weak = std::weak_ptr<std::function<void()>>(poll)]() {
        // Checked before looking for a dialog, so a stale answer cannot touch one that is open
        // now.
        if (answerRound() != round)
            return;
        if (QWidget* modal = activeModal(); modal && tryAction(modal))
            return;
        // Time is checked after the attempt, so at least one is made even with a timeout of 0. The
        // running timer callback still owns the poll, so the lock succeeds; a strong capture would
        // make the function own itself and never be freed.
        if (clock->elapsed() < timeoutMs)
            if (auto self = weak.lock())
                QTimer::singleShot(20, [self]() { (*self)(); });
    };
    QTimer::singleShot(20, [poll]() { (*poll)(); });
}

void forgetPendingAnswers()
{
    ++answersForgotten;
}

std::shared_ptr<bool> watchForModal(int timeoutMs)
{
    auto shown = std::make_shared<bool>(false);
    whenModalShown(
        [shown](QWidget* modal) {
            *shown = true;
            // Closing lets the dialog's event loop return, or the test would hang in it.
            modal->close();
        },
        timeoutMs);
    return shown;
}

bool clickDialogButton(QWidget* dialog, const QString& text)
{
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        // The match is exact, with the & of the shortcut included. The loop is left right after
        // the click, which may already have closed the dialog.
        if (button->text() == text) {
            button->click();
            return true;
        }
    }
    return false;
}

void answerMessageBox(std::shared_ptr<MessageBoxSeen> seen, const QString& answer, int timeoutMs)
{
    whenModalShown<QMessageBox>(
        [seen, answer](QMessageBox* box) {
            // Everything is recorded before the answer, which may end the box's life. The pointer
            // must not be null here, and button texts are appended to those already in the list.
            seen->shown = true;
            seen->caption = box->windowTitle();
            seen->text = box->text();
            seen->icon = box->icon();
            for (QAbstractButton* button : box->buttons())
                seen->buttons << button->text();
            seen->frame = box->frameGeometry();
            // The words Return, Escape and close are tested first, so buttons with those very
            // texts cannot be chosen. Otherwise the condition itself does the click, and the box
            // is closed only if no button matched.
            if (answer == QLatin1String("Return") || answer == QLatin1String("Escape"))
                QTest::keyClick(box, answer == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Escape);
            else if (answer == QLatin1String("close") || !clickDialogButton(box, answer))
                box->close();
        },
        timeoutMs);
}

void answerFileDialog(const QString& typed, std::shared_ptr<FileDialogSeen> seen, int timeoutMs)
{
    // Gives the callback a place to write, so it needs no null checks.
    if (!seen)
        seen = std::make_shared<FileDialogSeen>();
    whenModalShown<QFileDialog>(
        [typed, seen](QFileDialog* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            seen->shown = true;
            seen->title = dialog->windowTitle();
            seen->folder = dialog->directory().absolutePath();
            seen->name = edit ? edit->text() : QString();
            if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
                seen->filter = types->currentText();
            seen->topLeft = dialog->frameGeometry().topLeft();
            seen->previewShown = dialog->findChild<QWidget*>(QStringLiteral("picturePreview")) != nullptr;
            // Without a name field there is nowhere to type, so the dialog is cancelled rather
            // than left blocking the test.
            if (typed.isEmpty() || !edit) {
                dialog->reject();
                return;
            }
            // A field gets keyboard focus only in an active window, so the window is activated
            // first. The text then replaces the proposed name, which was recorded above.
            dialog->activateWindow();
            edit->setFocus();
            edit->setText(typed);
            QTest::keyClick(edit, Qt::Key_Return);
        },
        timeoutMs);
}
