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
    checkRasterSize(width, height, 3);
    QImage raster(width, height, QImage::Format_RGB888);
    checkRasterAllocated(raster, width, height);
    raster.fill(Qt::white);
    QPainter painter(&raster);
    graphic->draw(painter, QRect(0, 0, width, height));
    painter.end();
    return raster;
}

TJPEGImage jpegOnWhite(const Picture& picture, int quality)
{
    TJPEGImage jpeg;
    jpeg.assignRaster(renderOnWhite(picture));
    jpeg.setCompressionQuality(quality);
    jpeg.setGrayscale(false);
    return jpeg;
}
