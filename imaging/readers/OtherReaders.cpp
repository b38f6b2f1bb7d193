/*
 * Turns the bytes of one file into a Graphic, one function per kind of picture. Most raster kinds
 * go through readRaster or readWithMagick, which wrap the decoded QImage in a RasterGraphic
 * carrying the kind's name. Both rely on decodeFile to replace a decoder's own complaint with the
 * message of the kind. Windows and portable bitmaps differ: Qt's reader is tried first and
 * ImageMagick second, and if both refuse, the caller sees the message of Qt's reader.
 */
#include "imaging/readers/OtherReaders.h"

#include "imaging/Bitmap.h"
#include "imaging/metafile/Metafile.h"
#include "imaging/readers/QtReaders.h"
#include "imaging/RasterGraphic.h"
#include "imaging/readers/AnimatorPicture.h"
#include "imaging/readers/BitmapBitFields.h"
#include "imaging/readers/HeifPicture.h"
#include "imaging/readers/JxlPicture.h"
#include "imaging/readers/MagickPicture.h"
#include "imaging/plain/ReaderErrors.h"
#include "imaging/readers/TruevisionGrey.h"
#include "imaging/readers/WavefrontPicture.h"
#include "imaging/readers/WebpPicture.h"

namespace {

// Decodes the file's bytes; a decoder's complaint becomes the kind's message.
template <typename Decode>
auto decodeFile(const QByteArray& bytes, const char* invalidMessage, Decode decode)
{
    // The new exception is a plain EInvalidGraphic, so a derived type thrown by the decoder is
    // lost here; exceptions of unrelated types pass through untouched.
    try {
        return decode(bytes);
    } catch (const EInvalidGraphic&) {
        throw EInvalidGraphic(invalidMessage);
    }
}

// The decoder is a plain function pointer taking the bytes alone. A function with a further
// defaulted parameter does not convert to it, which is why decodeHeifPicture and decodeJxlPicture
// are passed inside lambdas that capture nothing.
std::unique_ptr<Graphic> readRaster(const QByteArray& bytes, const char* formatName, const char* invalidMessage,
                                     QImage (*decode)(const QByteArray&))
{
    QImage image = decodeFile(bytes, invalidMessage, decode);
    return std::make_unique<RasterGraphic>(QString::fromUtf8(formatName), std::move(image));
}

std::unique_ptr<Graphic> readWithMagick(const QByteArray& bytes, const char* formatName, const char* invalidMessage,
                                         const char* coder)
{
    // This lambda captures the coder's name and so cannot become the function pointer readRaster
    // takes; it goes straight to the decodeFile template.
    QImage image = decodeFile(bytes, invalidMessage, [coder](const QByteArray& data) {
        return decodeWithMagick(data, coder);
    });
    return std::make_unique<RasterGraphic>(QString::fromUtf8(formatName), std::move(image));
}

} // namespace

std::unique_ptr<Graphic> readTruevisionFile(const QByteArray& bytes)
{
    // The choice of decoder is made inside the lambda, so a complaint from the grey test or from
    // either decoder gets the same Truevision message.
    QImage image = decodeFile(bytes, "Image Truevision incorrecte", [](const QByteArray& bytes) {
        return isSixteenBitGreyTruevision(bytes) ? decodeSixteenBitGreyTruevision(bytes)
                                                 : decodeWithMagick(bytes, "TGA");
    });
    return std::make_unique<RasterGraphic>(QStringLiteral("Truevision"), std::move(image));
}

std::unique_ptr<Graphic> readSgiFile(const QByteArray& bytes)
{
    return readWithMagick(bytes, "SGI", "Image SGI incorrecte", "SGI");
}

std::unique_ptr<Graphic> readPhotoshopFile(const QByteArray& bytes)
{
    return readWithMagick(bytes, "Photoshop", "Image Photoshop incorrecte", "PSD");
}

std::unique_ptr<Graphic> readZSoftFile(const QByteArray& bytes)
{
    // A .scr is a screen capture in the ZSoft format.
    return readWithMagick(bytes, "ZSoft", "Image ZSoft incorrecte", "PCX");
}

std::unique_ptr<Graphic> readPhotoCdFile(const QByteArray& bytes)
{
    return readWithMagick(bytes, "Kodak Photo CD", "Image Kodak Photo CD incorrecte", "PCD");
}

std::unique_ptr<Graphic> readDrHaloFile(const QByteArray& bytes)
{
    return readWithMagick(bytes, "Dr. Halo", "Image Dr. Halo incorrecte", "CUT");
}

std::unique_ptr<Graphic> readAutodeskFile(const QByteArray& bytes)
{
    return readRaster(bytes, "Autodesk", "Image Autodesk incorrecte", decodeAnimatorPicture);
}

std::unique_ptr<Graphic> readWavefrontFile(const QByteArray& bytes)
{
    return readRaster(bytes, "Wavefront", "Image Wavefront incorrecte", decodeWavefrontPicture);
}

std::unique_ptr<Graphic> readHeifFile(const QByteArray& bytes)
{
    return readRaster(bytes, "HEIF", "Image HEIF incorrecte",
                      [](const QByteArray& bytes) { return decodeHeifPicture(bytes); });
}

// Same decoder as for HEIF; only the name of the graphic and the error message differ.
std::unique_ptr<Graphic> readAvifFile(const QByteArray& bytes)
{
    return readRaster(bytes, "AVIF", "Image AVIF incorrecte",
                      [](const QByteArray& bytes) { return decodeHeifPicture(bytes); });
}

std::unique_ptr<Graphic> readWebpFile(const QByteArray& bytes)
{
    return readRaster(bytes, "WebP", "Image WebP incorrecte",
                      [](const QByteArray& bytes) { return decodeWebpPicture(bytes); });
}

std::unique_ptr<Graphic> readJxlFile(const QByteArray& bytes)
{
    return readRaster(bytes, "JPEG XL", "Image JPEG XL incorrecte",
                      [](const QByteArray& bytes) { return decodeJxlPicture(bytes); });
}

std::unique_ptr<Graphic> readMetafileFile(const QByteArray& bytes)
{
    std::unique_ptr<Graphic> metafile = decodeFile(bytes, "Métafichier incorrect", Metafile::fromBytes);
    return metafile;
}

std::unique_ptr<Graphic> readWindowsBitmapFile(const QByteArray& bytes)
{
    // Bit-field bitmaps are settled here: if their decoder refuses the file, neither Qt's reader
    // nor ImageMagick is tried.
    if (hasBitFieldPixels(bytes))
        return std::make_unique<Bitmap>(decodeFile(bytes, kBadBitmapMessage, decodeBitFieldBitmap));
    try {
        return readBitmapFile(bytes);
    } catch (const EInvalidGraphic& qtError) {
        // Reached only when the reader raised EInvalidGraphic; other failures leave the function
        // without a second try. qtError stays alive throughout this handler, so its text can still
        // be used after ImageMagick fails too.
        try {
            QImage image = decodeFile(bytes, qtError.what(),
                                      [](const QByteArray& bytes) { return decodeWithMagick(bytes, "BMP"); });
            // Wrapped as a Bitmap rather than a RasterGraphic, the same class the bit-field branch
            // gives.
            return std::make_unique<Bitmap>(std::move(image));
        } catch (const EInvalidGraphic&) {
            throw EInvalidGraphic(qtError.what());
        }
    }
}

std::unique_ptr<Graphic> readPortableBitmapFile(const QByteArray& bytes)
{
    try {
        return readPortableMapFile(bytes);
    } catch (const EInvalidGraphic& qtError) {
        try {
            // A picture rescued here is a RasterGraphic named "Portable Map".
            return readWithMagick(bytes, "Portable Map", qtError.what(), "PBM");
        } catch (const EInvalidGraphic&) {
            throw EInvalidGraphic(qtError.what());
        }
    }
}
