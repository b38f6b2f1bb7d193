#include "imaging/readers/MagickPicture.h"

#include "imaging/ReaderErrors.h"

#include <Magick++.h>

#include <cstring>
#include <mutex>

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

} // namespace

QImage decodeWithMagick(const QByteArray& bytes, const char* coder)
{
    // One picture at a time: ImageMagick keeps process-wide state (resource
    // counts, coder registry, exception handlers) that its coders do not all
    // guard, and readers may run on several threads at a time.
    static std::mutex oneAtATime;
    const std::lock_guard<std::mutex> lock(oneAtATime);
    initializeMagick();
    if (bytes.isEmpty())
        throwBadPicture();
    try {
        Magick::Blob blob(bytes.constData(), std::size_t(bytes.size()));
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
    } catch (const Magick::Warning&) {
        throwBadPicture();
    } catch (const Magick::Exception&) {
        throwBadPicture();
    }
}
