#include "imaging/Rendering.h"

#include "imaging/Bitmap.h"
#include "imaging/Picture.h"
#include "imaging/RasterLimits.h"

#include <QPainter>

namespace {

// An opaque raster drawn at its own size onto white gives its own pixels, so
// it is shared instead of drawn.
bool isOpaqueBitmap(const Graphic& graphic)
{
    if (graphic.kind() != GraphicKind::Bitmap)
        return false;
    const QImage& image = static_cast<const Bitmap&>(graphic).image();
    return image.format() == QImage::Format_RGB888;
}

// The bytes of the rasters a graphic holds, or will hold once drawn (a JPEG
// picture decodes its raster on its first drawing): they stay alive beside
// the rendered copy.
std::int64_t rasterBytesHeld(const Graphic& graphic)
{
    switch (graphic.kind()) {
    case GraphicKind::Bitmap:
    case GraphicKind::Icon:
    case GraphicKind::Raster: return graphic.toImage().sizeInBytes();
    case GraphicKind::Jpeg: {
        const auto& jpeg = static_cast<const TJPEGImage&>(graphic);
        return jpeg.hasRaster() ? jpeg.toImage().sizeInBytes()
                                : rasterBytes(jpeg.width(), jpeg.height(), QImage::Format_RGB888);
    }
    case GraphicKind::Metafile: break;
    }
    return 0;
}

} // namespace

QImage renderOnWhite(const Picture& picture)
{
    const Graphic* graphic = picture.graphic();
    if (!graphic)
        return {};
    if (isOpaqueBitmap(*graphic))
        return static_cast<const Bitmap&>(*graphic).image();

    const int width = picture.width();
    const int height = picture.height();
    if (width <= 0 || height <= 0)
        return QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB888);
    // A drawing is played onto a 32-bit raster, on which the raster engine
    // draws lines and shapes many times faster, and converted afterwards.
    const bool drawing = graphic->kind() == GraphicKind::Metafile;
    const QImage::Format format = drawing ? QImage::Format_RGB32 : QImage::Format_RGB888;
    checkRasterFormat(width, height, format, rasterBytesHeld(*graphic));
    QImage raster(width, height, format);
    checkRasterAllocated(raster, width, height);
    raster.fill(Qt::white);
    QPainter painter(&raster);
    graphic->draw(painter, QRect(0, 0, width, height));
    painter.end();
    if (!drawing)
        return raster;
    checkRasterFormat(width, height, QImage::Format_RGB888, raster.sizeInBytes());
    QImage converted = raster.convertToFormat(QImage::Format_RGB888);
    checkRasterAllocated(converted, width, height);
    return converted;
}

TJPEGImage jpegOnWhite(const Picture& picture, int quality)
{
    TJPEGImage jpeg;
    jpeg.assignRaster(renderOnWhite(picture));
    jpeg.setCompressionQuality(quality);
    jpeg.setGrayscale(false);
    return jpeg;
}
