#include "imaging/readers/QtReaders.h"

#include "common/Errors.h"
#include "imaging/Bitmap.h"
#include "imaging/ColourTables.h"
#include "imaging/FileReading.h"
#include "imaging/Icon.h"
#include "imaging/RasterGraphic.h"
#include "imaging/RasterLimits.h"
#include "imaging/readers/GifDecodingCost.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// Qt's own allocation limit, raised or lowered to ours for one read and put
// back afterwards: the program's other reads keep the limit they had.
class QtAllocationLimit {
public:
    QtAllocationLimit() : previous_(QImageReader::allocationLimit())
    {
        QImageReader::setAllocationLimit(static_cast<int>((rasterByteLimit() + (1 << 20) - 1) >> 20));
    }
    ~QtAllocationLimit() { QImageReader::setAllocationLimit(previous_); }
    QtAllocationLimit(const QtAllocationLimit&) = delete;
    QtAllocationLimit& operator=(const QtAllocationLimit&) = delete;

private:
    int previous_;
};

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

// Reads the pixels of a file held in memory with the Qt plugin of that format.
// An indexed raster comes with a colour table that covers every index.
QImage readWithQt(const QByteArray& bytes, const char* format, const std::string& invalidMessage)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    checkDecodedSize(reader);

    const QtAllocationLimit limit;
    QImage image;
    if (!reader.read(&image))
        throw EInvalidGraphic(invalidMessage);
    return withCompleteColourTable(std::move(image));
}

} // namespace

std::unique_ptr<Graphic> readBitmapFile(const std::string& path)
{
    return std::make_unique<Bitmap>(readWithQt(readWholeFileBytes(path), "bmp", "Image bitmap incorrecte"));
}

std::unique_ptr<Graphic> readIconFile(const std::string& path)
{
    return std::make_unique<Icon>(readWithQt(readWholeFileBytes(path), "ico", "Icône incorrecte"));
}

std::unique_ptr<Graphic> readGifFile(const std::string& path)
{
    QByteArray bytes = readWholeFileBytes(path);
    if (!gifDecodingCostFitsPicture(bytes))
        throw EInvalidGraphic("Image GIF incorrecte");
    QImage image = readWithQt(bytes, "gif", "Image GIF incorrecte");
    return std::make_unique<RasterGraphic>(QStringLiteral("GIF"), std::move(image), std::move(bytes));
}

std::unique_ptr<Graphic> readPngFile(const std::string& path)
{
    return std::make_unique<RasterGraphic>(QStringLiteral("PNG"),
                                            readWithQt(readWholeFileBytes(path), "png", "Image PNG incorrecte"));
}

std::unique_ptr<Graphic> readTiffFile(const std::string& path)
{
    return std::make_unique<RasterGraphic>(QStringLiteral("TIFF"),
                                            readWithQt(readWholeFileBytes(path), "tiff", "Image TIFF incorrecte"));
}

std::unique_ptr<Graphic> readPortableMapFile(const std::string& path)
{
    // Qt's plugin tells the three kinds apart by their magic number.
    return std::make_unique<RasterGraphic>(QStringLiteral("Portable Map"),
                                            readWithQt(readWholeFileBytes(path), "ppm", "Image PBM/PGM/PPM incorrecte"));
}
