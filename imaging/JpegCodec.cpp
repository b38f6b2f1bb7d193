#include "imaging/JpegCodec.h"

#include "imaging/ColourConversion.h"
#include "imaging/ExifOrientation.h"
#include "imaging/RasterLimits.h"

QByteArray readJpegIccProfile(const std::uint8_t* data, std::size_t size)
{
    return iccByteArray(readJpegIccBytes(data, size));
}

QImage decodeJpeg(const std::uint8_t* data, std::size_t size, const JpegDecodeOptions& options)
{
    JpegDecoding decoding(data, size, options);
    // The raster is allocated here, outside libjpeg, and decoded into in place.
    // It is refused before it is made (and its pages brought in) when the
    // coefficients held beside it leave it no room.
    const int width = decoding.width();
    const int height = decoding.height();
    checkRasterSize(width, height, decoding.indexed() ? 1 : 3, decoding.coefficientBytes());
    QImage image = allocateRaster(width, height, decoding.indexed() ? QImage::Format_Indexed8 : QImage::Format_RGB888);
    checkRasterAllocated(image, width, height);
    decoding.decodeInto(image.bits(), image.bytesPerLine(), image.sizeInBytes());

    if (decoding.indexed()) {
        QList<QRgb> table;
        table.reserve(qsizetype(decoding.colours().size()));
        for (const std::array<std::uint8_t, 3>& c : decoding.colours())
            table.push_back(qRgb(c[0], c[1], c[2]));
        image.setColorTable(table);
    }
    if (!decoding.cmyk())
        image = convertedToSrgb(std::move(image), iccByteArray(decoding.iccProfile()));
    return options.upright ? turnUpright(image, decoding.orientation()) : image;
}

void encodeJpeg(const QImage& raster, const JpegEncodeOptions& options, std::vector<std::uint8_t>& out)
{
    out.clear();
    if (raster.isNull() || raster.width() <= 0 || raster.height() <= 0)
        return;
    checkJpegDimensions(raster.width(), raster.height());

    // libjpeg reads RGB888 rows as they lie; other formats are converted
    // first, into a copy that lives beside the raster.
    QImage converted;
    const QImage* rgb = &raster;
    if (raster.format() != QImage::Format_RGB888) {
        checkRasterFormat(raster.width(), raster.height(), QImage::Format_RGB888, raster.sizeInBytes());
        converted = raster.convertToFormat(QImage::Format_RGB888);
        checkRasterAllocated(converted, raster.width(), raster.height());
        rgb = &converted;
    }
    encodeJpegRows(rgb->constBits(), rgb->bytesPerLine(), rgb->width(), rgb->height(), options, out);
}
