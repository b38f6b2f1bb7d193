/*
 * Decodes WebP bytes into an upright sRGB raster through libwebp and its demuxer.
 * decodeWebpPicture reads the bitstream features first, so the size limits apply before pixel
 * memory is taken, and then takes the colour profile and the orientation out of the container. The
 * pixels come from firstFrame for an animation and from stillImage otherwise. Colour conversion
 * follows, and the turn upright comes last.
 */
#include "imaging/readers/WebpPicture.h"

#include "imaging/ColourConversion.h"
#include "imaging/ExifOrientation.h"
#include "imaging/plain/ReaderErrors.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <memory>

namespace {

struct DemuxDelete {
    void operator()(WebPDemuxer* d) const { WebPDemuxDelete(d); }
};
struct AnimDecoderDelete {
    void operator()(WebPAnimDecoder* d) const { WebPAnimDecoderDelete(d); }
};

// The payload of the first chunk of that kind, or nothing.
QByteArray chunkOf(WebPDemuxer* demux, const char* fourcc)
{
    WebPChunkIterator chunk;
    QByteArray payload;
    // Chunk numbers start at 1. The iterator points into the demuxer's input, so the payload is
    // copied and outlives both the iterator and the demuxer.
    if (WebPDemuxGetChunk(demux, fourcc, 1, &chunk))
        payload = QByteArray(reinterpret_cast<const char*>(chunk.chunk.bytes), qsizetype(chunk.chunk.size));
    WebPDemuxReleaseChunkIterator(&chunk);
    return payload;
}

// Writers put the Exif chunk's TIFF data either bare or after "Exif\0\0".
int orientationOf(const QByteArray& exif)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(exif.constData());
    const std::size_t size = std::size_t(exif.size());
    // The length 6 is given because the marker holds zero bytes, at which a plain literal would
    // end. A file without the chunk arrives here as an empty array and takes the TIFF branch with
    // size 0.
    return exif.startsWith(QByteArray("Exif\0\0", 6)) ? exifOrientation(data, size) : tiffOrientation(data, size);
}

QImage firstFrame(const WebPData& data, int width, int height)
{
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        throwBadPicture();
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    std::unique_ptr<WebPAnimDecoder, AnimDecoderDelete> decoder(WebPAnimDecoderNew(&data, &options));
    if (!decoder)
        throwBadPicture();
    WebPAnimInfo info;
    // The copy below trusts width and height for the canvas layout, so a decoder that reports
    // another size is refused.
    if (!WebPAnimDecoderGetInfo(decoder.get(), &info) || int(info.canvas_width) != width
        || int(info.canvas_height) != height)
        throwBadPicture();
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) || !canvas)
        throwBadPicture();
    QImage image(width, height, QImage::Format_RGBA8888);
    checkRasterAllocated(image, width, height);
    // The canvas belongs to the decoder and dies with it, so its rows, width * 4 bytes each
    // without padding, are copied out.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), canvas + std::size_t(y) * width * 4, std::size_t(width) * 4);
    return image;
}

QImage stillImage(const WebPData& data, int width, int height, bool alpha)
{
    QImage image(width, height, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    checkRasterAllocated(image, width, height);
    const auto decode = alpha ? WebPDecodeRGBAInto : WebPDecodeRGBInto;
    // RGB888 rows are padded to 4 bytes, so libwebp needs the real stride: a width of 5 has 15
    // bytes of pixels in a row of 16.
    if (!decode(data.bytes, data.size, image.bits(), std::size_t(image.sizeInBytes()), int(image.bytesPerLine())))
        throwBadPicture();
    return image;
}

} // namespace

QImage decodeWebpPicture(const QByteArray& bytes, std::int64_t maxPixels)
{
    const WebPData data = {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
    WebPBitstreamFeatures features;
    if (bytes.isEmpty() || WebPGetFeatures(data.bytes, data.size, &features) != VP8_STATUS_OK)
        throwBadPicture();
    checkRasterDimensions(features.width, features.height, 4);
    checkPixelCount(features.width, features.height, maxPixels);

    std::unique_ptr<WebPDemuxer, DemuxDelete> demux(WebPDemux(&data));
    if (!demux)
        throwBadPicture();
    const int width = int(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH));
    const int height = int(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT));
    // The limits were checked on the size from the features; the demuxer must agree before that
    // size is used for the raster.
    if (width != features.width || height != features.height)
        throwBadPicture();
    const QByteArray icc = chunkOf(demux.get(), "ICCP");
    const int orientation = orientationOf(chunkOf(demux.get(), "EXIF"));
    // The profile is a copy and the orientation a number, so the demuxer can go before the pixels
    // are decoded.
    demux.reset();

    QImage image = features.has_animation ? firstFrame(data, width, height)
                                          : stillImage(data, width, height, features.has_alpha);
    if (image.hasAlphaChannel())
        image = image.convertToFormat(QImage::Format_ARGB32);
    return turnUpright(convertedToSrgb(std::move(image), icc), orientation);
}
