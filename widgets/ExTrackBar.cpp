/*
 * Puts numeric labels under a horizontal slider and passes on its signals. The inner slider holds
 * the value and the range, and the widget around it keeps only the label interval and the
 * accessible text function. Label positions come from the same style metrics as the ticks and are
 * worked out again at each paint, so they follow a resize. An event filter on the slider turns
 * focus gained by mouse into entered.
 */
#include "widgets/ExTrackBar.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

// Height in pixels of the strip kept below the slider for the labels, which use an 11-pixel font.
const int kLabelHeight = 13;

// The channel, which knows where the style draws each tick.
class TrackBarChannel : public QSlider {
public:
    explicit TrackBarChannel(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

    // The thumb's centre travels over the available space, starting half a thumb from the left
    // edge. With 354 pixels available, a thumb of 11 and a range of 0 to 12, value 6 lies at 177 +
    // 5 = 182.
    int tickX(int value) const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const int available = style()->pixelMetric(QStyle::PM_SliderSpaceAvailable, &option, this);
        const int length = style()->pixelMetric(QStyle::PM_SliderLength, &option, this);
        return QStyle::sliderPositionFromValue(minimum(), maximum(), value, available) + length / 2;
    }
};

}  // namespace

TExTrackBar::TExTrackBar(const QString& name, int minimum, int maximum, int position, int tickEvery,
                         int labelEvery, int arrowStep, QWidget* parent)
    : QWidget(parent), slider_(new TrackBarChannel(this)), tickEvery_(tickEvery), labelEvery_(labelEvery)
{
    setObjectName(name);
    slider_->setObjectName(name + QStringLiteral("Channel"));

    // Button-face background, black labels in the window font.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);
    QFont labelFont(QStringLiteral("MS Sans Serif"));
    labelFont.setPixelSize(11);
    setFont(labelFont);

    // No selection range: the channel is not filled up to the thumb.
    QPalette channelColours = slider_->palette();
    channelColours.setColor(QPalette::Highlight, colours.color(QPalette::Button).darker(110));
    slider_->setPalette(channelColours);

    // The range goes first: a new slider ends at 99, so a starting position of 100 would be cut
    // down.
    slider_->setRange(minimum, maximum);
    slider_->setValue(position);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setTickInterval(tickEvery);
    slider_->setSingleStep(arrowStep);
    // A page moves as far as an arrow key until setPageStep() says otherwise.
    slider_->setPageStep(arrowStep);
    slider_->setFocusPolicy(Qt::StrongFocus);
    slider_->installEventFilter(this);
    connect(slider_, &QSlider::valueChanged, this, &TExTrackBar::changed);
}

int TExTrackBar::position() const
{
    return slider_->value();
}

void TExTrackBar::setPosition(int value)
{
    slider_->setValue(value);
}

int TExTrackBar::pageStep() const
{
    return slider_->pageStep();
}

void TExTrackBar::setPageStep(int step)
{
    slider_->setPageStep(step);
}

int TExTrackBar::minimum() const
{
    return slider_->minimum();
}

int TExTrackBar::maximum() const
{
    return slider_->maximum();
}

QStringList TExTrackBar::tickLabels() const
{
    QStringList labels;
    // An interval of zero or less means no labels, and it would keep the loop below from ending.
    if (labelEvery_ <= 0)
        return labels;
    // The maximum is labelled only if the interval lands on it: 0 to 12 by 5 gives 0, 5 and 10.
    for (int value = minimum(); value <= maximum(); value += labelEvery_)
        labels << QString::number(value);
    return labels;
}

QList<int> TExTrackBar::tickLabelPositions() const
{
    QList<int> positions;
    if (labelEvery_ <= 0)
        return positions;
    // The constructor creates the slider as a TrackBarChannel, so the cast holds.
    const auto* channel = static_cast<const TrackBarChannel*>(slider_);
    // Takes the same steps as tickLabels(), because paintEvent() pairs the two lists by index.
    for (int value = minimum(); value <= maximum(); value += labelEvery_)
        positions << slider_->x() + channel->tickX(value);
    return positions;
}

void TExTrackBar::resizeEvent(QResizeEvent*)
{
    // A control lower than the label strip leaves the slider a height of 0, not a negative one.
    slider_->setGeometry(0, 0, width(), qMax(0, height() - kLabelHeight));
}

void TExTrackBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font());
    const QStringList labels = tickLabels();
    const QList<int> positions = tickLabelPositions();
    // bottom() is the slider's last row, so the labels start one below it.
    const int top = slider_->geometry().bottom() + 1;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        // Centred under its tick, pulled inside the control at both ends.
        const int textWidth = metrics.horizontalAdvance(labels[i]);
        int left = positions[i] - textWidth / 2;
        // In a control 365 wide, a 12-pixel label for a tick at 360 would start at 354 and lose
        // its last pixel, so it starts at 353.
        left = qBound(0, left, qMax(0, width() - textWidth));
        painter.drawText(QRect(left, top, textWidth, kLabelHeight), Qt::AlignLeft | Qt::AlignTop, labels[i]);
    }
}

bool TExTrackBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == slider_ && event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
        emit entered();
    // The event is only observed: the slider still receives it and takes the focus as usual.
    return QWidget::eventFilter(watched, event);
}

void TExTrackBar::setAccessibleTexts(const QString& name, std::function<QString(int)> valueText)
{
    slider_->setAccessibleName(name);
    // While a function is in place, a new one merely replaces it, since the connection made
    // earlier reads valueText_ at each change.
    if (!valueText_) {
        connect(slider_, &QSlider::valueChanged, this, [this](int value) {
            if (valueText_)
                slider_->setAccessibleDescription(valueText_(value));
        });
    }
    valueText_ = std::move(valueText);
    // Describes the present value straight away, as the connection acts only on the next change.
    // Without a function the description is cleared.
    slider_->setAccessibleDescription(valueText_ ? valueText_(slider_->value()) : QString());
}
