#pragma once

#include "imaging/ColourConversion.h"
#include "imaging/RasterLimits.h"
#include "imaging/plain/ReaderErrors.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>

// What a decoder module uses of the program: the raster limits in force on
// the calling thread and the conversion to sRGB. The front end hands the
// program's own functions over, so that a module holds no copy of their
// state; their errors pass through the module to the caller.
struct DecoderServices {
    void (*checkRasterDimensions)(std::int64_t width, std::int64_t height, int bytesPerPixel);
    void (*checkPixelCount)(std::int64_t width, std::int64_t height, std::int64_t maxPixels);
    void (*checkRasterAllocated)(const QImage& image, int width, int height);
    QImage (*convertedToSrgb)(QImage image, const QByteArray& icc);
    QByteArray (*iccProfileOf)(const CodedColourSpace& space);
};

inline const DecoderServices& programDecoderServices()
{
    static const DecoderServices services{checkRasterDimensions, checkPixelCount, checkRasterAllocated,
                                          convertedToSrgb, iccProfileOf};
    return services;
}

// A module's entry point: decodes bytes into image, or raises the program's errors.
using ModuleDecodeFunction = void (*)(const DecoderServices* program, const QByteArray* bytes,
                                      std::int64_t maxPixels, QImage* image);

// Decodes through the entry point of the module, loaded the first time.
inline QImage decodeThroughModule(ModuleDecodeFunction entry, const QByteArray& bytes, std::int64_t maxPixels)
{
    if (!entry)
        throwBadPicture();
    QImage image;
    entry(&programDecoderServices(), &bytes, maxPixels, &image);
    return image;
}
