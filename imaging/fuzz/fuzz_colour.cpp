// The conversion to sRGB: the first byte picks where the profile comes from
// (the rest as a profile, or the profile of a PNG or TIFF file in the rest);
// the profile then converts small images of every pixel layout.
#include "imaging/ColourConversion.h"
#include "imaging/fuzz/FuzzSupport.h"
#include "imaging/readers/EmbeddedProfiles.h"

namespace {

QImage sample(QImage::Format format)
{
    QImage image(7, 3, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 40, y * 120, 255 - x * 30, 60 + x * 20));
    return image.convertToFormat(format);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray rest = bytesOf(data + 1, size - 1);
    const QByteArray icc = data[0] % 3 == 0 ? rest : data[0] % 3 == 1 ? pngIccProfile(rest) : tiffIccProfile(rest);
    for (const QImage::Format format : {QImage::Format_RGB888, QImage::Format_ARGB32, QImage::Format_RGB32,
                                        QImage::Format_RGBA8888, QImage::Format_Indexed8, QImage::Format_Grayscale8,
                                        QImage::Format_ARGB32_Premultiplied}) {
        const QImage converted = convertedToSrgb(sample(format), icc);
        (void)converted.width();
    }
    if (auto cmyk = SrgbConversion::from(iccBytes(icc), std::size_t(icc.size()), PixelLayout::InvertedCmyk)) {
        const std::uint8_t in[8] = {0, 40, 255, 17, 255, 255, 255, 0};
        std::uint8_t out[6];
        cmyk->apply(in, out, 2);
    }
    (void)describesSrgb(icc);
    return 0;
}
