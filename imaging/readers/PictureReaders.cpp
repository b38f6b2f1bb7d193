/*
 * Chooses a picture reader by file extension and runs it on the file's bytes. The table
 * kPictureReaders ties each extension to a kind name and a reader function, and the public
 * functions answer from it, mostly through findReader. readPictureFile loads the file and hands
 * over to readPictureBytes, which calls the reader of the matching row. Readers' exceptions are
 * not caught here, so they reach the caller as raised.
 */
#include "imaging/readers/PictureReaders.h"

#include "common/Errors.h"
#include "imaging/plain/FileReading.h"
#include "imaging/JpegCodec.h"
#include "imaging/JpegImage.h"
#include "imaging/plain/JpegStreamLength.h"
#include "imaging/readers/QtReaders.h"
#include "imaging/readers/OtherReaders.h"

#include <algorithm>
#include <cctype>

namespace {

std::unique_ptr<Graphic> readJpegFile(const QByteArray& bytes)
{
    // An empty file is no picture: opened as one, its Enregistrer would write
    // an empty file over the one it came from.
    if (bytes.isEmpty())
        throw EJPEG(kBadJpegMessage);
    // Only the stream is kept: a file's size on disk may be anything.
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    // The vector built below copies just this many leading bytes, so the JPEG object does not
    // depend on the caller's array.
    const std::size_t length = jpegStreamLength(data, std::size_t(bytes.size()));
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->loadFromBytes(std::vector<std::uint8_t>(data, data + length));
    return jpeg;
}

// One row per registered extension (lower case, without the dot). A reader is
//     std::unique_ptr<Graphic> reader(const QByteArray& bytes);
// it takes the whole file's bytes and raises EInvalidGraphic (or a kind of
// it) for bad contents.
struct PictureReaderRow {
    // Must be lower case: findReader lowers the extension it is asked for, not this one, so a row
    // written "PNG" would never match.
    const char* extension;
    // Used in messages about files of this kind; it need not equal the name the reader gives its
    // graphic.
    const char* kindName;
    std::unique_ptr<Graphic> (*read)(const QByteArray& bytes);
};

// A new extension needs a row here to be read, listed and named. The search stops at the first
// match, so a second row for the same extension would have no effect on reading.
constexpr PictureReaderRow kPictureReaders[] = {
    {"bmp", "bitmap", readWindowsBitmapFile},
    {"dib", "bitmap", readWindowsBitmapFile},
    {"rle", "bitmap", readWindowsBitmapFile},
    {"ico", "icône", readIconFile},
    {"jpg", kJpegKindName, readJpegFile},
    {"jpeg", kJpegKindName, readJpegFile},
    {"gif", "GIF", readGifFile},
    {"png", "PNG", readPngFile},
    {"tif", "TIFF", readTiffFile},
    {"tiff", "TIFF", readTiffFile},
    {"ppm", "PBM/PGM/PPM", readPortableMapFile},
    {"pgm", "PBM/PGM/PPM", readPortableMapFile},
    {"pbm", "PBM/PGM/PPM", readPortableBitmapFile},
    {"wmf", "métafichier", readMetafileFile},
    {"emf", "métafichier", readMetafileFile},
    {"tga", "Truevision", readTruevisionFile},
    {"win", "Truevision", readTruevisionFile},
    {"vst", "Truevision", readTruevisionFile},
    {"vda", "Truevision", readTruevisionFile},
    {"icb", "Truevision", readTruevisionFile},
    {"sgi", "SGI", readSgiFile},
    {"rgb", "SGI", readSgiFile},
    {"rgba", "SGI", readSgiFile},
    {"bw", "SGI", readSgiFile},
    {"rla", "Wavefront", readWavefrontFile},
    {"rpf", "Wavefront", readWavefrontFile},
    {"psd", "Photoshop", readPhotoshopFile},
    {"pdd", "Photoshop", readPhotoshopFile},
    {"pic", "Autodesk", readAutodeskFile},
    {"cel", "Autodesk", readAutodeskFile},
    {"pcx", "ZSoft", readZSoftFile},
    {"pcc", "ZSoft", readZSoftFile},
    {"scr", "ZSoft", readZSoftFile},
    {"pcd", "Kodak Photo CD", readPhotoCdFile},
    {"cut", "Dr. Halo", readDrHaloFile},
    {"heic", "HEIF", readHeifFile},
    {"heif", "HEIF", readHeifFile},
    {"avif", "AVIF", readAvifFile},
    {"webp", "WebP", readWebpFile},
    {"jxl", "JPEG XL", readJxlFile},
};

std::string lowerCase(std::string text)
{
    // The parameter is unsigned because std::tolower is undefined for negative values, which a
    // plain char can hold for accented letters.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Takes the extension without its dot: "PNG" finds the png row, ".png" finds none. The pointer
// leads into the static table, so it stays valid and is not to be freed; null means unknown.
const PictureReaderRow* findReader(const std::string& extension)
{
    const std::string key = lowerCase(extension);
    for (const PictureReaderRow& row : kPictureReaders)
        if (key == row.extension)
            return &row;
    return nullptr;
}

} // namespace

std::unique_ptr<Graphic> readPictureBytes(const QByteArray& bytes, const std::string& extension)
{
    const PictureReaderRow* row = findReader(extension);
    if (!row)
        throw unknownExtension(extension);
    return row->read(bytes);
}

std::unique_ptr<Graphic> readPictureFile(const std::string& path)
{
    const std::string extension = pictureExtensionOf(path);
    // Checked before the file is touched, so an unknown extension is reported as such even when
    // the path cannot be opened, and no large file is loaded for nothing.
    if (!findReader(extension))
        throw unknownExtension(extension);
    const std::vector<std::uint8_t> bytes = readWholeFile(path);
    // This QByteArray constructor copies the data, so the picture is briefly held twice: in the
    // vector and in the array given to the reader.
    return readPictureBytes(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())), extension);
}

EInvalidGraphic unknownExtension(const std::string& extension)
{
    return EInvalidGraphic("Extension de fichier image inconnue (." + extension + ")");
}

std::string pictureKindName(const std::string& extension)
{
    const PictureReaderRow* row = findReader(extension);
    // An unknown extension comes back in the letter case it was given, not lowered.
    return row ? row->kindName : extension;
}

bool hasPictureReader(const std::string& extension)
{
    return findReader(extension) != nullptr;
}

// Follows the order of the table, with alternative spellings such as jpg and jpeg listed
// separately.
std::vector<std::string> pictureReaderExtensions()
{
    std::vector<std::string> extensions;
    for (const PictureReaderRow& row : kPictureReaders)
        extensions.emplace_back(row.extension);
    return extensions;
}
