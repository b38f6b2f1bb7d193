#include "imaging/readers/magick/MagickDecoder.h"

#include <Magick++.h>

#include <cstring>
#include <string>

namespace {

void initializeMagick(std::int64_t maxRasterBytes)
{
    static const bool initialized = [maxRasterBytes] {
        Magick::InitializeMagick(nullptr);
        // Refuse pictures bigger than our limit before their pixels are allocated.
        Magick::ResourceLimits::area(Magick::MagickSizeType(maxRasterBytes / 4));
        Magick::ResourceLimits::memory(Magick::MagickSizeType(maxRasterBytes));
        Magick::ResourceLimits::map(Magick::MagickSizeType(maxRasterBytes));
        Magick::ResourceLimits::disk(0);
        return true;
    }();
    (void)initialized;
}

MagickDecodeStatus toQImage(Magick::Image& picture, std::int64_t maxRasterBytes, MagickDecodeResult& result)
{
    const std::int64_t width = std::int64_t(picture.columns());
    const std::int64_t height = std::int64_t(picture.rows());
    result.width = width;
    result.height = height;
    constexpr std::int64_t kMaxSide = std::int64_t(1) << 24;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return MagickDecodeStatus::Refused;
    if (width * height * 4 > maxRasterBytes)
        return MagickDecodeStatus::TooLarge;
    const bool alpha = picture.matte();
    QImage image(int(width), int(height), alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (image.isNull())
        return MagickDecodeStatus::TooLarge;

    // QImage rows are padded to 4 bytes: write row by row, each row in one call.
    for (int y = 0; y < int(height); ++y)
        picture.write(0, y, std::size_t(width), 1, alpha ? "RGBA" : "RGB", Magick::CharPixel, image.scanLine(y));
    result.image = alpha ? image.convertToFormat(QImage::Format_ARGB32) : image;
    return result.image.isNull() ? MagickDecodeStatus::TooLarge : MagickDecodeStatus::Decoded;
}

// An image that reads with the coder forced by name, whatever the bytes
// look like (a name of the form "CODER:"), and says nothing of warnings.
Magick::Image imageOfCoder(const char* coder)
{
    Magick::Image image;
    image.quiet(true);
    image.magick(coder);
    image.fileName(std::string(coder) + ":");
    return image;
}

// The size from the header, before any pixel is read, told to the caller's
// hook; false when ping cannot read the header (left to the reading itself).
bool pingSize(const Magick::Blob& blob, const char* coder, MagickDecodeResult& result)
{
    try {
        Magick::Image header = imageOfCoder(coder);
        header.ping(blob);
        result.width = std::int64_t(header.columns());
        result.height = std::int64_t(header.rows());
    } catch (const Magick::Exception&) {
        return false;
    }
    const bool sized = result.width > 0 && result.height > 0;
    if (sized && result.declare)
        result.declare(result.width, result.height);
    return sized;
}

// ImageMagick refuses a picture over its own resource limits (the system's
// policy caps the ones we set): such a file is too large, not incorrect. Its
// sides and area are refused as an image error, so they are checked first.
bool overMagickLimits(std::int64_t width, std::int64_t height)
{
    const auto w = Magick::MagickSizeType(width), h = Magick::MagickSizeType(height);
    return w > Magick::ResourceLimits::width() || h > Magick::ResourceLimits::height()
           || w * h > Magick::ResourceLimits::area();
}

bool refusedForResources(const Magick::Exception& error)
{
    return dynamic_cast<const Magick::ErrorResourceLimit*>(&error)
           || dynamic_cast<const Magick::WarningResourceLimit*>(&error);
}

} // namespace

extern "C" MagickDecodeStatus corveluneMagickDecode(const char* bytes, std::size_t size, const char* coder,
                                                    std::int64_t maxRasterBytes, MagickDecodeResult* result)
{
    initializeMagick(maxRasterBytes);
    if (size == 0)
        return MagickDecodeStatus::Refused;
    Magick::Blob blob(bytes, size);
    // A size the caller read from the header spares the ping.
    const bool sized = (result->width > 0 && result->height > 0) || pingSize(blob, coder, *result);
    if (sized && (result->width * result->height * 4 > maxRasterBytes || overMagickLimits(result->width, result->height)))
        return MagickDecodeStatus::TooLarge;
    try {
        Magick::Image picture = imageOfCoder(coder);
        picture.read(blob);
        if (std::strcmp(coder, "TGA") == 0)
            picture.autoOrient();
        // Photo CD comes as YCC, Photoshop files may be CMYK or Lab: give RGB.
        const Magick::ColorspaceType space = picture.colorSpace();
        if (space != Magick::sRGBColorspace && space != Magick::RGBColorspace && space != Magick::GRAYColorspace
            && space != Magick::TransparentColorspace && space != Magick::UndefinedColorspace)
            picture.colorSpace(Magick::sRGBColorspace);
        return toQImage(picture, maxRasterBytes, *result);
    } catch (const Magick::Exception& error) {
        return sized && refusedForResources(error) ? MagickDecodeStatus::TooLarge : MagickDecodeStatus::Refused;
    } catch (const std::bad_alloc&) {
        return MagickDecodeStatus::TooLarge;
    }
}
