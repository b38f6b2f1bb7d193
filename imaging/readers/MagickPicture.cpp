#include "imaging/RasterLimits.h"
#include "imaging/readers/MagickPicture.h"

#include "imaging/plain/ReaderErrors.h"
#include "imaging/readers/ReaderModules.h"
#include "imaging/readers/magick/MagickDecoder.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

MagickDecodeFunction decoder()
{
    // The module's resource policy (magick/policy.xml) is read first.
    static const bool configured = [] {
        const std::string policy = readerModuleFile("magick/policy.xml");
        if (!policy.empty())
            ::setenv("MAGICK_CONFIGURE_PATH", policy.substr(0, policy.size() - 11).c_str(), 0);
        return true;
    }();
    (void)configured;
    static const auto decode = reinterpret_cast<MagickDecodeFunction>(
        readerModuleEntry(kMagickModule, kMagickDecodeSymbol));
    return decode;
}

std::int64_t little16(const QByteArray& b, int at)
{
    return std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8;
}

std::int64_t big16(const QByteArray& b, int at)
{
    return std::uint8_t(b[at]) << 8 | std::uint8_t(b[at + 1]);
}

std::int64_t big32(const QByteArray& b, int at)
{
    return big16(b, at) << 16 | big16(b, at + 2);
}

// The size a file's header states, read from the few bytes where each
// format keeps it: ImageMagick's own look at the header (its ping) reads
// the pixels of some formats, costing the memory the size is needed to grant.
// A ZSoft header's size is also ImageMagick's, whose ping of such a file
// decodes it whole: the result is given that size, and no ping is made.
void declareHeaderSize(const QByteArray& b, const char* coder, MagickDecodeResult& result)
{
    const std::string name = coder;
    if (name == "PCX" && b.size() >= 12) {
        const std::int64_t width = little16(b, 8) - little16(b, 4) + 1, height = little16(b, 10) - little16(b, 6) + 1;
        declareRaster(width, height);
        result.width = width;
        result.height = height;
    } else if (name == "PSD" && b.size() >= 22)
        declareRaster(big32(b, 18), big32(b, 14));
    else if (name == "SGI" && b.size() >= 10)
        declareRaster(big16(b, 6), big16(b, 8));
    else if (name == "TGA" && b.size() >= 16)
        declareRaster(little16(b, 12), little16(b, 14));
    else if (name == "CUT" && b.size() >= 4)
        declareRaster(little16(b, 0), little16(b, 2));
    else if (name == "PCD")
        declareRaster(3072, 2048);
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
    result.declare = declareRaster;
    declareHeaderSize(bytes, coder, result);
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
