#include "widgets/SvgDrawings.h"

#include <QCoreApplication>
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
        return *renderers_.insert(resource, new QSvgRenderer(resource, this));
    }

    QPixmap pixmap(const QString& resource, const QSize& size)
    {
        const QString key = resource + QLatin1Char('@') + QString::number(size.width()) + QLatin1Char('x')
                            + QString::number(size.height());
        auto found = pixmaps_.constFind(key);
        if (found != pixmaps_.constEnd())
            return *found;
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QSvgRenderer* drawing = renderer(resource);
        if (drawing->isValid() && !size.isEmpty()) {
            QPainter painter(&pixmap);
            drawing->render(&painter, QRectF(QPointF(0, 0), size));
        }
        return *pixmaps_.insert(key, pixmap);
    }

private:
    QHash<QString, QSvgRenderer*> renderers_;
    QHash<QString, QPixmap> pixmaps_;
};

SvgStore* store()
{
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
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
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

QPixmap svgPixmap(const QString& resource, const QSize& size)
{
    SvgStore* shared = store();
    return shared ? shared->pixmap(resource, size) : QPixmap();
}

QIcon svgIcon(const QString& resource)
{
    return QIcon(new SvgIconEngine(resource));
}
