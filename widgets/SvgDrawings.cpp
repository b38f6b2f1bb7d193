/*
 * Turns an SVG resource and a size into a pixmap through one store shared by the free functions
 * and the icon engine. A request looks in the pixmap cache first, then for a picture stored in the
 * resources, and only then renders the SVG. The writer of stored pictures and their reader must
 * agree on name, header and pixel layout.
 */
#include "widgets/SvgDrawings.h"

#include <QCoreApplication>
#include <QImage>
#include <QResource>
#include <QtEndian>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>

namespace {

class SvgStore : public QObject {
public:
    using QObject::QObject;

    QSvgRenderer* renderer(const QString& resource)
    {
        auto found = renderers_.constFind(resource);
        if (found != renderers_.constEnd())
            return *found;
        // The store is the renderer's parent and frees it. A resource that fails to parse is kept
        // too, so it is not tried again.
        return *renderers_.insert(resource, new QSvgRenderer(resource, this));
    }

    QPixmap pixmap(const QString& resource, const QSize& size, qreal ratio)
    {
        const QSize pixels = svgDevicePixels(size, ratio);
        // The ratio is in the key because the cached pixmap carries it: 20x20 at ratio 2 and 40x40
        // at ratio 1 both take 40x40 pixels but need separate entries.
        const QString key = resource + QLatin1Char('@') + QString::number(pixels.width()) + QLatin1Char('x')
                            + QString::number(pixels.height()) + QLatin1Char('/') + QString::number(ratio);
        auto found = pixmaps_.constFind(key);
        if (found != pixmaps_.constEnd())
            return *found;
        QPixmap pixmap = drawnAtBuildTime(resource, pixels);
        if (pixmap.isNull()) {
            pixmap = QPixmap::fromImage(draw(resource, pixels));
            ++madeAtRunTime;
        }
        // Set before caching, whichever way the pixels were obtained, so later hits return it with
        // the ratio in place.
        pixmap.setDevicePixelRatio(ratio);
        return *pixmaps_.insert(key, pixmap);
    }

    QImage draw(const QString& resource, const QSize& size)
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels; clearing it also makes an invalid drawing come
        // out transparent.
        image.fill(Qt::transparent);
        QSvgRenderer* drawing = renderer(resource);
        if (drawing->isValid() && !size.isEmpty()) {
            QPainter painter(&image);
            drawing->render(&painter, QRectF(QPointF(0, 0), size));
        }
        return image;
    }

    int madeAtRunTime = 0;

private:
    static QPixmap drawnAtBuildTime(const QString& resource, const QSize& size)
    {
        const QResource drawn(drawnPictureName(resource, size));
        const qint64 pixels = qint64(size.width()) * size.height();
        // A null pixmap from here makes the caller draw the SVG instead. Compressed data is
        // refused because data() would give the compressed bytes, and the length must match
        // exactly before anything is read: 16x16 needs 8 + 256 * 4 = 1032 bytes.
        if (!drawn.isValid() || drawn.compressionAlgorithm() != QResource::NoCompression
            || drawn.size() != kDrawnHeaderBytes + pixels * 4)
            return {};
        const auto* bytes = reinterpret_cast<const uchar*>(drawn.data());
        // The length alone cannot tell 8x32 from 16x16, so both sides are compared with the
        // header.
        if (qFromLittleEndian<quint32>(bytes) != quint32(size.width())
            || qFromLittleEndian<quint32>(bytes + 4) != quint32(size.height()))
            return {};
        // The pixels stay in the program's resources; the pixmap copies them.
        const QImage image(bytes + kDrawnHeaderBytes, size.width(), size.height(), size.width() * 4,
                           QImage::Format_ARGB32_Premultiplied);
        return QPixmap::fromImage(image);
    }

    static constexpr qint64 kDrawnHeaderBytes = 8;

    QHash<QString, QSvgRenderer*> renderers_;
    QHash<QString, QPixmap> pixmaps_;
};

SvgStore* store()
{
    // The application object owns the store, and QPointer turns null when it is deleted. Calls
    // after that get null, not a dangling pointer, until another application object exists.
    static QPointer<SvgStore> instance;
    if (!instance && QCoreApplication::instance())
        instance = new SvgStore(QCoreApplication::instance());
    return instance;
}

// Draws the shared pictures, so that no size asked for parses the file again.
class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(QString resource) : resource_(std::move(resource)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override { return svgPixmap(resource_, size); }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override
    {
        return svgPixmap(resource_, size, scale);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        // The rectangle is in logical units, so the paint device's ratio is passed on to get a
        // drawing in its real pixels.
        painter->drawPixmap(rect, svgPixmap(resource_, rect.size(), painter->device()->devicePixelRatioF()));
    }
    QIconEngine* clone() const override { return new SvgIconEngine(resource_); }
    QString key() const override { return QStringLiteral("corvelune-svg"); }

private:
    QString resource_;
};

}  // namespace

QSvgRenderer* svgRenderer(const QString& resource)
{
    SvgStore* shared = store();
    return shared ? shared->renderer(resource) : nullptr;
}

QPixmap svgPixmap(const QString& resource, const QSize& size, qreal ratio)
{
    SvgStore* shared = store();
    return shared ? shared->pixmap(resource, size, ratio) : QPixmap();
}

QSize svgDevicePixels(const QSize& size, qreal ratio)
{
    // Each side is rounded separately: 15x10 at ratio 1.5 gives 22.5x15, hence 23x15.
    return QSize(qRound(size.width() * ratio), qRound(size.height() * ratio));
}

QIcon svgIcon(const QString& resource)
{
    return QIcon(new SvgIconEngine(resource));
}

QString drawnPictureName(const QString& resource, const QSize& size)
{
    // For example, ":/icons/a.svg" at 16x16 becomes ":/drawn/icons/a.svg@16x16".
    QString path = resource;
    if (path.startsWith(QLatin1String(":/")))
        path.remove(0, 2);
    return QStringLiteral(":/drawn/%1@%2x%3").arg(path).arg(size.width()).arg(size.height());
}

QByteArray drawnPictureBytes(const QImage& drawing)
{
    const QImage image = drawing.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray bytes(8, '\0');
    qToLittleEndian<quint32>(quint32(image.width()), bytes.data());
    qToLittleEndian<quint32>(quint32(image.height()), bytes.data() + 4);
    // Each row adds exactly width * 4 bytes, the stride the reader assumes.
    for (int y = 0; y < image.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype(image.width()) * 4);
    return bytes;
}

// Bypasses the pixmap cache and the run-time count; only the parsed renderer is shared.
QImage svgDrawing(const QString& resource, const QSize& size)
{
    SvgStore* shared = store();
    return shared ? shared->draw(resource, size) : QImage();
}

int svgDrawingsMadeAtRunTime()
{
    SvgStore* shared = store();
    return shared ? shared->madeAtRunTime : 0;
}
