// The image view control: where it draws, when it repaints, what it caches.
#include "imaging/view/ImageAdapter.h"
#include "imaging/view/RasterShrinking.h"
#include "tests/support/TestPictures.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

// Lets a Rect travel in a QVariant, which the Rect column of the test table and QFETCH rely on; it
// has to stand outside any namespace and before the first such use.
Q_DECLARE_METATYPE(Rect)

namespace {

// A graphic that counts how often it is drawn (or its pixels taken).
class CountingGraphic : public Graphic {
public:
    // The counter belongs to the test and is only pointed to, so it must outlive the graphic and
    // its copies.
    CountingGraphic(int width, int height, int* draws) : width_(width), height_(height), draws_(draws) {}
    GraphicKind kind() const override { return GraphicKind::Bitmap; }
    // The copy takes over the draws_ pointer, so drawing a clone raises the same counter as
    // drawing the original.
    std::unique_ptr<Graphic> clone() const override { return std::make_unique<CountingGraphic>(*this); }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void draw(QPainter& painter, const QRect& dest) const override
    {
        ++*draws_;
        painter.fillRect(dest, Qt::red);
    }
    QImage toImage() const override
    {
        // Counted like draw(), so it makes no difference to the tests whether the control paints
        // through the graphic or fetches its pixels.
        ++*draws_;
        QImage image(width_, height_, QImage::Format_RGB888);
        image.fill(Qt::red);
        return image;
    }

private:
    int width_;
    int height_;
    int* draws_;
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on, so the widget still paints as usual while being
        // counted.
        return false;
    }
};

}  // namespace

// QtTest runs the private slots as tests, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row.
class ImageAdapterTest : public QObject {
    Q_OBJECT

private slots:
    void destinationRect_data();
    void destinationRect();
    void emptyPictureDrawsNothing();
    void initialValues();
    void zoomEvenKeepsBothZooms();
    void settersRepaintOnlyOnChange_data();
    void settersRepaintOnlyOnChange();
    void opaqueOnlyWhenStretchedAndNotProportional();
    void repaintReusesTheDrawing();
    void drawingFollowsPictureAndPlacement();
    void clickOnLeftButton();
    void shrinkingAveragesEveryPixel_data();
    void shrinkingAveragesEveryPixel();
};

void ImageAdapterTest::destinationRect_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("center");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<Rect>("expected");

    // The expected edges are left, top, right, bottom. 321 * 768 / 1024 = 240.75 is cut to a
    // height of 240; half of the 81 spare rows puts the top at 40 and so the bottom at 280.
    QTest::newRow("wide shrinks to the width") << QSize(1024, 768) << QSize(321, 321) << true << false << 100
                                               << Rect{0, 40, 321, 280};
    QTest::newRow("tall shrinks to the height") << QSize(768, 1024) << QSize(321, 321) << true << false << 100
                                                << Rect{40, 0, 280, 321};
    QTest::newRow("small keeps its size") << QSize(200, 100) << QSize(321, 321) << true << false << 100
                                          << Rect{60, 110, 260, 210};
    QTest::newRow("square takes the height first") << QSize(600, 600) << QSize(308, 351) << true << false << 100
                                                   << Rect{0, 21, 308, 329};
    // 300 x 0.666... (a double) taken in extended precision lies just below 200.
    QTest::newRow("extended precision drops a pixel") << QSize(400, 600) << QSize(321, 300) << true << false << 100
                                                      << Rect{61, 0, 260, 300};
    // Proportional keeps its initial true throughout this table, yet a stretched picture takes
    // both client sides whatever its own ratio.
    QTest::newRow("stretch fills the client") << QSize(1024, 768) << QSize(308, 308) << true << true << 100
                                              << Rect{0, 0, 308, 308};
    QTest::newRow("stretch enlarges a small one") << QSize(20, 10) << QSize(308, 308) << true << true << 100
                                                  << Rect{0, 0, 308, 308};
    // Without centring nothing is fitted either: the rectangle runs past the 321 pixel client on
    // the right and at the bottom.
    QTest::newRow("not centred: natural size, top left") << QSize(1000, 1000) << QSize(321, 321) << false << false
                                                         << 100 << Rect{0, 0, 1000, 1000};
    QTest::newRow("zoom 150 centred") << QSize(100, 100) << QSize(321, 321) << true << false << 150
                                      << Rect{85, 85, 235, 235};
    QTest::newRow("zoom 150 not centred") << QSize(100, 100) << QSize(321, 321) << false << false << 150
                                          << Rect{0, 0, 150, 150};
    // At 110% the picture is about 1126 x 844, which is 102 and 76 more than its natural size.
    // Half of that goes to each side of the fitted {0, 40, 321, 280}: 0 - 51, 40 - 38, 321 + 51,
    // 280 + 38.
    QTest::newRow("zoom widens the fitted rectangle by the natural difference")
        << QSize(1024, 768) << QSize(321, 321) << true << false << 110 << Rect{-51, 2, 372, 318};
    // Without a size the rectangle shrinks to a point in the middle of the client, 321 / 2 = 160,
    // and zooming, as in the next row, has nothing to enlarge.
    QTest::newRow("empty picture") << QSize(0, 0) << QSize(321, 321) << true << false << 100
                                   << Rect{160, 160, 160, 160};
    QTest::newRow("empty picture, zoomed") << QSize(0, 0) << QSize(321, 321) << true << false << 150
                                           << Rect{160, 160, 160, 160};
}

void ImageAdapterTest::destinationRect()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, client);
    QFETCH(bool, center);
    QFETCH(bool, stretch);
    QFETCH(int, zoom);
    QFETCH(Rect, expected);

    // The control hands its own state to the placement rule.
    TImageAdapter adapter;
    adapter.resize(client);
    adapter.setCenter(center);
    adapter.setStretch(stretch);
    // ZoomEven is on from the start, so this sets ZoomY too and one zoom column serves both axes.
    adapter.setZoomX(zoom);
    if (!picture.isEmpty()) {
        // This picture is gone by the time the rectangle is asked for, so the adapter has to
        // manage without the caller's object once setPicture() returns.
        const Picture source = solidPicture(picture.width(), picture.height(), Qt::blue);
        adapter.setPicture(&source);
    }
    QCOMPARE(adapter.DestinationRect(), expected);
}

void ImageAdapterTest::emptyPictureDrawsNothing()
{
    TImageAdapter adapter;
    adapter.resize(321, 321);
    // Stretched and not proportional is the combination that makes a control with a picture
    // opaque, so here only the lack of a picture can keep it from being so.
    adapter.setStretch(true);
    adapter.setProportional(false);
    adapter.setPicture(nullptr);
    QVERIFY(!adapter.opaque());
    QImage target(321, 321, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::green);
    // Empty flags leave out the window background and the child widgets that render() includes by
    // default, so a change to the green would come from the control's own painting.
    adapter.render(&target, QPoint(), QRegion(), QWidget::RenderFlags());
    QCOMPARE(target.pixel(160, 160), QColor(Qt::green).rgb());
    QCOMPARE(adapter.renderCount(), 0);
}

// Other tests lean on these defaults: the placement table leaves Proportional alone, and the
// repaint test passes each setter its initial value to show that nothing happens.
void ImageAdapterTest::initialValues()
{
    TImageAdapter adapter;
    QCOMPARE(adapter.size(), QSize(105, 105));
    QVERIFY(adapter.Center());
    QVERIFY(adapter.Proportional());
    QVERIFY(!adapter.Stretch());
    QVERIFY(!adapter.Transparent());
    QVERIFY(!adapter.IncrementalDisplay());
    QVERIFY(!adapter.AutoSize());
    QCOMPARE(adapter.ZoomX(), 100);
    QCOMPARE(adapter.ZoomY(), 100);
    QVERIFY(adapter.ZoomEven());
    QVERIFY(!adapter.Picture().hasGraphic());
}

void ImageAdapterTest::zoomEvenKeepsBothZooms()
{
    TImageAdapter adapter;
    adapter.setZoomX(150);
    QCOMPARE(adapter.ZoomY(), 150);
    adapter.setZoomY(70);
    QCOMPARE(adapter.ZoomX(), 70);

    adapter.setZoomEven(false);
    adapter.setZoomX(120);
    QCOMPARE(adapter.ZoomY(), 70);
    // Switching the link back on copies ZoomX over ZoomY, so 120 replaces the 70 set earlier.
    adapter.setZoomEven(true);
    QCOMPARE(adapter.ZoomY(), 120);
}

void ImageAdapterTest::settersRepaintOnlyOnChange_data()
{
    QTest::addColumn<QString>("property");
    // The strings must match those compared in the set lambda of the test; an unmatched one would
    // call no setter and fail at the final wait for a paint.
    for (const char* name : {"Center", "Proportional", "Stretch", "Transparent", "ZoomX", "ZoomY", "ZoomEven"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void ImageAdapterTest::settersRepaintOnlyOnChange()
{
    QFETCH(QString, property);
    QWidget window;
    window.resize(400, 400);
    // The window owns the adapter as its child and deletes it.
    auto* adapter = new TImageAdapter(&window);
    adapter->setGeometry(10, 10, 321, 321);
    const Picture source = solidPicture(50, 50, Qt::blue);
    adapter->setPicture(&source);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PaintCounter counter;
    adapter->installEventFilter(&counter);

    // With false each branch passes the initial value, with true a different one. Properties that
    // start out true therefore take !changed.
    auto set = [&](bool changed) {
        if (property == "Center") adapter->setCenter(!changed);
        else if (property == "Proportional") adapter->setProportional(!changed);
        else if (property == "Stretch") adapter->setStretch(changed);
        else if (property == "Transparent") adapter->setTransparent(changed);
        else if (property == "ZoomX") adapter->setZoomX(changed ? 150 : 100);
        else if (property == "ZoomY") adapter->setZoomY(changed ? 150 : 100);
        else if (property == "ZoomEven") adapter->setZoomEven(!changed);
    };
    // Paints still pending from showing the window must arrive before the counter is cleared, or
    // they would be blamed on the setter.
    QTest::qWait(50);
    counter.paints = 0;
    set(false);  // the value it already has
    QTest::qWait(50);
    QCOMPARE(counter.paints, 0);
    set(true);
    // Polls instead of checking at once, because a repaint request is delivered later by the event
    // loop. Switching ZoomEven off must repaint too, though both zooms stay at 100.
    QTRY_VERIFY(counter.paints > 0);
}

void ImageAdapterTest::opaqueOnlyWhenStretchedAndNotProportional()
{
    TImageAdapter adapter;
    const Picture source = solidPicture(50, 50, Qt::blue);
    adapter.setPicture(&source);
    QVERIFY(!adapter.opaque());
    adapter.setStretch(true);
    QVERIFY(!adapter.opaque());
    adapter.setProportional(false);
    QVERIFY(adapter.opaque());
    // This attribute tells Qt not to clear the background before a paint, so it may be set only
    // while the picture covers the whole control.
    QVERIFY(adapter.testAttribute(Qt::WA_OpaquePaintEvent));
    adapter.setTransparent(true);
    QVERIFY(adapter.Picture().graphic()->transparent());
    QVERIFY(!adapter.opaque());
    // Transparency goes off first, so that the missing picture alone accounts for the result
    // below.
    adapter.setTransparent(false);
    adapter.setPicture(nullptr);
    QVERIFY(!adapter.opaque());
    QVERIFY(!adapter.testAttribute(Qt::WA_OpaquePaintEvent));
}

void ImageAdapterTest::repaintReusesTheDrawing()
{
    // Declared before the adapter so that it is still alive when the adapter and its graphic are
    // destroyed.
    int draws = 0;
    TImageAdapter adapter;
    adapter.resize(321, 321);
    adapter.Picture().setGraphic(std::make_unique<CountingGraphic>(1000, 500, &draws));
    QImage target(321, 321, QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < 3; ++i)
        adapter.render(&target, QPoint(), QRegion(), QWidget::RenderFlags());
    QCOMPARE(draws, 1);
    // Drawn where the placement says, and only there.
    // 1000 x 500 fits as 321 x 160, moved down by 80.
    QCOMPARE(QColor(target.pixel(160, 80)), QColor(Qt::red));
    // Rows 80 to 239 are the 160 rows of the picture, so 239 is the last red one and 240 lies just
    // outside.
    QCOMPARE(QColor(target.pixel(160, 239)), QColor(Qt::red));
    QVERIFY(QColor(target.pixel(160, 79)) != QColor(Qt::red));
    QVERIFY(QColor(target.pixel(160, 240)) != QColor(Qt::red));
    QCOMPARE(draws, 1);
}

void ImageAdapterTest::drawingFollowsPictureAndPlacement()
{
    int draws = 0;
    TImageAdapter adapter;
    adapter.resize(321, 321);
    adapter.Picture().setGraphic(std::make_unique<CountingGraphic>(1000, 500, &draws));
    QImage target(400, 400, QImage::Format_ARGB32_Premultiplied);
    auto paint = [&]() { adapter.render(&target, QPoint(), QRegion(), QWidget::RenderFlags()); };
    paint();
    // A new client size changes the fitted rectangle, so the stored drawing no longer fits and one
    // more draw is due.
    adapter.resize(200, 200);
    paint();
    QCOMPARE(draws, 2);
    adapter.setZoomX(120);
    paint();
    QCOMPARE(draws, 3);
    // Size and placement are the same as before; only the graphic is another one. A cache that
    // compared nothing but rectangles would wrongly keep the old drawing.
    adapter.Picture().setGraphic(std::make_unique<CountingGraphic>(1000, 500, &draws));
    paint();
    QCOMPARE(draws, 4);
    // A copy made through setPicture is a new graphic: drawn anew.
    Picture other;
    other.setGraphic(std::make_unique<CountingGraphic>(10, 10, &draws));
    adapter.setPicture(&other);
    paint();
    QCOMPARE(draws, 5);
}

void ImageAdapterTest::clickOnLeftButton()
{
    QWidget window;
    auto* adapter = new TImageAdapter(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(adapter, &TImageAdapter::clicked);
    QTest::mouseClick(adapter, Qt::RightButton);
    QCOMPARE(clicks.count(), 0);
    // The spy adds up over the whole test, so a count of 1 means the left button gave one click
    // and the right button none.
    QTest::mouseClick(adapter, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
}

void ImageAdapterTest::shrinkingAveragesEveryPixel_data()
{
    // The format travels as an int, which QtTest can store without a further metatype declaration,
    // and is cast back in the test.
    QTest::addColumn<int>("format");
    QTest::addColumn<QSize>("size");
    QTest::newRow("RGB888, whole factors") << int(QImage::Format_RGB888) << QSize(10, 10);
    QTest::newRow("RGB888, uneven") << int(QImage::Format_RGB888) << QSize(13, 7);
    QTest::newRow("RGB32") << int(QImage::Format_RGB32) << QSize(13, 7);
}

void ImageAdapterTest::shrinkingAveragesEveryPixel()
{
    // A one-pixel checkerboard shrunk 30 to 60 times is an even grey; a
    // sampling scaler would show black or white.
    QFETCH(int, format);
    QFETCH(QSize, size);
    QImage board(401, 400, QImage::Format(format));
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x)
            board.setPixelColor(x, y, (x + y) % 2 ? Qt::white : Qt::black);
    const QImage shrunk = shrinkRaster(board, size);
    QCOMPARE(shrunk.size(), size);
    // Half black and half white averages 127.5. The margin of 4 leaves room for rounding and for
    // uneven blocks, while a sampled 0 or 255 is far outside it.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            QVERIFY2(qAbs(qGray(shrunk.pixel(x, y)) - 128) <= 4, qPrintable(QString::number(qGray(shrunk.pixel(x, y)))));
}

// Widgets need the QApplication that this main creates. The moc include after it is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ImageAdapterTest)
#include "ImageAdapterTest.moc"
