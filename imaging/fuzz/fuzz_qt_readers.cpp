// The kinds that Qt's plugins read, through the program's own open function
// as Ouvrir reads a file by its extension, then rendered on white and encoded
// as Enregistrer does. The first byte of the input picks the extension.
#include "common/Errors.h"
#include "imaging/Picture.h"
#include "imaging/RasterLimits.h"
#include "imaging/Rendering.h"
#include "imaging/fuzz/FuzzSupport.h"
#include "imaging/readers/PictureReaders.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* const kExtensions[] = {"bmp", "dib", "rle", "ico", "gif", "png", "tif", "ppm", "pgm", "pbm"};
std::string folder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startGuiApplication();
    char name[] = "/tmp/fuzz-qt-readers-XXXXXX";
    if (!mkdtemp(name))
        std::abort();
    folder = name;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string path = folder + "/input." + kExtensions[data[0] % std::size(kExtensions)];
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);

    // Under the preview's limit: big pictures are read correctly but slowly
    // under the sanitizers, and each run stays far below the fuzzer's memory limit.
    const RasterLimitScope limit(std::int64_t(256) << 20);
    try {
        Picture picture;
        picture.setGraphic(readPictureFile(path));
        TJPEGImage jpeg = jpegOnWhite(picture, 75);
        (void)jpeg.codedBytes();
    } catch (const Exception&) {
    }
    return 0;
}
