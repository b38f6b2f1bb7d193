// Where the slots put their pictures, in printer dots, on a canvas that only
// records: a 600-dpi printer without unprintable margins and a 96-ppi screen.
#include "printing/PrintReportImage.h"
#include "printing/PrintReportImagePlus.h"
#include "printing/RecordingCanvas.h"
#include "tests/support/TestPictures.h"

#include <QTest>

using Op = RecordingCanvas::Op;

// Lets a Rect travel in a QVariant, which the displayRect table needs. The macro specialises a Qt
// template, so it stays outside the unnamed namespace.
Q_DECLARE_METATYPE(Rect)

namespace {

QString describe(const std::vector<RecordingCanvas::Entry>& entries)
{
    // Indexed by the value of Op, so the order must follow that enum.
    static const char* names[] = {"fill", "draw", "clip", "unclip"};
    QStringList parts;
    for (const auto& e : entries)
        parts << QStringLiteral("%1(%2,%3)-(%4,%5)")
                     .arg(names[int(e.op)])
                     .arg(e.rect.left)
                     .arg(e.rect.top)
                     .arg(e.rect.right)
                     .arg(e.rect.bottom);
    return parts.join(' ');
}

}  // namespace

namespace QTest {
// Makes a failed QCOMPARE of two Rects print their corners. QTest frees the text with delete[],
// hence qstrdup.
template <>
char* toString(const Rect& r)
{
    return qstrdup(QStringLiteral("(%1,%2)-(%3,%4)").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom).toUtf8());
}
}  // namespace QTest

// Checks the layout in three steps: the unit conversions of the canvas, the fixed measures of the
// reports, then the entries recorded when slots print. Slot measures are in tenths of a
// millimetre, the recorded rectangles in printer dots, and DisplayRect works in screen pixels at
// 96 ppi.
class SlotLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void conversions();
    void reportSettings();
    void firstSquare_data();
    void firstSquare();
    void singleSlot_data();
    void singleSlot();
    void fillForEveryCount_data();
    void fillForEveryCount();
    void laterFillReplacesEarlier();
    void displayRect_data();
    void displayRect();
    void uncentredNaturalSize();
    void autoSizeTakesThePictureSize();
};

void SlotLayoutTest::conversions()
{
    // At 254 dpi one unit is one dot, so halves reach the rounding as they are.
    RecordingCanvas even(254, 254, 10.0L, 20.0L);
    // Halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Positions first subtract the
    // canvas's own offset, and may turn negative.
    QCOMPARE(even.sizeX(2.5L), 2);
    QCOMPARE(even.sizeY(3.5L), 4);
    QCOMPARE(even.positionX(12.5L), 2);  // 12.5 - 10
    QCOMPARE(even.positionY(23.5L), 4);  // 23.5 - 20
    QCOMPARE(even.positionX(5.0L), -5);

    RecordingCanvas canvas(600, 1200);
    QCOMPARE(canvas.RX(), 600.0L / 254.0L);
    QCOMPARE(canvas.RY(), 1200.0L / 254.0L);
    QCOMPARE(canvas.sizeX(574.146L), 1356);
    // Just above the half, so it rounds up; an exact 2712.5 would go to the even 2712.
    QCOMPARE(canvas.sizeY(574.146L), 2713);  // 2712.5008
}

void SlotLayoutTest::reportSettings()
{
    TPrintReportImage single(96);
    TPrintReportImagePlus grid(96);
    for (TReport* report : {static_cast<TReport*>(&single), static_cast<TReport*>(&grid)}) {
        QCOMPARE(report->reportTitle, QStringLiteral(" Aperçu avant impression"));
        // Tenths of a millimetre: an A4 sheet of 2970 by 2100 among 10 mm margins.
        const std::array<long double, 7> measures{100.0L, 2970.0L, 100.0L, 2100.0L, 100.0L, 100.0L, 0.0L};
        QVERIFY(report->page.values == measures);
        QVERIFY(report->page.portrait);
        QCOMPARE(report->printerSettings.copies, 1);
    }

    const PrintableSize s = single.PrintImage1.Size();
    QCOMPARE(s.Height, 2540.0L);
    QCOMPARE(s.Left, 203.729L);
    QCOMPARE(s.Top, 203.729L);
    QCOMPARE(s.Width, 1693.333L);
    // The same measures at 96 ppi: 1693.333 * 96 / 254 = 640 pixels, and 203.729 gives 77.
    QCOMPARE(QSize(single.PrintImage1.width(), single.PrintImage1.height()), QSize(640, 960));
    QCOMPARE(QPoint(single.PrintImage1.left(), single.PrintImage1.top()), QPoint(77, 77));

    const long double lefts[] = {52.917L, 661.458L, 1270.0L};
    const long double tops[] = {127.0L, 762.0L, 1397.0L, 2032.0L};
    const QPoint pixels[] = {{20, 48}, {250, 48}, {480, 48}, {20, 288}, {250, 288}, {480, 288},
                             {20, 528}, {250, 528}, {480, 528}, {20, 768}, {250, 768}, {480, 768}};
    for (int n = 1; n <= 12; ++n) {
        const TPrintImageAdapter& slot = grid.PrintImageAdapter(n);
        // Slots run row by row, three to a row: n = 5 has column 4 % 3 = 1 and row 4 / 3 = 1, so
        // it lies at 661.458, 762.
        QCOMPARE(slot.Size().Left, lefts[(n - 1) % 3]);
        QCOMPARE(slot.Size().Top, tops[(n - 1) / 3]);
        QCOMPARE(slot.Size().Width, 574.146L);
        QCOMPARE(slot.Size().Height, 574.146L);
        QCOMPARE(QSize(slot.width(), slot.height()), QSize(217, 217));
        QCOMPARE(QPoint(slot.left(), slot.top()), pixels[n - 1]);
        QVERIFY(slot.Center() && slot.Stretch() && !slot.AutoSize());
    }
}

void SlotLayoutTest::firstSquare_data()
{
    QTest::addColumn<QSize>("picture");  // an invalid size: no picture
    QTest::addColumn<QString>("expected");
    // The slot's place is counted from the 10 mm margins: (52.917 + 100) * 600 / 254 gives 361 and
    // (127 + 100) * 600 / 254 gives 536. Its side is 1356 dots.
    QTest::newRow("empty") << QSize() << "fill(361,536)-(1717,1892)";
    // Height 1356 * 2000 / 3000 = 904, which leaves (1356 - 904) / 2 = 226 above: 536 + 226 = 762.
    QTest::newRow("3000x2000 shrinks") << QSize(3000, 2000) << "draw(361,762)-(1717,1666)";
    // One pixel wider than the 217-pixel slot is enough to shrink it, and the height of 6.2 dots
    // is cut to 6.
    QTest::newRow("218x1 shrinks") << QSize(218, 1) << "draw(361,1211)-(1717,1217)";
    // A picture that fits keeps its screen size: 200 pixels at 96 ppi are 1250 dots, 100 are 625.
    // Centring adds 53 across and 365 down, the half dot dropped. This path clips to the slot, so
    // it records three entries instead of one.
    QTest::newRow("200x100 natural size")
        << QSize(200, 100) << "clip(361,536)-(1717,1892) draw(414,901)-(1664,1526) unclip(0,0)-(0,0)";
    QTest::newRow("217x217 natural size")
        << QSize(217, 217) << "clip(361,536)-(1717,1892) draw(361,536)-(1717,1892) unclip(0,0)-(0,0)";
}

void SlotLayoutTest::firstSquare()
{
    QFETCH(QSize, picture);
    QFETCH(QString, expected);
    TPrintReportImagePlus report(96);
    report.fillSlots(picture.isValid() ? solidPicture(picture.width(), picture.height()) : Picture(), 12);
    RecordingCanvas canvas(600, 600);
    QVERIFY(canvas.entries().empty());
    report.printOn(canvas);
    // The report must let go of the canvas after printing, since the caller owns it and may
    // destroy it first.
    QVERIFY(report.printerCanvas() == nullptr);
    // Slot 1 prints first: the entries before the next slot's.
    const int perSlot = int(canvas.entries().size()) / 12;
    // The even split holds because all twelve slots have the same content and so record the same
    // number of entries.
    std::vector<RecordingCanvas::Entry> first(canvas.entries().begin(), canvas.entries().begin() + perSlot);
    QCOMPARE(describe(first), expected);
    if (!picture.isValid())
        QCOMPARE(first.front().color, QColor(Qt::white));
}

void SlotLayoutTest::singleSlot_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QString>("expected");
    // Unlike the grid, this slot's position already counts from the paper's edge: 203.729 * 600 /
    // 254 = 481, with no margin added.
    QTest::newRow("empty") << QSize() << "fill(481,481)-(4481,6481)";
    QTest::newRow("2000x3000 fills it") << QSize(2000, 3000) << "draw(481,481)-(4481,6481)";
    QTest::newRow("3000x2000") << QSize(3000, 2000) << "draw(481,2148)-(4481,4814)";
    // One pixel too tall, so the height rules: 6000 * 640 / 961 = 3995 dots wide, and the 5 left
    // over put 2 on the left.
    QTest::newRow("640x961 shrinks") << QSize(640, 961) << "draw(483,481)-(4478,6481)";
    // 640 x 960 pixels at 96 ppi: 4000 x 6000 dots, the whole slot.
    QTest::newRow("640x960 natural size")
        << QSize(640, 960) << "clip(481,481)-(4481,6481) draw(481,481)-(4481,6481) unclip(0,0)-(0,0)";
}

void SlotLayoutTest::singleSlot()
{
    QFETCH(QSize, picture);
    QFETCH(QString, expected);
    TPrintReportImage report(96);
    const Picture source = picture.isValid() ? solidPicture(picture.width(), picture.height()) : Picture();
    report.PrintImage1.setPicture(&source);
    RecordingCanvas canvas(600, 600);
    report.printOn(canvas);
    QCOMPARE(describe(canvas.entries()), expected);
}

void SlotLayoutTest::fillForEveryCount_data()
{
    QTest::addColumn<int>("count");
    for (int n = 0; n <= 12; ++n)
        QTest::addRow("N=%d", n) << n;
}

void SlotLayoutTest::fillForEveryCount()
{
    QFETCH(int, count);
    TPrintReportImagePlus report(96);
    // Fills every slot first, so that a slot beyond the new count passes only if the second fill
    // empties it.
    report.fillSlots(solidPicture(5, 5, Qt::green), 12);  // an earlier print
    const Picture result = solidPicture(3000, 2000);
    report.fillSlots(result, count);

    for (int n = 1; n <= 12; ++n) {
        const Picture& held = report.PrintImageAdapter(n).Picture();
        QCOMPARE(held.hasGraphic(), n <= count);
        if (n <= count) {
            QCOMPARE(QSize(held.width(), held.height()), QSize(3000, 2000));
            QVERIFY(held.graphic() != result.graphic());  // a copy of its own
        }
    }

    // Filled squares show the picture full width and centred; the others are
    // white. Row by row from the top-left corner, 1 dot = 1/600 inch.
    RecordingCanvas canvas(600, 600);
    report.printOn(canvas);
    const auto& entries = canvas.entries();
    // One entry per slot, as a shrunken picture is a single draw and an empty slot a single fill.
    QCOMPARE(entries.size(), std::size_t{12});
    const double leftsMm[] = {15.292, 76.146, 137.0};
    const double topsMm[] = {22.7, 86.2, 149.7, 213.2};
    for (int n = 1; n <= 12; ++n) {
        const auto& entry = entries[n - 1];
        QCOMPARE(entry.op, n <= count ? Op::Draw : Op::Fill);
        // Paper positions, margins included, worked out apart from the report's own numbers; the
        // two roundings may differ by a dot.
        const int left = qRound(leftsMm[(n - 1) % 3] / 25.4 * 600);
        const int top = qRound(topsMm[(n - 1) / 3] / 25.4 * 600);
        if (n <= count) {
            QVERIFY2(std::abs(entry.rect.left - left) <= 1, qPrintable(QString::number(n)));
            QCOMPARE(entry.rect.width(), 1356);
            QCOMPARE(entry.rect.height(), 904);
            QVERIFY(std::abs(entry.rect.top - (top + 226)) <= 1);
            QCOMPARE(entry.graphic, report.PrintImageAdapter(n).Picture().graphic());
        } else {
            QVERIFY(std::abs(entry.rect.left - left) <= 1);
            QVERIFY(std::abs(entry.rect.top - top) <= 1);
            QCOMPARE(entry.rect.width(), 1356);
            QCOMPARE(entry.rect.height(), 1356);
        }
    }
}

void SlotLayoutTest::laterFillReplacesEarlier()
{
    TPrintReportImagePlus report(96);
    Picture source = solidPicture(300, 300);
    report.fillSlots(source, 12);
    source.clear();  // the slots keep their own copies
    QVERIFY(report.PrintImageAdapter(12).Picture().hasGraphic());

    report.fillSlots(solidPicture(10, 10), 3);
    QCOMPARE(report.PrintImageAdapter(3).Picture().width(), 10);
    QVERIFY(!report.PrintImageAdapter(4).Picture().hasGraphic());
    QVERIFY(!report.PrintImageAdapter(12).Picture().hasGraphic());
}

void SlotLayoutTest::displayRect_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("center");
    QTest::addColumn<Rect>("expected");
    // Halved to 217 x 108, the half pixel dropped, then centred: (217 - 108) / 2 gives 54, and 54
    // + 108 = 162.
    QTest::newRow("wide shrinks") << QSize(434, 217) << true << Rect{0, 54, 217, 162};
    QTest::newRow("tall shrinks") << QSize(100, 434) << true << Rect{83, 0, 133, 217};
    // Not enlarged, though the slot has Stretch on: it keeps 100 x 50 and only moves.
    QTest::newRow("small centred") << QSize(100, 50) << true << Rect{58, 83, 158, 133};
    QTest::newRow("small at origin") << QSize(100, 50) << false << Rect{0, 0, 100, 50};
}

void SlotLayoutTest::displayRect()
{
    QFETCH(QSize, picture);
    QFETCH(bool, center);
    QFETCH(Rect, expected);
    TPrintReportImagePlus report(96);
    TPrintImageAdapter& slot = report.PrintImageAdapter(1);
    const Picture source = solidPicture(picture.width(), picture.height());
    slot.setPicture(&source);
    slot.setCenter(center);
    // Goes in as the slot's area and comes back as the place of the picture.
    Rect rect{0, 0, 217, 217};
    slot.DisplayRect(rect);
    QCOMPARE(rect, expected);
}

void SlotLayoutTest::uncentredNaturalSize()
{
    TPrintReportImagePlus report(96);
    report.fillSlots(solidPicture(200, 100), 1);
    report.PrintImageAdapter(1).setCenter(false);
    RecordingCanvas canvas(600, 600);
    report.printOn(canvas);
    const auto draws = canvas.entries(Op::Draw);
    QCOMPARE(draws.size(), std::size_t{1});
    // The slot's corner plus the natural size: 361 + 1250 = 1611 and 536 + 625 = 1161.
    QCOMPARE(draws[0].rect, (Rect{361, 536, 1611, 1161}));
}

void SlotLayoutTest::autoSizeTakesThePictureSize()
{
    TPrintReportImagePlus report(96);
    TPrintImageAdapter& slot = report.PrintImageAdapter(5);
    slot.setAutoSize(true);
    const Picture source = solidPicture(300, 200);
    slot.setPicture(&source);
    // Only the size follows the picture; slot 5 keeps its corner at (250, 288).
    QCOMPARE(QRect(slot.left(), slot.top(), slot.width(), slot.height()), QRect(250, 288, 300, 200));
    QCOMPARE(slot.Size().Width, 300 * 254.0L / 96);
    QVERIFY(slot.opaque());  // a bitmap that covers the whole slot

    const Picture small = solidPicture(10, 10);
    // With AutoSize off the slot stays 300 wide, so a 10 x 10 picture no longer covers it and it
    // stops being opaque.
    slot.setAutoSize(false);
    slot.setPicture(&small);
    QCOMPARE(slot.width(), 300);
    QVERIFY(!slot.opaque());
}

// No window system is needed, because the canvas only records.
QTEST_GUILESS_MAIN(SlotLayoutTest)
#include "SlotLayoutTest.moc"
