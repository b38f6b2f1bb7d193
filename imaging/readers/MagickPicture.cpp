#include "imaging/readers/MagickPicture.h"

#include "imaging/ReaderErrors.h"
#include "imaging/readers/magick/MagickDecoder.h"

#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <mutex>

namespace {

// Where the module is: beside the installed program, else in the build tree.
std::string installedModulePath()
{
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return {};
    std::string path(self, std::size_t(length));
    return path.substr(0, path.find_last_of('/') + 1) + CORVELUNE_MAGICK_MODULE_FROM_PROGRAM;
}

MagickDecodeFunction loadDecoder()
{
    for (const std::string& path : {installedModulePath(), std::string(CORVELUNE_MAGICK_MODULE_BUILT)}) {
        if (path.empty())
            continue;
        if (void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
            if (void* entry = ::dlsym(module, kMagickDecodeSymbol))
                return reinterpret_cast<MagickDecodeFunction>(entry);
    }
    std::fprintf(stderr, "corvelune: the ImageMagick module cannot be loaded: %s\n", ::dlerror());
    return nullptr;
}

// ImageMagick's libraries are loaded with the module, the first time a
// picture needs them, not at the program's start.
MagickDecodeFunction decoder()
{
    static const MagickDecodeFunction decode = loadDecoder();
    return decode;
}

} // namespace

QImage decodeWithMagick(const QByteArray& bytes, const char* coder)
{
    // One picture at a time: ImageMagick keeps process-wide state (resource
    // counts, coder registry, exception handlers) that its coders do not all
    // guard, and readers may run on several threads at a time.
    static std::mutex oneAtATime;
    const std::lock_guard<std::mutex> lock(oneAtATime);
    if (bytes.isEmpty())
        throwBadPicture();
    const MagickDecodeFunction decode = decoder();
    if (!decode)
        throwBadPicture();
    MagickDecodeResult result;
    switch (decode(bytes.constData(), std::size_t(bytes.size()), coder, rasterByteLimit(), &result)) {
    case MagickDecodeStatus::Decoded:
        return result.image;
    case MagickDecodeStatus::TooLarge:
        checkRasterDimensions(result.width, result.height, 4);
        checkRasterAllocated(QImage(), int(result.width), int(result.height));
        break;
    case MagickDecodeStatus::Refused:
        break;
    }
    throwBadPicture();
}
