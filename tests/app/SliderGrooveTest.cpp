// A click in a slider's groove moves the quality slider by 10 % and the
// copy-count slider by one copy, in both windows, towards the click.
#include "app/Application.h"
#include "app/PrincipalForm.h"
#include "app/PrincipalFormBis.h"
#include "app/WindowSet.h"
#include "widgets/ExTrackBar.h"

#include <QApplication>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace {

// The middle height of the thumb, where the groove runs.
int grooveY(const QSlider* slider)
{
    // QSlider::initStyleOption() is protected, so the option is filled in by hand from the
    // slider's public properties. A property left out could make the style place the thumb
    // elsewhere than on screen.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    // Ticks can push the thumb and the groove off the middle of the widget, so the height is asked
    // of the style and not taken as half the slider's.
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.subControls = QStyle::SC_All;
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center().y();
}

void clickGroove(TExTrackBar* bar, bool rightOfThumb)
{
    QSlider* slider = bar->slider();
    // Four pixels from an end is clear of the thumb as long as the slider is not near that end,
    // which holds for the starting values 80 and 6.
    const QPoint at(rightOfThumb ? slider->width() - 4 : 4, grooveY(slider));
    QTest::mouseClick(slider, Qt::LeftButton, {}, at);
}

}  // namespace

// One set of windows serves all the rows, so each row sets its own starting position and hides its
// window when done.
class SliderGrooveTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        setupApplication(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        createWindowSet();
    }
    void cleanupTestCase() { destroyWindowSet(); }

    void clickInTheGroove_data()
    {
        QTest::addColumn<bool>("exportWindow");
        QTest::addColumn<bool>("quality");
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("label");
        for (bool exportWindow : {false, true}) {
            const char* window = exportWindow ? "export" : "main";
            // From 80, a click on the right gives 90 and one on the left 70. The copies start at 6
            // and go to 7 or 5.
            QTest::addRow("%s quality, right", window) << exportWindow << true << true << 90 << "90 %";
            QTest::addRow("%s quality, left", window) << exportWindow << true << false << 70 << "70 %";
            QTest::addRow("%s copies, right", window) << exportWindow << false << true << 7 << "7";
            QTest::addRow("%s copies, left", window) << exportWindow << false << false << 5 << "5";
        }
    }
    void clickInTheGroove()
    {
        QFETCH(bool, exportWindow);
        QFETCH(bool, quality);
        QFETCH(bool, right);
        QFETCH(int, expected);
        QFETCH(QString, label);
        TPrincipalForm* main = windows().PrincipalForm;
        TPrincipalFormBis* other = windows().PrincipalFormBis;
        QWidget* window = exportWindow ? static_cast<QWidget*>(other) : main;
        window->show();
        // The window has to be on screen, with its layout settled, before the slider's width and
        // thumb can be used to aim the click.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        TExTrackBar* bar = exportWindow ? (quality ? other->TrackBarCOMPRESS : other->TrackBarPRINT)
                                        : (quality ? main->TrackBarCOMPRESS : main->TrackBarPRINT);
        QLabel* value = exportWindow ? (quality ? other->LabelCOMPRESS : other->LabelPRINT)
                                     : (quality ? main->LabelCOMPRESSION : main->LabelPRINT);
        // Undoes what the previous row left in the shared window.
        bar->setPosition(quality ? 80 : 6);

        clickGroove(bar, right);
        QCOMPARE(bar->position(), expected);
        // The label must show the new value too, with its percent sign for the quality.
        QCOMPARE(value->text(), label);
        window->hide();
    }
};

QTEST_MAIN(SliderGrooveTest)
#include "SliderGrooveTest.moc"
