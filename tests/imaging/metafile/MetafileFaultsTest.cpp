// Metafiles written as vector editors and other programs write them: a
// placeable WMF whose file size counts the placeable header, and EMF text
// records without an advance array (offset 0).
#include "tests/support/ImageComparison.h"
#include "tests/support/QtTestChecks.h"

#include "common/Errors.h"

#include "fixtures/EmfWriter.h"
#include "fixtures/SampleMetafiles.h"
#include "fixtures/WmfWriter.h"
#include "imaging/metafile/Metafile.h"

#include <QPainter>
#include <QTest>

using namespace fixtures;

namespace {

QImage drawn(const QByteArray& bytes, QSize size)
{
    const auto metafile = Metafile::fromBytes(bytes);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    metafile->draw(painter, image.rect());
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The box of the pixels with ink of the text's colour.
QRect inkOf(const QImage& image, QColor colour)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 128 && std::abs(c.red() - colour.red()) < 60 && std::abs(c.green() - colour.green()) < 60
                && std::abs(c.blue() - colour.blue()) < 60)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

const QColor kInk(0, 0, 160);

// "WWW" at (10, 60) in a 240 x 120 drawing of 96 dpi, 30 units high.
QByteArray wmfText()
{
    WmfWriter w;
    w.record(0x0103, {8}).record(0x020B, {0, 0}).record(0x020C, {120, 240});
    w.record(0x0102, {1});
    w.font(-30, "Liberation Sans").record(0x012D, {0});
    w.colour(0x0209, kInk);
    w.record(0x012E, {0});
    w.textOut(10, 60, "WWW");
    return w.bytes(1, true, QRect(0, 0, 240, 120), 96);
}

QByteArray emfText(const std::vector<int>& advances)
{
    EmfWriter e;
    e.record(18, {1});
    e.font(1, -30, QStringLiteral("Liberation Sans"));
    e.record(37, {1});
    e.record(24, {colorRef(kInk)});
    e.record(22, {0});
    e.textOut(10, 60, QStringLiteral("WWW"), advances);
    return e.bytes(2, QRect(0, 0, 239, 119), QRect(0, 0, 6350, 3175));
}

QString text(const QRect& r) { return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

} // namespace

class MetafileFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void placeableSizeCountingItsHeader()
    {
        const QByteArray counted = sampleWmf(true, true);
        QCOMPARE(counted.size(), sampleWmf(true).size());
        for (const QSize size : {QSize(240, 120), QSize(120, 77)})
            QVERIFY_CHECK(withinTolerance(drawn(counted, size), drawn(sampleWmf(true), size), 0));
        // Cut, the same file is still refused.
        QVERIFY_EXCEPTION_THROWN(Metafile::fromBytes(counted.left(counted.size() - 8)), EInvalidGraphic);
    }

    void emfTextWithoutAdvances()
    {
        // Without advances the letters sit where the font puts them, as the same text of a WMF.
        const QRect wmf = inkOf(drawn(wmfText(), QSize(240, 120)), kInk);
        const QRect emf = inkOf(drawn(emfText({}), QSize(240, 120)), kInk);
        QVERIFY2(!wmf.isEmpty() && wmf.width() > 40 && wmf.width() < 100, qPrintable(text(wmf)));
        QVERIFY2(std::abs(emf.left() - wmf.left()) <= 1 && std::abs(emf.right() - wmf.right()) <= 1
                     && std::abs(emf.top() - wmf.top()) <= 1 && std::abs(emf.bottom() - wmf.bottom()) <= 1,
                 qPrintable(text(emf) + ", expected " + text(wmf)));

        // Advances given are still followed: 70 units from letter to letter.
        const QRect spaced = inkOf(drawn(emfText({70, 70, 70}), QSize(240, 120)), kInk);
        const int letter = (wmf.width() + 2) / 3;
        QVERIFY2(std::abs(spaced.width() - (140 + letter)) <= 4, qPrintable(text(spaced)));
    }
};

QTEST_MAIN(MetafileFaultsTest)
#include "MetafileFaultsTest.moc"
