#include "imaging/readers/PictureReaders.h"

#include "common/Errors.h"
#include "imaging/JpegImage.h"
#include "imaging/readers/QtReaders.h"
#include "imaging/readers/OtherReaders.h"

#include <algorithm>
#include <cctype>

namespace {

std::unique_ptr<Graphic> readJpegFile(const std::string& path)
{
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->loadFromFile(path);
    return jpeg;
}

// One row per registered extension (lower case, without the dot). A reader is
//     std::unique_ptr<Graphic> reader(const std::string& path);
// it reads the file (EFOpenError "Impossible d'ouvrir le fichier %s" when it
// cannot) and raises EInvalidGraphic (or a kind of it) for bad contents.
struct PictureReaderRow {
    const char* extension;
    std::unique_ptr<Graphic> (*read)(const std::string& path);
};

constexpr PictureReaderRow kPictureReaders[] = {
    {"bmp", readWindowsBitmapFile},
    {"dib", readWindowsBitmapFile},
    {"rle", readWindowsBitmapFile},
    {"ico", readIconFile},
    {"jpg", readJpegFile},
    {"jpeg", readJpegFile},
    {"gif", readGifFile},
    {"png", readPngFile},
    {"tif", readTiffFile},
    {"tiff", readTiffFile},
    {"ppm", readPortableMapFile},
    {"pgm", readPortableMapFile},
    {"pbm", readPortableBitmapFile},
    {"wmf", readMetafileFile},
    {"emf", readMetafileFile},
    {"tga", readTruevisionFile},
    {"win", readTruevisionFile},
    {"vst", readTruevisionFile},
    {"vda", readTruevisionFile},
    {"icb", readTruevisionFile},
    {"sgi", readSgiFile},
    {"rgb", readSgiFile},
    {"rgba", readSgiFile},
    {"bw", readSgiFile},
    {"rla", readWavefrontFile},
    {"rpf", readWavefrontFile},
    {"psd", readPhotoshopFile},
    {"pdd", readPhotoshopFile},
    {"pic", readAutodeskFile},
    {"cel", readAutodeskFile},
    {"pcx", readZSoftFile},
    {"pcc", readZSoftFile},
    {"scr", readZSoftFile},
    {"pcd", readPhotoCdFile},
    {"cut", readDrHaloFile},
    {"heic", readHeifFile},
    {"heif", readHeifFile},
    {"avif", readAvifFile},
    {"webp", readWebpFile},
    {"jxl", readJxlFile},
};

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

const PictureReaderRow* findReader(const std::string& extension)
{
    const std::string key = lowerCase(extension);
    for (const PictureReaderRow& row : kPictureReaders)
        if (key == row.extension)
            return &row;
    return nullptr;
}

// The extension without its dot: what follows the last dot of the file name
// (not of a folder); empty when the name has no dot.
std::string extensionOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(dot + 1);
}

} // namespace

std::unique_ptr<Graphic> readPictureFile(const std::string& path)
{
    const std::string extension = extensionOf(path);
    const PictureReaderRow* row = findReader(extension);
    if (!row)
        throw EInvalidGraphic("Extension de fichier image inconnue (." + extension + ")");
    return row->read(path);
}

bool hasPictureReader(const std::string& extension)
{
    return findReader(extension) != nullptr;
}

std::vector<std::string> pictureReaderExtensions()
{
    std::vector<std::string> extensions;
    for (const PictureReaderRow& row : kPictureReaders)
        extensions.emplace_back(row.extension);
    return extensions;
}
