#pragma once

#include <QWidget>

// The visible focus of a window: a frame drawn around whichever of its
// controls Tab can reach has the keyboard focus, hidden while the focus is
// elsewhere (on the slider strip, say). It lies over the window's controls
// as a ring only, and lets the mouse through.
class FocusFrame : public QWidget {
    Q_OBJECT
public:
    explicit FocusFrame(QWidget* window);

    // The control the frame is drawn around; null while it is hidden.
    QWidget* framed() const { return framed_; }

    static constexpr int kWidth = 3;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(QWidget* focused);

    QWidget* framed_ = nullptr;
};
