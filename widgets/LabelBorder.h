/*
 * Holds two colours and a width that painting reads afresh, so a change needs no other state
 * updated.
 */
#pragma once

#include <QColor>
#include <QWidget>

// A framed band: a filled rectangle with a solid border.
class TLabelBorder : public QWidget {
    Q_OBJECT
public:
    explicit TLabelBorder(QWidget* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor& color);
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_{0x4D, 0x4D, 0x39};
    QColor borderColor_{Qt::white};
    // Taken off each side: 1 leaves a 98x18 fill in a 100x20 widget, 0 no border.
    int borderWidth_ = 1;
};
