#pragma once

#include "app/CommandGuard.h"
#include "widgets/ExTrackBar.h"

#include <QColor>
#include <QRect>

class QLabel;
class QWidget;

// A label of the strip; a title may grow to its text, a value label may not.
struct StripLabel {
    const char* name;
    const char* text;
    QRect bounds;
    Qt::Alignment alignment;
    bool growsToText = false;
};

// A slider of the strip, from 0 to its maximum; the arrow keys step by 1,
// Page Up and Page Down and a click in the groove by the click step.
struct StripSlider {
    const char* name;
    int maximum;
    int position;
    int tickEvery;
    int labelEvery;
    QRect bounds;
    int clickStep = 10;
};

// The strip under the panes: a button-face panel with the quality slider and
// the copy-count slider, each under a title and a value label.
struct SliderStripLayout {
    QRect panel;
    QColor text;
    StripLabel compressionTitle;
    StripLabel compressionValue;
    StripLabel printTitle;
    StripLabel printValue;
    StripSlider compress;
    StripSlider print;
};

struct SliderStrip {
    QWidget* panel;
    QLabel* compressionTitle;
    QLabel* compressionValue;
    QLabel* printTitle;
    QLabel* printValue;
    TExTrackBar* compress;
    TExTrackBar* print;
};

// The quality slider's value label: the position, a blank and a percent sign.
QString qualityText(int position);
// What assistive technologies read of the copy-count slider: "1 copie",
// "6 copies".
QString copiesText(int position);

// The sliders are named by their titles for assistive technologies, which
// read their positions as qualityText and copiesText. Tab reaches them.
SliderStrip makeSliderStrip(QWidget* window, const SliderStripLayout& layout);

// Makes the strip of a window, stores it in the window's Panel1,
// TrackBarCOMPRESS, TrackBarPRINT and LabelPRINT, and binds the sliders to
// the window's handlers.
template <class Window>
SliderStrip buildSliderStrip(Window* window, const SliderStripLayout& layout)
{
    const SliderStrip strip = makeSliderStrip(window, layout);
    window->Panel1 = strip.panel;
    window->TrackBarCOMPRESS = strip.compress;
    window->TrackBarPRINT = strip.print;
    window->LabelPRINT = strip.printValue;
    bindCommand(strip.compress, &TExTrackBar::changed, window, [window]() { window->TrackBarCOMPRESSChange(); });
    bindCommand(strip.print, &TExTrackBar::changed, window, [window]() { window->TrackBarPRINTChange(); });
    bindCommand(strip.compress, &TExTrackBar::entered, window, [window]() { window->TrackBarCOMPRESSEnter(); });
    bindCommand(strip.print, &TExTrackBar::entered, window, [window]() { window->TrackBarPRINTEnter(); });
    return strip;
}
