#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

// A link label: clicking it opens its address (web or mail) with the desktop's
// handler. While the pointer is over it the text turns #FFD157 and underlined.
// Tab reaches it; Space and Return open it as a click does.
class TAsUrlLabel : public QLabel {
    Q_OBJECT
public:
    TAsUrlLabel(const QString& name, const QString& text, const QString& address, QWidget* parent);

    const QString& address() const { return address_; }
    void setAddress(const QString& address) { address_ = address; }
    QColor normalColor() const { return normalColor_; }
    void setNormalColor(const QColor& colour);
    bool highlighted() const { return highlighted_; }
    // What a click does, also the press action of assistive technologies:
    // raises clicked, then opens the address.
    void activate();

signals:
    // Raised before the address is opened.
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setHighlighted(bool value);

    QString address_;
    QColor normalColor_{Qt::white};
    bool highlighted_ = false;
    bool pressed_ = false;
};
