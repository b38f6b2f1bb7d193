#include "imaging/readers/QtReaders.h"

#include "common/Errors.h"
#include "imaging/Bitmap.h"
#include "imaging/ColourConversion.h"
#include "imaging/ColourTables.h"
#include "imaging/Icon.h"
#include "imaging/RasterGraphic.h"
#include "imaging/RasterLimits.h"
#include "imaging/readers/EmbeddedProfiles.h"
#include "imaging/readers/IconDirectory.h"
#include "imaging/readers/GifDecodingCost.h"
#include "imaging/readers/GifOneInstant.h"
#include "imaging/readers/Os2ShortPalette.h"
#include "imaging/readers/PlanarDeepTiff.h"
#include "imaging/readers/PngTransparentColour.h"
#include "imaging/readers/StoredOrientation.h"
#include "imaging/ExifOrientation.h"
#include "imaging/plain/ReaderErrors.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// Qt's own allocation limit becomes ours, once: the limit is one for the whole
// process and readers may run on several threads at a time. A smaller limit
// in force on one thread (the preview's) is checked before decoding instead.
void raiseQtAllocationLimit()
{
    static const bool raised = [] {
        QImageReader::setAllocationLimit(static_cast<int>(kMaxRasterBytes >> 20));
        return true;
    }();
    (void)raised;
}

// A picture over the memory limit is refused before its pixels are decoded,
// measured in the format Qt will decode it into (16-bit PNG and TIFF files
// take 8 bytes a pixel); a format Qt does not tell counts as 32 bits.
void checkDecodedSize(const QImageReader& reader)
{
    const QSize size = reader.size();
    if (!size.isValid())
        return;
    const QImage::Format format = reader.imageFormat();
    checkRasterFormat(size.width(), size.height(), format == QImage::Format_Invalid ? QImage::Format_ARGB32 : format);
}

// Reads the pixels of a file held in memory with the Qt plugin of that format
// (for files of several images, the one at that index). An indexed raster
// comes with a colour table that covers every index.
QImage readWithQt(const QByteArray& bytes, const char* format, const std::string& invalidMessage, int index = 0)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    if (index > 0 && !reader.jumpToImage(index))
        throw EInvalidGraphic(invalidMessage);

    checkDecodedSize(reader);

    raiseQtAllocationLimit();
    QImage image;
    if (!reader.read(&image))
        throw EInvalidGraphic(invalidMessage);
    return withCompleteColourTable(std::move(image));
}

} // namespace

std::unique_ptr<Graphic> readBitmapFile(const QByteArray& bytes)
{
    const QByteArray fullPalette = withFullOs2Palette(bytes);
    return std::make_unique<Bitmap>(readWithQt(fullPalette.isEmpty() ? bytes : fullPalette, "bmp", kBadBitmapMessage));
}

std::unique_ptr<Graphic> readIconFile(const QByteArray& bytes)
{
    return std::make_unique<Icon>(readWithQt(bytes, "ico", "Icône incorrecte", bestIconImage(bytes)));
}

std::unique_ptr<Graphic> readGifFile(const QByteArray& bytes)
{
    QImage image;
    if (gifFramesShareOneInstant(bytes)) {
        try {
            image = composeGifFrames(bytes);
        } catch (const EInvalidGraphic&) {
            throw EInvalidGraphic("Image GIF incorrecte");
        }
    } else {
        if (!gifDecodingCostFitsPicture(bytes))
            throw EInvalidGraphic("Image GIF incorrecte");
        image = readWithQt(bytes, "gif", "Image GIF incorrecte");
    }
    return std::make_unique<RasterGraphic>(QStringLiteral("GIF"), std::move(image),
                                            QByteArray(bytes.constData(), bytes.size()));
}

std::unique_ptr<Graphic> readPngFile(const QByteArray& bytes)
{
    const std::optional<PngTransparentColour> key = sixteenBitTransparentColour(bytes);
    QImage pixels = key ? withTransparentColour(readWithQt(key->withoutChunk, "png", "Image PNG incorrecte"), *key)
                        : readWithQt(bytes, "png", "Image PNG incorrecte");
    QImage image = turnUpright(convertedToSrgb(std::move(pixels), pngIccProfile(bytes)), pngOrientation(bytes));
    return std::make_unique<RasterGraphic>(QStringLiteral("PNG"), std::move(image));
}

std::unique_ptr<Graphic> readTiffFile(const QByteArray& bytes)
{
    QImage pixels;
    if (isPlanarDeepTiff(bytes)) {
        try {
            pixels = decodePlanarDeepTiff(bytes);
        } catch (const EInvalidGraphic&) {
            throw EInvalidGraphic("Image TIFF incorrecte");
        }
    } else {
        pixels = readWithQt(bytes, "tiff", "Image TIFF incorrecte");
    }
    QImage image = turnUpright(convertedToSrgb(std::move(pixels), tiffIccProfile(bytes)), tiffFileOrientation(bytes));
    return std::make_unique<RasterGraphic>(QStringLiteral("TIFF"), std::move(image));
}

std::unique_ptr<Graphic> readPortableMapFile(const QByteArray& bytes)
{
    // Qt's plugin tells the three kinds apart by their magic number.
    return std::make_unique<RasterGraphic>(QStringLiteral("Portable Map"),
                                            readWithQt(bytes, "ppm", "Image PBM/PGM/PPM incorrecte"));
}
