#pragma once

#include <QImage>
#include <QRect>
#include <memory>

class QPainter;

// The kinds of graphic a picture can hold.
enum class GraphicKind {
    Bitmap,    // a plain raster
    Jpeg,      // a JPEG picture (lazy encoding, shared coded data)
    Icon,      // an icon, drawn with its mask
    Metafile,  // a vector drawing, scaled when drawn
    Raster     // another registered raster kind (GIF, PNG, TIFF, ...)
};

// One graphic of some kind. Copies are made with clone(), which gives a new
// graphic of the same kind with the same content.
class Graphic {
public:
    virtual ~Graphic() = default;

    virtual GraphicKind kind() const = 0;
    virtual std::unique_ptr<Graphic> clone() const = 0;

    virtual int width() const = 0;
    virtual int height() const = 0;
    bool empty() const { return width() <= 0 || height() <= 0; }

    // Draws the graphic scaled into dest. Transparent parts are left alone.
    virtual void draw(QPainter& painter, const QRect& dest) const = 0;

    // The graphic's pixels at its own size, decoding if needed. Kinds with
    // transparency give an image with an alpha channel.
    virtual QImage toImage() const = 0;

    // Set by the image view control; metafiles and icons ignore it.
    bool transparent() const { return transparent_; }
    virtual void setTransparent(bool value) { transparent_ = value; }

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    Graphic& operator=(const Graphic&) = default;

private:
    bool transparent_ = false;
};
