/*
 * Builds the panel with the two sliders and their labels from a layout, and hands the pointers
 * back in a SliderStrip. The labels and sliders are children of the panel and the panel of the
 * window, so Qt deletes them and the returned struct owns nothing.
 */
#include "app/SliderStrip.h"

#include "app/FixedWindow.h"

#include <QApplication>
#include <QLabel>

namespace {

QLabel* makeLabel(QWidget* panel, const StripLabel& item)
{
    auto* label = new QLabel(QString::fromUtf8(item.text), panel);
    label->setObjectName(QString::fromLatin1(item.name));
    label->setGeometry(item.bounds);
    label->setAlignment(item.alignment | Qt::AlignTop);
    // The position is kept but the layout's size gives way to the text's, so a wider font does not
    // cut it.
    if (item.growsToText)
        label->adjustSize();
    return label;
}

TExTrackBar* makeSlider(QWidget* panel, const StripSlider& item)
{
    auto* slider = new TExTrackBar(QString::fromLatin1(item.name), 0, item.maximum, item.position, item.tickEvery,
                                   item.labelEvery, 1, panel);
    slider->setPageStep(item.clickStep);
    slider->setFont(windowFont());  // its own 11-pixel "MS Sans Serif", resolved once
    slider->setGeometry(item.bounds);
    return slider;
}

}  // namespace

QString qualityText(int position)
{
    return QString::number(position) + QStringLiteral(" %");
}

// French keeps the singular for 0 as well as 1: "0 copie", "1 copie", "2 copies".
QString copiesText(int position)
{
    return QString::number(position) + (position <= 1 ? QStringLiteral(" copie") : QStringLiteral(" copies"));
}

SliderStrip makeSliderStrip(QWidget* window, const SliderStripLayout& layout)
{
    auto* panel = new QWidget(window);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(layout.panel);
    panel->setFocusPolicy(Qt::ClickFocus);
    // Where commands park the focus: named, so that its announcement says where it is.
    panel->setAccessibleName(QStringLiteral("Bande des curseurs"));
    QPalette colours = panel->palette();
    // Taken from the application's palette, because the panel's own may have inherited the
    // window's background.
    colours.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    colours.setColor(QPalette::WindowText, layout.text);
    panel->setPalette(colours);
    // A plain child widget does not paint its background by itself; without this the colour set
    // above would not show.
    panel->setAutoFillBackground(true);

    SliderStrip strip{panel, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    strip.compressionTitle = makeLabel(panel, layout.compressionTitle);
    strip.compressionValue = makeLabel(panel, layout.compressionValue);
    strip.printTitle = makeLabel(panel, layout.printTitle);
    strip.printValue = makeLabel(panel, layout.printValue);
    strip.compress = makeSlider(panel, layout.compress);
    strip.print = makeSlider(panel, layout.print);
    // The text functions are passed, not their results, so the wording can follow the slider's
    // position.
    strip.compress->setAccessibleTexts(QString::fromUtf8(layout.compressionTitle.text), qualityText);
    strip.print->setAccessibleTexts(QString::fromUtf8(layout.printTitle.text), copiesText);
    return strip;
}
