#include "imaging/readers/jxl/JxlDecoder.h"

#include "imaging/plain/ReaderErrors.h"

#include <jxl/decode.h>
#include <jxl/encode.h>
#include <jxl/resizable_parallel_runner.h>

#include <memory>
#include <vector>

namespace {

struct DecoderDestroy {
    void operator()(JxlDecoder* d) const { JxlDecoderDestroy(d); }
};
struct RunnerDestroy {
    void operator()(void* r) const { JxlResizableParallelRunnerDestroy(r); }
};

void check(JxlDecoderStatus status)
{
    if (status != JXL_DEC_SUCCESS)
        throwBadPicture();
}

// The profile of the pixels the decoder gives. An image kept in its original
// colours gives them under their own profile; one stored as XYB is given in
// its original colour space when the file names it, and in sRGB when the
// original was an ICC profile (the decoder's own choice would be linear sRGB,
// which 8 bits cannot hold without banding).
QByteArray choosePixelProfile(JxlDecoder* decoder, const JxlBasicInfo& info)
{
    if (!info.uses_original_profile) {
        JxlColorEncoding original;
        if (JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_ORIGINAL, &original)
            != JXL_DEC_SUCCESS) {
            JxlColorEncoding srgb;
            JxlColorEncodingSetToSRGB(&srgb, info.num_color_channels == 1);
            JxlDecoderSetPreferredColorProfile(decoder, &srgb);
        }
    }
    std::size_t size = 0;
    if (JxlDecoderGetICCProfileSize(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) != JXL_DEC_SUCCESS
        || size == 0 || size > (std::size_t(8) << 20))
        return {};
    QByteArray icc(qsizetype(size), '\0');
    if (JxlDecoderGetColorAsICCProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                       reinterpret_cast<std::uint8_t*>(icc.data()), size)
        != JXL_DEC_SUCCESS)
        return {};
    return icc;
}

// Grey samples, with alpha after each when asked, spread over RGB888 or ARGB32.
QImage greyImage(const DecoderServices& program, const std::vector<std::uint8_t>& samples, int width, int height, bool alpha)
{
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    program.checkRasterAllocated(image, width, height);
    const std::uint8_t* in = samples.data();
    for (int y = 0; y < height; ++y) {
        if (alpha) {
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x, in += 2)
                out[x] = qRgba(in[0], in[0], in[0], in[1]);
        } else {
            std::uint8_t* out = image.scanLine(y);
            for (int x = 0; x < width; ++x, ++in, out += 3)
                out[0] = out[1] = out[2] = in[0];
        }
    }
    return image;
}

QImage decodeJxl(const DecoderServices& program, const QByteArray& bytes, std::int64_t maxPixels)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const std::size_t size = std::size_t(bytes.size());
    if (size == 0 || JxlSignatureCheck(data, size) < JXL_SIG_CODESTREAM)
        throwBadPicture();
    std::unique_ptr<JxlDecoder, DecoderDestroy> decoder(JxlDecoderCreate(nullptr));
    std::unique_ptr<void, RunnerDestroy> runner(JxlResizableParallelRunnerCreate(nullptr));
    if (!decoder || !runner)
        throwBadPicture();
    check(JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE));
    check(JxlDecoderSetParallelRunner(decoder.get(), JxlResizableParallelRunner, runner.get()));
    // Straight alpha, as every raster of ours holds it; the decoder takes the
    // option only before it starts, and it changes nothing for straight files.
    check(JxlDecoderSetUnpremultiplyAlpha(decoder.get(), JXL_TRUE));
    check(JxlDecoderSetInput(decoder.get(), data, size));
    JxlDecoderCloseInput(decoder.get());

    JxlBasicInfo info = {};
    // Colour samples go straight into the raster (its rows are 4-byte aligned), grey ones through a buffer.
    JxlPixelFormat format = {3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 4};
    QByteArray icc;
    QImage image;
    std::vector<std::uint8_t> samples;
    int width = 0, height = 0;
    for (;;) {
        const JxlDecoderStatus status = JxlDecoderProcessInput(decoder.get());
        switch (status) {
        case JXL_DEC_BASIC_INFO: {
            check(JxlDecoderGetBasicInfo(decoder.get(), &info));
            const bool turned = info.orientation >= JXL_ORIENT_TRANSPOSE;
            width = int(turned ? info.ysize : info.xsize);
            height = int(turned ? info.xsize : info.ysize);
            program.checkRasterDimensions(width, height, 4);
            program.checkPixelCount(width, height, maxPixels);
            if (info.num_color_channels != 1 && info.num_color_channels != 3)
                throwBadPicture();
            format.num_channels = info.num_color_channels + (info.alpha_bits > 0 ? 1 : 0);
            JxlResizableParallelRunnerSetThreads(runner.get(),
                                                 JxlResizableParallelRunnerSuggestThreads(info.xsize, info.ysize));
            break;
        }
        case JXL_DEC_COLOR_ENCODING:
            icc = choosePixelProfile(decoder.get(), info);
            break;
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            std::size_t bufferSize = 0;
            check(JxlDecoderImageOutBufferSize(decoder.get(), &format, &bufferSize));
            if (format.num_channels >= 3) {
                image = QImage(width, height,
                               format.num_channels == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
                program.checkRasterAllocated(image, width, height);
                if (bufferSize > std::size_t(image.sizeInBytes()))
                    throwBadPicture();
                check(JxlDecoderSetImageOutBuffer(decoder.get(), &format, image.bits(),
                                                  std::size_t(image.sizeInBytes())));
            } else {
                format.align = 0;
                check(JxlDecoderImageOutBufferSize(decoder.get(), &format, &bufferSize));
                if (bufferSize != std::size_t(width) * std::size_t(height) * format.num_channels)
                    throwBadPicture();
                samples.resize(bufferSize);
                check(JxlDecoderSetImageOutBuffer(decoder.get(), &format, samples.data(), samples.size()));
            }
            break;
        }
        case JXL_DEC_FULL_IMAGE:
            // The first frame is the picture; an animation's later frames are not read.
            if (format.num_channels < 3)
                image = greyImage(program, samples, width, height, format.num_channels == 2);
            else if (format.num_channels == 4)
                image = image.convertToFormat(QImage::Format_ARGB32);
            return program.convertedToSrgb(std::move(image), icc);
        default:
            // An error, input that ends too soon, or the end without an image.
            throwBadPicture();
        }
    }
}

} // namespace

void corveluneDecodeJxl(const DecoderServices* program, const QByteArray* bytes, std::int64_t maxPixels, QImage* image)
{
    *image = decodeJxl(*program, *bytes, maxPixels);
}
