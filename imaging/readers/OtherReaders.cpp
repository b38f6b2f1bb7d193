#include "imaging/readers/OtherReaders.h"

#include "imaging/Bitmap.h"
#include "imaging/FileReading.h"
#include "imaging/metafile/Metafile.h"
#include "imaging/readers/QtReaders.h"
#include "imaging/RasterGraphic.h"
#include "imaging/readers/AnimatorPicture.h"
#include "imaging/readers/HeifPicture.h"
#include "imaging/readers/JxlPicture.h"
#include "imaging/readers/MagickPicture.h"
#include "imaging/ReaderErrors.h"
#include "imaging/readers/TruevisionGrey.h"
#include "imaging/readers/WavefrontPicture.h"
#include "imaging/readers/WebpPicture.h"

namespace {

// Decodes the file's bytes; a decoder's complaint becomes the kind's message.
template <typename Decode>
auto decodeFile(const std::string& path, const char* invalidMessage, Decode decode)
{
    const QByteArray bytes = readWholeFileBytes(path);
    try {
        return decode(bytes);
    } catch (const EInvalidGraphic&) {
        throw EInvalidGraphic(invalidMessage);
    }
}

std::unique_ptr<Graphic> readRaster(const std::string& path, const char* formatName, const char* invalidMessage,
                                     QImage (*decode)(const QByteArray&))
{
    QImage image = decodeFile(path, invalidMessage, decode);
    return std::make_unique<RasterGraphic>(QString::fromUtf8(formatName), std::move(image));
}

std::unique_ptr<Graphic> readWithMagick(const std::string& path, const char* formatName, const char* invalidMessage,
                                         const char* coder)
{
    QImage image = decodeFile(path, invalidMessage, [coder](const QByteArray& bytes) {
        return decodeWithMagick(bytes, coder);
    });
    return std::make_unique<RasterGraphic>(QString::fromUtf8(formatName), std::move(image));
}

} // namespace

std::unique_ptr<Graphic> readTruevisionFile(const std::string& path)
{
    QImage image = decodeFile(path, "Image Truevision incorrecte", [](const QByteArray& bytes) {
        return isSixteenBitGreyTruevision(bytes) ? decodeSixteenBitGreyTruevision(bytes)
                                                 : decodeWithMagick(bytes, "TGA");
    });
    return std::make_unique<RasterGraphic>(QStringLiteral("Truevision"), std::move(image));
}

std::unique_ptr<Graphic> readSgiFile(const std::string& path)
{
    return readWithMagick(path, "SGI", "Image SGI incorrecte", "SGI");
}

std::unique_ptr<Graphic> readPhotoshopFile(const std::string& path)
{
    return readWithMagick(path, "Photoshop", "Image Photoshop incorrecte", "PSD");
}

std::unique_ptr<Graphic> readZSoftFile(const std::string& path)
{
    // A .scr is a screen capture in the ZSoft format.
    return readWithMagick(path, "ZSoft", "Image ZSoft incorrecte", "PCX");
}

std::unique_ptr<Graphic> readPhotoCdFile(const std::string& path)
{
    return readWithMagick(path, "Kodak Photo CD", "Image Kodak Photo CD incorrecte", "PCD");
}

std::unique_ptr<Graphic> readDrHaloFile(const std::string& path)
{
    return readWithMagick(path, "Dr. Halo", "Image Dr. Halo incorrecte", "CUT");
}

std::unique_ptr<Graphic> readAutodeskFile(const std::string& path)
{
    return readRaster(path, "Autodesk", "Image Autodesk incorrecte", decodeAnimatorPicture);
}

std::unique_ptr<Graphic> readWavefrontFile(const std::string& path)
{
    return readRaster(path, "Wavefront", "Image Wavefront incorrecte", decodeWavefrontPicture);
}

std::unique_ptr<Graphic> readHeifFile(const std::string& path)
{
    return readRaster(path, "HEIF", "Image HEIF incorrecte",
                      [](const QByteArray& bytes) { return decodeHeifPicture(bytes); });
}

std::unique_ptr<Graphic> readAvifFile(const std::string& path)
{
    return readRaster(path, "AVIF", "Image AVIF incorrecte",
                      [](const QByteArray& bytes) { return decodeHeifPicture(bytes); });
}

std::unique_ptr<Graphic> readWebpFile(const std::string& path)
{
    return readRaster(path, "WebP", "Image WebP incorrecte",
                      [](const QByteArray& bytes) { return decodeWebpPicture(bytes); });
}

std::unique_ptr<Graphic> readJxlFile(const std::string& path)
{
    return readRaster(path, "JPEG XL", "Image JPEG XL incorrecte",
                      [](const QByteArray& bytes) { return decodeJxlPicture(bytes); });
}

std::unique_ptr<Graphic> readMetafileFile(const std::string& path)
{
    std::unique_ptr<Graphic> metafile = decodeFile(path, "Métafichier incorrect", Metafile::fromBytes);
    return metafile;
}

std::unique_ptr<Graphic> readWindowsBitmapFile(const std::string& path)
{
    try {
        return readBitmapFile(path);
    } catch (const EInvalidGraphic& qtError) {
        try {
            QImage image = decodeFile(path, qtError.what(),
                                      [](const QByteArray& bytes) { return decodeWithMagick(bytes, "BMP"); });
            return std::make_unique<Bitmap>(std::move(image));
        } catch (const EInvalidGraphic&) {
            throw EInvalidGraphic(qtError.what());
        }
    }
}

std::unique_ptr<Graphic> readPortableBitmapFile(const std::string& path)
{
    try {
        return readPortableMapFile(path);
    } catch (const EInvalidGraphic& qtError) {
        try {
            return readWithMagick(path, "Portable Map", qtError.what(), "PBM");
        } catch (const EInvalidGraphic&) {
            throw EInvalidGraphic(qtError.what());
        }
    }
}
