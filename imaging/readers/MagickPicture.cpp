#include "imaging/readers/MagickPicture.h"

#include "imaging/ReaderErrors.h"

#include <Magick++.h>

#include <cstring>

namespace {

void initializeMagick()
{
    static const bool initialized = [] {
        Magick::InitializeMagick(nullptr);
        // Refuse pictures bigger than our limit before their pixels are allocated.
        Magick::ResourceLimits::area(kMaxRasterBytes / 4);
        Magick::ResourceLimits::memory(kMaxRasterBytes);
        Magick::ResourceLimits::map(kMaxRasterBytes);
        Magick::ResourceLimits::disk(0);
        return true;
    }();
    (void)initialized;
}

QImage toQImage(Magick::Image& picture)
{
    const int width = int(picture.columns());
    const int height = int(picture.rows());
    checkRasterDimensions(width, height, 4);
    const bool alpha = picture.matte();
    QImage image(width, height, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    checkRasterAllocated(image, width, height);

    // QImage rows are padded to 4 bytes: write row by row, each row in one call.
    for (int y = 0; y < height; ++y)
        picture.write(0, y, std::size_t(width), 1, alpha ? "RGBA" : "RGB", Magick::CharPixel, image.scanLine(y));
    return alpha ? image.convertToFormat(QImage::Format_ARGB32) : image;
}

// The picture's size from its header alone, the coder forced as for reading.
QSize pingedSize(const Magick::Blob& blob, const char* coder)
{
    Magick::Image header;
    header.quiet(true);
    header.magick(coder);
    header.fileName(std::string(coder) + ":");
    header.ping(blob);
    return QSize(int(header.columns()), int(header.rows()));
}

// ImageMagick refuses a picture over its own resource limits (the system's
// policy caps the ones we set): such a file is too large, not incorrect. Its
// sides and area are refused as an image error, so they are checked here
// first; the pixel cache it cannot get is a resource error.
bool overMagickLimits(QSize size)
{
    const auto width = Magick::MagickSizeType(size.width()), height = Magick::MagickSizeType(size.height());
    return width > Magick::ResourceLimits::width() || height > Magick::ResourceLimits::height()
           || width * height > Magick::ResourceLimits::area();
}

bool refusedForResources(const Magick::Exception& error)
{
    return dynamic_cast<const Magick::ErrorResourceLimit*>(&error)
           || dynamic_cast<const Magick::WarningResourceLimit*>(&error);
}

} // namespace

QImage decodeWithMagick(const QByteArray& bytes, const char* coder)
{
    initializeMagick();
    if (bytes.isEmpty())
        throwBadPicture();
    Magick::Blob blob(bytes.constData(), std::size_t(bytes.size()));
    // Refused before the pixels are read when over the memory limit in force;
    // a header that ping cannot read is left to the reading itself.
    QSize size;
    try {
        size = pingedSize(blob, coder);
    } catch (const Magick::Exception&) {
    }
    if (!size.isEmpty()) {
        checkRasterDimensions(size.width(), size.height(), 4);
        if (overMagickLimits(size))
            throwRasterTooLarge(size.width(), size.height());
    }
    try {
        Magick::Image picture;
        picture.quiet(true);
        // A name of the form "CODER:" forces the coder whatever the bytes look like.
        picture.magick(coder);
        picture.fileName(std::string(coder) + ":");
        picture.read(blob);
        if (std::strcmp(coder, "TGA") == 0)
            picture.autoOrient();
        // Photo CD comes as YCC, Photoshop files may be CMYK or Lab: give RGB.
        const Magick::ColorspaceType space = picture.colorSpace();
        if (space != Magick::sRGBColorspace && space != Magick::RGBColorspace && space != Magick::GRAYColorspace
            && space != Magick::TransparentColorspace && space != Magick::UndefinedColorspace)
            picture.colorSpace(Magick::sRGBColorspace);
        return toQImage(picture);
    } catch (const Magick::Exception& error) {
        if (refusedForResources(error) && !size.isEmpty())
            throwRasterTooLarge(size.width(), size.height());
        throwBadPicture();
    }
}
