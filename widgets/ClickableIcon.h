#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// A 32 x 32 command icon on a transparent background with the hand pointer.
// Its hint names the command; tooltips stay off.
class ClickableIcon : public QWidget {
    Q_OBJECT
public:
    ClickableIcon(const QString& name, const QString& resource, const QString& hint, QWidget* parent);

    const QString& hint() const { return hint_; }
    const QString& resource() const { return resource_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString resource_;
    QString hint_;
    bool pressed_ = false;
    QPixmap pixmap_;
};
