#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;
class QWindow;

// Where the program draws its fixed windows' title bar itself: on Qt's
// Wayland platform, whose own decoration always offers minimise and maximise
// whatever the window's flags, and where no compositor-side decoration can be
// asked for everywhere.
bool drawsOwnTitleBars();

// Asks the compositor to move the window with the pointer; false where it
// cannot.
using SystemMove = std::function<bool(QWindow&)>;

// The title bar of a fixed window: its caption, and a close button ("Fermer")
// that closes the window as the compositor's close does; a press elsewhere on
// the bar moves the window through the compositor. No minimise or maximise
// button: the window has a fixed size.
class TitleBar : public QWidget {
public:
    static constexpr int kHeight = 24;

    explicit TitleBar(QWidget* window, SystemMove move = {});

    QAbstractButton* closeButton() const { return close_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* window_;
    SystemMove move_;
    QLabel* caption_;
    QAbstractButton* close_;
};

// Puts a title bar above the window's content: the fixed size grows by the
// bar's height and every control moves down by it, so that the content keeps
// its own coordinates relative to its top left corner.
TitleBar* addTitleBar(QWidget* window, SystemMove move = {});
