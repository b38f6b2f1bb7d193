// The stand-ins for the component packs: icon, slider, link label.
#include "tests/support/UrlRecorder.h"
#include "widgets/AsUrlLabel.h"
#include "widgets/ClickableIcon.h"
#include "widgets/ExTrackBar.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QUrl>

class WidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void iconIsA32PixelHandWithoutTooltip();
    void iconClicksOnLeftReleaseInside();
    void trackBarLabels_data();
    void trackBarLabels();
    void trackBarLabelsSitUnderTheirTicks();
    void trackBarSignals();
    void urlLabelHighlightsAndOpens();
};

void WidgetsTest::iconIsA32PixelHandWithoutTooltip()
{
    QWidget window;
    // Declared after the window, the icon is destroyed first and leaves its parent's list of
    // children, so the window does not delete an object on the stack.
    ClickableIcon icon(QStringLiteral("Image8"), QStringLiteral(":/icons/ouvrir.svg"), QStringLiteral(" Ouvrir "),
                        &window);
    QCOMPARE(icon.objectName(), QStringLiteral("Image8"));
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon.cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(icon.hint(), QStringLiteral(" Ouvrir "));
    QVERIFY(icon.toolTip().isEmpty());
}

// A click takes a left press followed by a left release inside the icon. Another button, or a
// release outside, must leave the count as it was.
void WidgetsTest::iconClicksOnLeftReleaseInside()
{
    QWidget window;
    window.resize(100, 100);
    auto* icon = new ClickableIcon(QStringLiteral("Image6"), QStringLiteral(":/icons/effacer.svg"), QString(), &window);
    icon->move(10, 10);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(icon, &ClickableIcon::clicked);

    // The point is in the icon's own coordinates: (16, 16) is the middle of its 32 x 32 area.
    QTest::mouseClick(icon, Qt::LeftButton, {}, QPoint(16, 16));
    QCOMPARE(clicks.count(), 1);
    QTest::mouseClick(icon, Qt::RightButton, {}, QPoint(16, 16));
    QCOMPARE(clicks.count(), 1);
    // Pressed inside, released outside: no click.
    QTest::mousePress(icon, Qt::LeftButton, {}, QPoint(16, 16));
    // (50, 50) lies outside the icon, whose pixels run from 0 to 31. The release is still sent to
    // the icon, so it is the position check that refuses the click.
    QTest::mouseRelease(icon, Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(clicks.count(), 1);
}

// Both ends of the range get a label: 0 to 100 by 10 makes 11 labels, 0 to 12 by 1 makes 13.
void WidgetsTest::trackBarLabels_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("every");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("quality") << 100 << 10
                             << QStringList{"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"};
    QTest::newRow("copies") << 12 << 1
                            << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
}

void WidgetsTest::trackBarLabels()
{
    QFETCH(int, maximum);
    QFETCH(int, every);
    QFETCH(QStringList, labels);
    // The starting position 6 lies inside both ranges, and one interval serves for ticks and
    // labels alike. The arrow step stays at 10 in both rows, which shows that it does not follow
    // the tick interval.
    TExTrackBar bar(QStringLiteral("TrackBar"), 0, maximum, 6, every, every, 10, nullptr);
    QCOMPARE(bar.tickLabels(), labels);
    QCOMPARE(bar.slider()->tickPosition(), QSlider::TicksBelow);
    QCOMPARE(bar.slider()->tickInterval(), every);
    QCOMPARE(bar.slider()->singleStep(), 10);
}

// Compares the computed label positions first with one another, then with the tick marks found in
// the rendered slider, so a style that places its ticks differently is noticed.
void WidgetsTest::trackBarLabelsSitUnderTheirTicks()
{
    TExTrackBar bar(QStringLiteral("TrackBarPRINT"), 0, 12, 6, 1, 1, 10, nullptr);
    // Of the 41 rows the labels take the lowest 13, which leaves the slider 28, rows 0 to 27.
    bar.resize(365, 41);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QList<int> positions = bar.tickLabelPositions();
    // One position for each value from 0 to 12.
    QCOMPARE(positions.size(), 13);
    for (qsizetype i = 1; i < positions.size(); ++i)
        QVERIFY(positions[i] > positions[i - 1]);
    QVERIFY(positions.front() >= 0);
    QVERIFY(positions.back() < 365);
    // Evenly spread within a pixel.
    const int spacing = positions[1] - positions[0];
    // Positions are whole pixels, so when the width does not divide evenly some gaps are one pixel
    // wider than others.
    for (qsizetype i = 1; i < positions.size(); ++i)
        QVERIFY(qAbs(positions[i] - positions[i - 1] - spacing) <= 1);
    // The slider keeps the top part; labels are drawn below it.
    QVERIFY(bar.slider()->geometry().bottom() < 41 - 11);

    // Each label position is where the style really drew a tick mark: find
    // the dark columns of the tick row in the channel's own drawing.
    const QImage drawn = bar.slider()->grab().toImage();
    // Holds the left edge of each dark mark in the row being searched. It stays empty until a row
    // has as many marks as there are labels.
    QList<int> darkColumns;
    // Searches upwards from the bottom row to the middle of the image and stops at the first row
    // that was accepted.
    for (int row = drawn.height() - 1; row >= drawn.height() / 2 && darkColumns.isEmpty(); --row) {
        // Dark pixels close together count as one mark. After a mark at 50, columns 51 and 52 are
        // skipped and 53 would start a new one.
        for (int x = 0; x < drawn.width(); ++x)
            if (qGray(drawn.pixel(x, row)) < 160 && (darkColumns.isEmpty() || darkColumns.back() < x - 2))
                darkColumns << x;
        // Another number of marks means this is not the tick row, so the list is emptied and the
        // search goes on one row higher.
        if (darkColumns.size() != positions.size())
            darkColumns.clear();
    }
    // If no row matched, the list is empty and the test ends here, before the loop below would
    // index into it.
    QCOMPARE(darkColumns.size(), positions.size());
    // One pixel of tolerance, since the search keeps the left edge of a mark that may be wider
    // than one pixel.
    for (qsizetype i = 0; i < positions.size(); ++i)
        QVERIFY2(qAbs(darkColumns[i] - positions[i]) <= 1,
                 qPrintable(QStringLiteral("tick %1 at %2, label at %3").arg(i).arg(darkColumns[i]).arg(positions[i])));
}

void WidgetsTest::trackBarSignals()
{
    QWidget window;
    // A second widget to hold the focus, so that the slider can lose it and receive it again.
    auto* elsewhere = new QWidget(&window);
    elsewhere->setFocusPolicy(Qt::StrongFocus);
    auto* bar = new TExTrackBar(QStringLiteral("TrackBarCOMPRESS"), 0, 100, 80, 10, 10, 10, &window);
    bar->setGeometry(0, 50, 365, 41);
    window.show();
    // Focus events reach a widget only in the active window, so being exposed is not enough for
    // the checks on entered.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    elsewhere->setFocus();
    QSignalSpy changes(bar, &TExTrackBar::changed);
    QSignalSpy entries(bar, &TExTrackBar::entered);
    bar->setPosition(30);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toInt(), 30);
    QCOMPARE(bar->position(), 30);
    bar->setPosition(30);
    // Setting the value it already has is not a change, so nothing is raised a second time.
    QCOMPARE(changes.count(), 1);
    // Only a click tells: the keyboard works the slider Tab reaches.
    bar->slider()->setFocus(Qt::TabFocusReason);
    QCOMPARE(entries.count(), 0);
    // The focus has to leave first: giving it to a slider that already has it would send no new
    // focus event, whatever the reason.
    elsewhere->setFocus();
    bar->slider()->setFocus(Qt::MouseFocusReason);
    QCOMPARE(entries.count(), 1);
}

// Follows the label through pointer enter, leave and click, checking the look at each stage and at
// the end the address that was opened.
void WidgetsTest::urlLabelHighlightsAndOpens()
{
    UrlRecorder catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    QCursor::setPos(1200, 1000);  // away from the window the earlier tests clicked in
    QWidget window;
    window.resize(300, 100);
    auto* link = new TAsUrlLabel(QStringLiteral("LabelMail"), QStringLiteral("contact"),
                                 QStringLiteral("mailto:contact@corvelune.example"), &window);
    link->setGeometry(10, 10, 200, 22);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // White is the label's default colour, applied by the constructor before any event arrives.
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::white));
    QVERIFY(!link->font().underline());
    // The positions are relative to the label, the window and the screen. With the label at (10,
    // 10), its point (5, 5) is (15, 15) in the window. Sending the event directly leaves the real
    // pointer out of it.
    QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
    QCoreApplication::sendEvent(link, &enter);
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0xFF, 0xD1, 0x57));
    QVERIFY(link->font().underline());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(link, &leave);
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::white));
    QVERIFY(!link->font().underline());

    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
    // The mouse click opens the address before it returns, so the handler can go now. Removing it
    // ahead of the comparison matters, because a failed QCOMPARE leaves the function at once.
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    QCOMPARE(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("mailto:contact@corvelune.example"))});
}

QTEST_MAIN(WidgetsTest)
#include "WidgetsTest.moc"
