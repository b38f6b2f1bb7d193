#include "imaging/readers/QtReaders.h"

#include "common/Errors.h"
#include "imaging/Bitmap.h"
#include "imaging/ColourConversion.h"
#include "imaging/FileReading.h"
#include "imaging/Icon.h"
#include "imaging/RasterGraphic.h"
#include "imaging/RasterLimits.h"
#include "imaging/readers/EmbeddedProfiles.h"
#include "imaging/readers/IconDirectory.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// Reads the pixels of a file held in memory with the Qt plugin of that format
// (for files of several images, the one at that index).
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

    // Our own limit replaces Qt's default of 128 MB, so that large photos open.
    const QSize size = reader.size();
    if (size.isValid())
        checkRasterSize(size.width(), size.height(), 4);
    // Set once: the limit is one for the whole process, and readers may run
    // on several threads at a time.
    static const bool limitSet = [] {
        QImageReader::setAllocationLimit(static_cast<int>(kMaxRasterBytes >> 20));
        return true;
    }();
    (void)limitSet;

    QImage image;
    if (!reader.read(&image))
        throw EInvalidGraphic(invalidMessage);
    return image;
}

} // namespace

std::unique_ptr<Graphic> readBitmapFile(const std::string& path)
{
    return std::make_unique<Bitmap>(readWithQt(readWholeFileBytes(path), "bmp", "Image bitmap incorrecte"));
}

std::unique_ptr<Graphic> readIconFile(const std::string& path)
{
    const QByteArray bytes = readWholeFileBytes(path);
    return std::make_unique<Icon>(readWithQt(bytes, "ico", "Icône incorrecte", bestIconImage(bytes)));
}

std::unique_ptr<Graphic> readGifFile(const std::string& path)
{
    QByteArray bytes = readWholeFileBytes(path);
    QImage image = readWithQt(bytes, "gif", "Image GIF incorrecte");
    return std::make_unique<RasterGraphic>(QStringLiteral("GIF"), std::move(image), std::move(bytes));
}

std::unique_ptr<Graphic> readPngFile(const std::string& path)
{
    const QByteArray bytes = readWholeFileBytes(path);
    QImage image = convertedToSrgb(readWithQt(bytes, "png", "Image PNG incorrecte"), pngIccProfile(bytes));
    return std::make_unique<RasterGraphic>(QStringLiteral("PNG"), std::move(image));
}

std::unique_ptr<Graphic> readTiffFile(const std::string& path)
{
    const QByteArray bytes = readWholeFileBytes(path);
    QImage image = convertedToSrgb(readWithQt(bytes, "tiff", "Image TIFF incorrecte"), tiffIccProfile(bytes));
    return std::make_unique<RasterGraphic>(QStringLiteral("TIFF"), std::move(image));
}

std::unique_ptr<Graphic> readPortableMapFile(const std::string& path)
{
    // Qt's plugin tells the three kinds apart by their magic number.
    return std::make_unique<RasterGraphic>(QStringLiteral("Portable Map"),
                                            readWithQt(readWholeFileBytes(path), "ppm", "Image PBM/PGM/PPM incorrecte"));
}
