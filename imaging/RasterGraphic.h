#pragma once

#include "imaging/Graphic.h"

#include <QByteArray>
#include <QString>

// A raster of another registered kind (GIF, PNG, TIFF, Truevision, SGI, ...).
// Transparent pixels (PNG alpha, a GIF's transparent colour) are kept as alpha
// and leave the background alone when drawn. A GIF also keeps its file bytes,
// which the clipboard offers as they are.
class RasterGraphic : public Graphic {
public:
    RasterGraphic() = default;
    RasterGraphic(QString formatName, QImage image, QByteArray fileBytes = {});

    GraphicKind kind() const override { return GraphicKind::Raster; }
    std::unique_ptr<Graphic> clone() const override { return std::make_unique<RasterGraphic>(*this); }

    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    void draw(QPainter& painter, const QRect& dest) const override;
    QImage toImage() const override { return image_; }

    QString formatName() const { return formatName_; }
    const QImage& image() const { return image_; }
    const QByteArray& fileBytes() const { return fileBytes_; }

private:
    QString formatName_;
    QImage image_;
    QByteArray fileBytes_;
};
