#pragma once

#include <QList>

class QWidget;

// Makes a window workable from the keyboard: Tab and Maj+Tab go through the
// controls in the order given (the reading order of the window), each of
// which Tab can reach but a click does not focus unless it did before (panes
// and icons run their commands on a click, and the focus rule of the window
// decides where the focus goes then), and a frame shows the focused one.
void setKeyboardOrder(QWidget* window, const QList<QWidget*>& order);
