// On a screen whose device pixel ratio is above 1 every drawing the windows
// show is made in the screen's own pixels: a picture pane and the file
// dialog's preview show a noise picture pixel for pixel (not in blocks of one
// colour), the icons and banners
// are the drawing code's drawings at the device size, and a window moved to a
// screen of another ratio draws itself again at that ratio. Run on screens of
// ratio 2 and 1.5, and again at 1.75, a ratio not drawn at build time.

#include "app/Application.h"
#include "app/PicturePreview.h"
#include "imaging/view/ImageAdapter.h"
#include "tests/app/WindowSetFixture.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/JpegOracles.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/QtTestChecks.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPictures.h"
#include "widgets/ClickableIcon.h"
#include "widgets/SvgDrawings.h"
#include "widgets/SvgPicture.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWindow>

namespace {

// The ratios whose drawings are made at build time.
bool drawnAtBuildTime(qreal ratio)
{
    for (qreal built : {1.0, 1.25, 1.5, 2.0})
        if (qFuzzyCompare(ratio, built))
            return true;
    return false;
}

// What a widget paints itself, in the pixels of its screen.
QImage painted(QWidget* widget)
{
    const qreal ratio = widget->devicePixelRatioF();
    QImage image(svgDevicePixels(widget->size(), ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    image.setDevicePixelRatio(1);
    return image;
}

// Puts a window on a screen and waits until it is shown there.
void showOn(QWidget* window, QScreen* screen)
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->windowHandle()->setScreen(screen);
    window->move(screen->geometry().topLeft() + QPoint(20, 20));
    QTRY_COMPARE(window->devicePixelRatioF(), screen->devicePixelRatio());
}

// Noise made by an outside tool, so that every pixel differs from its neighbours.
QImage noise(const TempFolder& folder, QSize size)
{
    const std::string path = folder.file("noise.png");
    const ToolRun made = runTool({"convert", "-size", std::to_string(size.width()) + "x" + std::to_string(size.height()),
                                  "xc:gray", "+noise", "Random", "PNG24:" + path});
    if (made.exitCode != 0)
        qWarning("convert: %s", made.err.c_str());
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB888);
}

}  // namespace

class ScreenScaleTest : public QObject {
    Q_OBJECT
    TempFolder folder_;

private slots:
    void initTestCase()
    {
        setupApplication(*qApp);
        for (QScreen* screen : QGuiApplication::screens())
            QVERIFY2(screen->devicePixelRatio() > 1, qPrintable(screen->name()));
    }

    // A pane of 100 x 80 shows a picture of exactly its device size pixel for
    // pixel, and one twice as large averaged 2 x 2 as ImageMagick's -scale does
    // (a drawing enlarged from the pane's own size misses by tens of levels).
    void paneDrawsInDevicePixels_data()
    {
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("tolerance");
        QTest::newRow("picture of the pane's device size") << 1 << 0;
        // Rounding of the averages differs by up to 2 levels.
        QTest::newRow("picture shrunk by 2") << 2 << 2;
    }

    void paneDrawsInDevicePixels()
    {
        QFETCH(int, times);
        QFETCH(int, tolerance);
        QWidget window;
        window.resize(120, 100);
        auto* pane = new TImageAdapter(&window);
        pane->setGeometry(0, 0, 100, 80);
        for (QScreen* screen : QGuiApplication::screens()) {
            showOn(&window, screen);
            const QSize device = svgDevicePixels(pane->size(), screen->devicePixelRatio());
            const QImage picture = noise(folder_, device * times);
            QVERIFY(!picture.isNull());
            const Picture source = bitmapPicture(picture);
            pane->setPicture(&source);

            QImage expected = picture;
            if (times > 1) {
                const std::string in = folder_.file("in.png");
                const std::string out = folder_.file("out.png");
                QVERIFY(picture.save(QString::fromStdString(in)));
                QVERIFY_CHECK(converted("convert %IN -scale 50% PNG24:%OUT", in, out));
                expected = QImage(QString::fromStdString(out));
            }
            const QImage shown = painted(pane);
            QCOMPARE(shown.size(), device);
            QVERIFY_CHECK(withinTolerance(shown, expected, tolerance));
        }
    }

    // The file dialog's preview reads a photo for the device pixels of its
    // square: a noise photo of the largest screen's square is shown as djpeg
    // decodes it there, fitted into the smaller square elsewhere, and read
    // again when the preview is moved from one screen to the other.
    void previewDrawsInDevicePixels()
    {
        const auto squareOn = [](const QScreen* screen) {
            return qRound(PicturePreview::kSide * screen->devicePixelRatio());
        };
        int largest = 0;
        for (const QScreen* screen : QGuiApplication::screens())
            largest = std::max(largest, squareOn(screen));
        const QByteArray jpeg = oracle::cjpeg(noise(folder_, QSize(largest, largest)), 90);
        const QString path = QString::fromStdString(folder_.file("noise.jpg"));
        writeFile(path, jpeg);

        PicturePreview preview;
        const auto shown = [&] { return preview.findChild<QLabel*>("previewPicture")->pixmap(); };
        bool read = false;
        for (QScreen* screen : QGuiApplication::screens()) {
            showOn(&preview, screen);
            if (!read) {
                preview.showFile(path);
                read = true;
            }
            QTRY_COMPARE(shown().devicePixelRatio(), screen->devicePixelRatio());
            QCOMPARE(shown().size(), QSize(squareOn(screen), squareOn(screen)));
            if (squareOn(screen) == largest)
                QVERIFY_CHECK(withinTolerance(shown().toImage().convertToFormat(QImage::Format_RGB888),
                                              oracle::djpeg(jpeg).convertToFormat(QImage::Format_RGB888), 0));
        }
    }

    // Every icon and banner picture of the main window is the drawing code's
    // drawing at the device size; at the usual ratios it comes made at build time.
    void iconsAndBannersDrawInDevicePixels()
    {
        createShownWindowSet();
        for (QScreen* screen : QGuiApplication::screens()) {
            showOn(mainForm(), screen);
            const qreal ratio = screen->devicePixelRatio();
            const int drawnBefore = svgDrawingsMadeAtRunTime();
            int seen = 0;
            const auto expectDrawing = [&](QWidget* widget, const QString& resource) {
                const QImage shown = painted(widget);
                const QImage drawing = svgDrawing(resource, svgDevicePixels(widget->size(), ratio));
                QVERIFY2(sameImage(shown, drawing).passed,
                         qPrintable(widget->objectName() + QStringLiteral(" at ") + QString::number(ratio)));
                ++seen;
            };
            for (SvgPicture* picture : mainForm()->findChildren<SvgPicture*>())
                expectDrawing(picture, picture->resource());
            for (ClickableIcon* icon : mainForm()->findChildren<ClickableIcon*>())
                expectDrawing(icon, icon->resource());
            QVERIFY(seen > 20);
            if (drawnAtBuildTime(ratio))
                QCOMPARE(svgDrawingsMadeAtRunTime(), drawnBefore);
            else
                QVERIFY(svgDrawingsMadeAtRunTime() > drawnBefore);
        }
        destroyWindowSet();
    }
};

QTEST_MAIN(ScreenScaleTest)
#include "ScreenScaleTest.moc"
