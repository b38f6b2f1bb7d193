#pragma once

#include "imaging/Graphic.h"

// A plain raster. Its pixels are a QImage, whose copies share the pixel
// buffer until one of them is written, so copying a bitmap costs nothing.
class Bitmap : public Graphic {
public:
    Bitmap() = default;
    explicit Bitmap(QImage image) : image_(std::move(image)) {}

    GraphicKind kind() const override { return GraphicKind::Bitmap; }
    std::unique_ptr<Graphic> clone() const override { return std::make_unique<Bitmap>(*this); }

    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    void draw(QPainter& painter, const QRect& dest) const override;
    QImage toImage() const override { return image_; }

    const QImage& image() const { return image_; }
    void setImage(QImage image) { image_ = std::move(image); }

    // A raster picture assigned from any graphic takes its pixels.
    static std::unique_ptr<Bitmap> fromGraphic(const Graphic& graphic);

private:
    QImage image_;
};
