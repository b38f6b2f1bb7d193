/*
 * Runs a chain of single delays: each step advances the fade, requests a repaint and schedules the
 * next step while running() holds. Changing the lines, the active flag or the clock, and hiding
 * the widget, first cancel the pending step, so one chain at most is alive. The fade percentage
 * tells whether the next wait is a line's pause or a fade tick.
 */
#include "widgets/TextFader.h"

#include "widgets/AccessibleWidgets.h"

#include <QPainter>
#include <QTimer>

namespace {

class TimerClock : public FaderClock {
public:
    TimerClock() { timer_.setSingleShot(true); }
    void schedule(TTextFader& fader, int delayMs) override
    {
        // Without this, every schedule would add a connection and one timeout would step the fader
        // several times.
        QObject::disconnect(connection_);
        connection_ = QObject::connect(&timer_, &QTimer::timeout, &fader, [&fader]() { fader.step(); });
        timer_.start(delayMs);
    }
    void cancel() override { timer_.stop(); }

private:
    QTimer timer_;
    QMetaObject::Connection connection_;
};

}  // namespace

TTextFader::TTextFader(QWidget* parent) : QWidget(parent), clock_(std::make_unique<TimerClock>())
{
    installWidgetAccessibility();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
}

TTextFader::~TTextFader()
{
    if (clock_)
        clock_->cancel();
}

void TTextFader::setLines(const QStringList& lines)
{
    lines_ = lines;
    current_ = 0;
    percent_ = 0;
    stop();
    if (running())
        schedule(lineDelay_);
    update();
}

void TTextFader::setActive(bool value)
{
    active_ = value;
    stop();
    if (running())
        schedule(percent_ > 0 ? fadeDelay_ : lineDelay_);
}

void TTextFader::setClock(std::unique_ptr<FaderClock> clock)
{
    // The old clock is cancelled while still owned; the new one then takes up the fade where it
    // stood.
    stop();
    clock_ = std::move(clock);
    if (running())
        schedule(percent_ > 0 ? fadeDelay_ : lineDelay_);
}

int TTextFader::nextLine() const
{
    return lines_.isEmpty() ? 0 : (current_ + 1) % lines_.size();
}

void TTextFader::step()
{
    pendingDelay_ = 0;
    if (lines_.size() < 2)
        return;
    // With the defaults, the first step comes after 1250 ms and makes 4 percent; the 25th, 24
    // ticks of 30 ms later, reaches 100 and makes the next line current at 0 percent.
    percent_ += fadeStep_;
    if (percent_ >= 100) {
        current_ = nextLine();
        percent_ = 0;
    }
    update();
    if (running())
        schedule(percent_ > 0 ? fadeDelay_ : lineDelay_);
}

void TTextFader::paintEvent(QPaintEvent*)
{
    if (lines_.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const qreal incoming = percent_ / 100.0;
    painter.setOpacity(1.0 - incoming);
    painter.drawText(rect(), Qt::AlignCenter, lines_.at(current_));
    if (percent_ > 0) {
        painter.setOpacity(incoming);
        painter.drawText(rect(), Qt::AlignCenter, lines_.at(nextLine()));
    }
}

void TTextFader::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A step already pending is left alone, so its delay does not start again.
    if (running() && pendingDelay_ == 0)
        schedule(percent_ > 0 ? fadeDelay_ : lineDelay_);
}

void TTextFader::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The line and percentage are kept, so showing the widget again resumes a half-done fade.
    stop();
}

void TTextFader::schedule(int delayMs)
{
    pendingDelay_ = delayMs;
    if (clock_)
        clock_->schedule(*this, delayMs);
}

void TTextFader::stop()
{
    pendingDelay_ = 0;
    if (clock_)
        clock_->cancel();
}

bool TTextFader::running() const
{
    // A single line has nothing to fade into, so at least two are needed.
    return active_ && isVisible() && lines_.size() > 1;
}
