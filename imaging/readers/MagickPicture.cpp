#include "imaging/readers/MagickPicture.h"

#include "imaging/ReaderErrors.h"
#include "imaging/readers/ReaderModules.h"
#include "imaging/readers/magick/MagickDecoder.h"

#include <mutex>

namespace {

MagickDecodeFunction decoder()
{
    static const auto decode = reinterpret_cast<MagickDecodeFunction>(
        readerModuleEntry(kMagickModule, kMagickDecodeSymbol));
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
