/*
 * Makes the small picture and the size shown for a file, within the preview's memory limit.
 * readPreview turns away big files, reads the graphic and hands it to previewOf, which can also be
 * called directly and so sets the limit itself. fittedImage then plays a drawing or scales a
 * raster onto a transparent square-bound image.
 */
#include "imaging/readers/PreviewReading.h"

#include "common/Errors.h"
#include "imaging/Graphic.h"
#include "imaging/JpegImage.h"
#include "imaging/RasterLimits.h"
#include "imaging/readers/PictureReaders.h"

#include <QPainter>

#include <sys/stat.h>

namespace {

QSize fittedSize(QSize size, int side)
{
    if (size.width() <= side && size.height() <= side)
        return size;
    // A very long picture would round down to nothing: 8000 x 10 in a side of 200 gives a height
    // of 0, raised to 1.
    return size.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// The smallest decoding scale whose raster still covers the fitted size.
JpegScale previewScale(QSize size, QSize fitted)
{
    for (const auto& [scale, denominator] : {std::pair{JpegScale::Eighth, 8}, std::pair{JpegScale::Quarter, 4},
                                             std::pair{JpegScale::Half, 2}}) {
        // Sizes are rounded up. For 3000 x 2000 fitted to 400 x 266, an eighth is 375 wide and too
        // small, while a quarter is 750 x 500 and is chosen.
        if ((size.width() + denominator - 1) / denominator >= fitted.width()
            && (size.height() + denominator - 1) / denominator >= fitted.height())
            return scale;
    }
    return JpegScale::FullSize;
}

QImage fittedImage(Graphic& graphic, QSize size, QSize fitted)
{
    QImage image(fitted, QImage::Format_ARGB32_Premultiplied);
    checkRasterAllocated(image, fitted.width(), fitted.height());
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (graphic.kind() == GraphicKind::Metafile) {
        // A drawing is played at the preview's size only.
        graphic.draw(painter, image.rect());
    } else {
        // The scale must be set before toImage asks for the pixels.
        if (graphic.kind() == GraphicKind::Jpeg)
            static_cast<TJPEGImage&>(graphic).setScale(previewScale(size, fitted));
        const QImage pixels = graphic.toImage();
        painter.drawImage(image.rect(), pixels.size() == fitted
                                            ? pixels
                                            : pixels.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    // Painting must be over before the image is converted.
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

bool tooBigForPreview(const std::string& path)
{
    // The reader holds the whole file in memory: a file bigger than the
    // preview's memory is not glanced at.
    struct stat status;
    // A failed stat counts as not too big, which leaves the error to the reader.
    return ::stat(path.c_str(), &status) == 0 && status.st_size > kPreviewRasterBytes;
}

std::optional<PreviewPicture> previewOf(Graphic* graphic, int side)
{
    if (!graphic || graphic->empty())
        return std::nullopt;
    const RasterLimitScope limit(kPreviewRasterBytes);
    try {
        // The size is taken before fittedImage changes a JPEG's decoding scale.
        const QSize size(graphic->width(), graphic->height());
        return PreviewPicture{fittedImage(*graphic, size, fittedSize(size, side)), size};
    } catch (const Exception&) {
        return std::nullopt;
    }
}

std::optional<PreviewPicture> readPreview(const std::string& path, int side)
{
    if (tooBigForPreview(path))
        return std::nullopt;
    const RasterLimitScope limit(kPreviewRasterBytes);
    try {
        std::unique_ptr<Graphic> graphic = readPictureFile(path);
        return previewOf(graphic.get(), side);
    } catch (const Exception&) {
        return std::nullopt;
    }
}
