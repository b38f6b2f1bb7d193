/*
 * Converts an image's colours to sRGB by handing its raw rows, or its colour table, to the plain
 * conversions. convertedToSrgb first returns images with nothing to convert, then picks a pixel
 * format with workingFormat, tells the row converter its byte order through layoutOf, and writes
 * the new colours over the old ones.
 */
#include "imaging/ColourConversion.h"

#include <QColorSpace>

#include <array>
#include <vector>

namespace {

// Formats that can be converted as they stand are kept, which spares a copy of the pixels; the
// others go to ARGB32 or RGB888, depending on alpha.
QImage::Format workingFormat(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_RGB888:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_Indexed8:
        return image.format();
    case QImage::Format_Grayscale8:
        return QImage::Format_RGB888;
    default:
        return image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB888;
    }
}

PixelLayout layoutOf(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB888: return PixelLayout::Rgb;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888: return PixelLayout::Rgba;
    default: break;
    }
    return Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PixelLayout::Bgra : PixelLayout::Rgba;  // RGB32, ARGB32
}

// The colour table's entries converted, their alpha kept.
void convertColourTable(QImage& image, const QByteArray& icc)
{
    QList<QRgb> table = image.colorTable();
    std::vector<std::array<std::uint8_t, 3>> colours;
    colours.reserve(std::size_t(table.size()));
    for (const QRgb entry : table)
        colours.push_back({std::uint8_t(qRed(entry)), std::uint8_t(qGreen(entry)), std::uint8_t(qBlue(entry))});
    // At most 256 entries are converted instead of every pixel, and the pixels' indices stay as
    // they are.
    convertColoursToSrgb(colours, iccBytes(icc), std::size_t(icc.size()));
    for (qsizetype i = 0; i < table.size(); ++i) {
        const std::array<std::uint8_t, 3>& c = colours[std::size_t(i)];
        table[i] = qRgba(c[0], c[1], c[2], qAlpha(table[i]));
    }
    image.setColorTable(table);
}

} // namespace

QImage convertedToSrgb(QImage image, const QByteArray& icc)
{
    if (icc.isEmpty() || image.isNull())
        return image;
    if (profileConversion(iccBytes(icc), std::size_t(icc.size())) == ProfileConversion::None)
        return image;

    const QImage::Format format = workingFormat(image);
    // Moving keeps the buffer unshared when the caller also moved the image in; bits() below then
    // writes in place, whereas a shared buffer is copied first.
    QImage result = format == image.format() ? std::move(image) : image.convertToFormat(format);
    if (result.isNull())
        return image;  // the conversion of the format failed: nothing was moved
    // Indexed pixels hold table positions, not colours, so converting their rows would scramble
    // the picture.
    if (result.format() == QImage::Format_Indexed8)
        convertColourTable(result, icc);
    else
        convertRowsToSrgb(result.bits(), result.bytesPerLine(), result.width(), result.height(),
                          layoutOf(result.format()), iccBytes(icc), std::size_t(icc.size()));
    // A reader may have tagged the image with the profile it came with; its colours are sRGB's now.
    if (result.colorSpace().isValid())
        result.setColorSpace(QColorSpace(QColorSpace::SRgb));
    return result;
}

QByteArray iccProfileOf(const CodedColourSpace& space)
{
    return iccByteArray(iccProfileBytesOf(space));
}
