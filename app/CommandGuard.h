#pragma once

#include <QObject>
#include <QString>
#include <functional>

// The caption of every error box and the program's title.
inline const QString kApplicationTitle = QStringLiteral("CORVELUNE 1.2");

// The error box text: the message in the program's words (common/ErrorWords.h).
QString errorBoxText(const QString& message);

// Shows the default error box: the title as caption, error icon, OK.
void showErrorBox(const QString& message);

// Runs one command. An error of any kind ends the command only: its words go
// to the error box and the event loop goes on; an abort ends it silently.
void runCommand(const std::function<void()>& command);

// Connects a signal to a command run inside the guard, so that no exception
// ever crosses a Qt frame.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection bindCommand(Sender* sender, Signal signal, QObject* context, Handler handler)
{
    return QObject::connect(sender, signal, context, [handler]() { runCommand(handler); });
}
