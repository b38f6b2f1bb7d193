#pragma once

#include <QKeySequence>
#include <QPixmap>
#include <QString>
#include <QWidget>

// A 32 x 32 command icon on a transparent background with the hand pointer.
// Its hint names the command; tooltips stay off. Assistive technologies see a
// push button named after the command, whose press action is the click.
// Tab reaches it (a click does not give it the focus); Space and Return run
// its command, after which the focus is back on it whatever the command did
// with it.
class ClickableIcon : public QWidget {
    Q_OBJECT
public:
    ClickableIcon(const QString& name, const QString& resource, const QString& hint, QWidget* parent);

    const QString& hint() const { return hint_; }
    const QString& resource() const { return resource_; }

    // Runs what a click runs: the mouse, the press action of assistive
    // technologies and the window's shortcut all come here.
    void click();
    // The shortcut of the icon's command, told to assistive technologies.
    const QKeySequence& keyBinding() const { return keyBinding_; }
    void setKeyBinding(const QKeySequence& keys) { keyBinding_ = keys; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString resource_;
    QString hint_;
    QKeySequence keyBinding_;
    bool pressed_ = false;
    QPixmap pixmap_;
};
