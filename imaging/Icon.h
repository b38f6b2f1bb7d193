#pragma once

#include "imaging/Graphic.h"

// An icon: its pixels with the mask as alpha (ARGB32), drawn with the mask so
// that masked parts leave the background alone.
class Icon : public Graphic {
public:
    Icon() = default;
    explicit Icon(QImage image);

    GraphicKind kind() const override { return GraphicKind::Icon; }
    std::unique_ptr<Graphic> clone() const override { return std::make_unique<Icon>(*this); }

    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    void draw(QPainter& painter, const QRect& dest) const override;
    QImage toImage() const override { return image_; }

    const QImage& image() const { return image_; }

private:
    QImage image_;
};
