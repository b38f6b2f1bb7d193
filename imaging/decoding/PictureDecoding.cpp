/*
 * Routes a picture file by its extension, compared in lower case: an unknown one is refused first,
 * wmf and emf are read in this process whatever the mode, and the rest go as an opened file to the
 * shared decoder pool.
 */
#include "imaging/decoding/PictureDecoding.h"

#include "imaging/plain/FileReading.h"
#include "imaging/decoding/DecoderPool.h"
#include "imaging/readers/PictureReaders.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lowerCase(std::string text)
{
    // The unsigned char parameter matters: tolower is undefined for the negative values that a
    // signed char gives to bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

bool readInProcess(const std::string& extension)
{
    const std::string key = lowerCase(extension);
    return key == "wmf" || key == "emf";
}

std::unique_ptr<Graphic> decodePictureFile(const std::string& path, DecodeMode mode)
{
    const std::string extension = lowerCase(pictureExtensionOf(path));
    if (!hasPictureReader(extension))
        throw unknownExtension(pictureExtensionOf(path));
    if (readInProcess(extension))
        return readPictureFile(path);
    return DecoderPool::shared().decode(RegularFile::open(path), extension, mode);
}
