/*
 * Recognises which kind of metafile the bytes hold, has its layout worked out once, and keeps
 * both. Each draw then plays the records again from the stored bytes, so the drawing is scaled
 * afresh to its destination rather than resampled from an image.
 */
#include "imaging/RasterLimits.h"
#include "imaging/metafile/Metafile.h"

#include "imaging/metafile/MetafilePlayer.h"
#include "imaging/ByteCursor.h"
#include "imaging/plain/ReaderErrors.h"

#include <QPainter>

std::unique_ptr<Metafile> Metafile::fromBytes(const QByteArray& bytes)
{
    ByteCursor in(bytes.constData(), std::size_t(bytes.size()));
    auto first = in.u32le();
    in.skip(36);
    auto signature = in.u32le();
    if (!first)
        throwBadPicture();
    // Both marks must match, the first value and the signature at byte 40. A file too short to
    // hold a signature is therefore tried as a Windows metafile.
    const bool enhanced = *first == 1 && signature && *signature == kEmfSignature;
    MetafileLayout layout = enhanced ? layoutEnhancedMetafile(bytes) : layoutWindowsMetafile(bytes);
    checkRasterDimensions(layout.width, layout.height, 4);
    return std::make_unique<Metafile>(bytes, layout);
}

void Metafile::draw(QPainter& painter, const QRect& dest) const
{
    if (dest.isEmpty() || empty())
        return;
    MetafilePlayer player(painter, layout_.frame, dest, layout_.pixelsPerMm, layout_.objectSlots);
    if (layout_.enhanced)
        playEnhancedMetafile(bytes_, layout_, player);
    else
        playWindowsMetafile(bytes_, layout_, player);
}

QImage Metafile::toImage() const
{
    checkRasterSize(width(), height(), 4);
    QImage image(width(), height(), QImage::Format_ARGB32_Premultiplied);
    checkRasterAllocated(image, width(), height());
    image.fill(Qt::transparent);
    {
        // The painter has to be gone before the conversion below, since an image must not change
        // its format while it is being painted on.
        QPainter painter(&image);
        draw(painter, image.rect());
    }
    // In place: no second raster beside the first.
    image.convertTo(QImage::Format_ARGB32);
    return image;
}
