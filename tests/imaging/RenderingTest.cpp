// Rendering a picture on white: what Enregistrer and the Convertir commands
// encode. Transparent pictures of each reader are rendered in the readers' tests.
#include "imaging/Bitmap.h"
#include "imaging/Picture.h"
#include "imaging/Rendering.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/QtTestChecks.h"
#include "tests/support/TestPictures.h"

#include <QTest>

class RenderingTest : public QObject {
    Q_OBJECT

private slots:
    void renderingAnOpaqueRasterSharesIt()
    {
        Picture picture;
        const QImage pixels = testPicture(20, 10);
        picture.setGraphic(std::make_unique<Bitmap>(pixels));
        const QImage rendered = renderOnWhite(picture);
        QCOMPARE(rendered.constBits(), pixels.constBits());

        // Other formats are drawn, with the same result.
        picture.setGraphic(std::make_unique<Bitmap>(pixels.convertToFormat(QImage::Format_RGB32)));
        QVERIFY_CHECK(sameImage(renderOnWhite(picture), pixels));

        picture.clear();
        QVERIFY(renderOnWhite(picture).isNull());
    }
};

QTEST_MAIN(RenderingTest)
#include "RenderingTest.moc"
