#pragma once

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>

// Pictures that carry a colour profile other than sRGB have their colours
// brought to sRGB when they are read, with Little CMS: perceptual intent with
// black-point compensation. A picture without a profile, with an sRGB one, or
// with one that cannot be used (malformed, or for other pixels) keeps its
// pixels exactly.

// How the pixels handed to a conversion lie in memory, one byte a sample.
enum class PixelLayout {
    Rgb,           // red, green, blue
    Rgba,          // red, green, blue, alpha
    Bgra,          // blue, green, red, alpha (QImage's 32-bit formats here)
    Grey,          // one sample
    InvertedCmyk,  // cyan, magenta, yellow, black, 255 meaning no ink
};

// One conversion from an embedded profile to sRGB.
class SrgbConversion {
public:
    // Nothing when the profile describes sRGB, cannot be read or does not
    // describe pixels of that layout.
    static std::unique_ptr<SrgbConversion> from(const QByteArray& icc, PixelLayout layout);
    ~SrgbConversion();
    SrgbConversion(const SrgbConversion&) = delete;
    SrgbConversion& operator=(const SrgbConversion&) = delete;

    // The RGB layouts give the same layout (in may equal out; alpha is kept);
    // grey and CMYK give red, green, blue triples. At most 2^24 pixels a call.
    void apply(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels) const;

private:
    explicit SrgbConversion(void* transform) : transform_(transform) {}
    void* transform_;
};

// The image with its colours converted from the profile to sRGB, or the image
// itself when there is nothing to convert. Images with alpha keep it (the
// result is then ARGB32); a grey image under an RGB profile, or an RGB one
// under a grey profile, is converted too. Pass the image moved to convert its
// pixels in place.
QImage convertedToSrgb(QImage image, const QByteArray& icc);

// Whether the profile gives the sRGB colours of every 8-bit value to within
// one level (a malformed profile does not).
bool describesSrgb(const QByteArray& icc);

// A colour space named by chromaticities (x, y) and an ITU-T H.273 transfer
// code, as HEIF and AVIF files describe theirs without a profile.
struct CodedColourSpace {
    double redX, redY, greenX, greenY, blueX, blueY, whiteX, whiteY;
    int transfer;
};

// An ICC profile of that colour space. The transfers of video (BT.709, BT.601,
// BT.2020) and unknown codes are taken as the sRGB curve, as displays do;
// gamma 2.2, gamma 2.8 and linear have their own curves.
QByteArray iccProfileOf(const CodedColourSpace& space);
