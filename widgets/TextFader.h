#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>

class TTextFader;

// What moves a text fader on: a single-shot timer by default. Tests give the
// fader a clock of their own and call step() themselves.
class FaderClock {
public:
    virtual ~FaderClock() = default;
    // Calls fader.step() once, delayMs from now, replacing any pending call.
    virtual void schedule(TTextFader& fader, int delayMs) = 0;
    virtual void cancel() = 0;
};

// Lines of text shown one after another, centred: each line stays for
// LineDelay milliseconds, then cross-fades into the next in steps of
// FadeStep percent every FadeDelay milliseconds; after the last line the
// first comes again, without end. It runs while it is active and visible.
class TTextFader : public QWidget {
    Q_OBJECT
public:
    explicit TTextFader(QWidget* parent = nullptr);
    ~TTextFader() override;

    QStringList lines() const { return lines_; }
    void setLines(const QStringList& lines);
    int lineDelay() const { return lineDelay_; }
    void setLineDelay(int ms) { lineDelay_ = ms; }
    int fadeStep() const { return fadeStep_; }
    void setFadeStep(int percent) { fadeStep_ = percent; }
    int fadeDelay() const { return fadeDelay_; }
    void setFadeDelay(int ms) { fadeDelay_ = ms; }
    bool active() const { return active_; }
    void setActive(bool value);
    void setClock(std::unique_ptr<FaderClock> clock);

    // The line shown, and how far (0 to 99 percent) the next one has faded in.
    int currentLine() const { return current_; }
    int nextLine() const;
    int fadePercent() const { return percent_; }
    // The delay asked of the clock for the next step; 0 when nothing runs.
    int pendingDelay() const { return pendingDelay_; }

    // One tick: starts or continues the fade, or ends it on the next line.
    void step();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void schedule(int delayMs);
    void stop();
    bool running() const;

    QStringList lines_;
    int lineDelay_ = 1250;
    int fadeStep_ = 4;
    int fadeDelay_ = 30;
    bool active_ = true;
    int current_ = 0;
    int percent_ = 0;
    int pendingDelay_ = 0;
    std::unique_ptr<FaderClock> clock_;
};
