#pragma once

#include <QWidget>

#include <functional>

class QSlider;

// A horizontal slider with tick marks below the channel and numeric labels
// under the ticks (label = position).
class TExTrackBar : public QWidget {
    Q_OBJECT
public:
    TExTrackBar(const QString& name, int minimum, int maximum, int position, int tickEvery,
                int labelEvery, int arrowStep, QWidget* parent);

    int position() const;
    void setPosition(int value);
    int minimum() const;
    int maximum() const;
    int tickEvery() const { return tickEvery_; }
    int labelEvery() const { return labelEvery_; }
    // The texts drawn under the ticks, left to right.
    QStringList tickLabels() const;
    // Where each label is centred: the x of its tick, in control coordinates.
    QList<int> tickLabelPositions() const;

    QSlider* slider() const { return slider_; }
    // How far a click in the groove moves the thumb; the arrow step until set.
    int pageStep() const;
    void setPageStep(int step);

    // What assistive technologies read of the slider: its name, and the text
    // of its position, kept up to date as it moves.
    void setAccessibleTexts(const QString& name, std::function<QString(int)> valueText);

signals:
    void changed(int position);
    // A click gave the slider the keyboard focus (Tab and Maj+Tab do not
    // tell: the keyboard works the slider it reaches).
    void entered();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSlider* slider_;
    int tickEvery_;
    int labelEvery_;
    std::function<QString(int)> valueText_;
};
