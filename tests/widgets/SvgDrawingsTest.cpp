// The shared SVG drawings: each picture parsed once, each size drawn once.
#include "widgets/ClickableIcon.h"
#include "widgets/SvgDrawings.h"
#include "widgets/SvgPicture.h"

#include <QFile>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Truncate lets a test replace an earlier drawing at the same path. The file is closed when the
// function returns, so the whole drawing is on disk before a caller renders it.
void writeSquare(const QString& path, const char* colour)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8' viewBox='0 0 8 8'>"
                          "<rect x='0' y='0' width='8' height='8' fill='")
               + colour + "'/></svg>");
}

// Samples the middle, pixel (16, 16) of a 32 x 32 drawing, away from edges that smoothing could
// blend with the background.
QRgb centre(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage();
    return image.pixel(image.width() / 2, image.height() / 2);
}

}  // namespace

class SvgDrawingsTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void parsedOnceAndEachSizeDrawnOnce()
    {
        // Drawings are kept by path, so each test uses a file name of its own. A shared name could
        // bring back the colour written by another test.
        const QString path = dir_.filePath(QStringLiteral("once.svg"));
        writeSquare(path, "red");
        const QPixmap first = svgPixmap(path, QSize(32, 32));
        QCOMPARE(first.size(), QSize(32, 32));
        QCOMPARE(centre(first), qRgb(255, 0, 0));

        // The file is not read again, whatever size is asked for next.
        writeSquare(path, "blue");
        // This size was not drawn before, so it must be rendered now. Red shows that it comes from
        // the drawing already parsed and not from the blue file.
        QCOMPARE(centre(svgPixmap(path, QSize(16, 16))), qRgb(255, 0, 0));
        // Equal cache keys mean the very same pixmap data, which a second rendering with equal
        // pixels would not give.
        QCOMPARE(svgPixmap(path, QSize(32, 32)).cacheKey(), first.cacheKey());
        QCOMPARE(svgRenderer(path), svgRenderer(path));
    }

    // Two icons and a plain picture made from one path must show exactly the pixels of the shared
    // drawing.
    void widgetsShowTheSharedDrawing()
    {
        const QString path = dir_.filePath(QStringLiteral("icons.svg"));
        writeSquare(path, "lime");
        QWidget window;
        window.resize(120, 60);
        auto* first = new ClickableIcon(QStringLiteral("Image6"), path, QString(), &window);
        auto* second = new ClickableIcon(QStringLiteral("Image21"), path, QString(), &window);
        // Places the three 32-pixel widgets side by side at x = 0, 40 and 80, so that none covers
        // another in the 120-pixel window.
        second->move(40, 0);
        auto* picture = new SvgPicture(QStringLiteral("Banner"), path, &window);
        picture->setGeometry(80, 0, 32, 32);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage drawn = svgPixmap(path, QSize(32, 32)).toImage();
        // The grabbed image may use another pixel format than the shared drawing, so it is
        // converted before the two are compared.
        for (QWidget* widget : {static_cast<QWidget*>(first), static_cast<QWidget*>(second),
                                static_cast<QWidget*>(picture)})
            QCOMPARE(widget->grab().toImage().convertToFormat(drawn.format()), drawn);
    }

    void iconDrawsAtEverySizeAsked()
    {
        const QString path = dir_.filePath(QStringLiteral("window.svg"));
        writeSquare(path, "blue");
        const QIcon icon = svgIcon(path);
        // The source is 8 x 8. An icon holding one ready pixmap would not be enlarged to 128, so
        // the larger sizes show that the drawing is rendered for each request.
        for (int side : {16, 32, 64, 128}) {
            const QPixmap pixmap = icon.pixmap(QSize(side, side));
            QCOMPARE(pixmap.size(), QSize(side, side));
            QCOMPARE(centre(pixmap), qRgb(0, 0, 255));
        }
    }

    void unreadablePictureIsTransparent()
    {
        // No test writes this file. The caller still gets a pixmap of the size asked for, so
        // layouts and painting need no special case.
        const QPixmap pixmap = svgPixmap(dir_.filePath(QStringLiteral("missing.svg")), QSize(10, 6));
        QCOMPARE(pixmap.size(), QSize(10, 6));
        QCOMPARE(qAlpha(pixmap.toImage().pixel(5, 3)), 0);
    }
};

QTEST_MAIN(SvgDrawingsTest)
#include "SvgDrawingsTest.moc"
