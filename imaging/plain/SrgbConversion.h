#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Pictures that carry a colour profile other than sRGB have their colours
// brought to sRGB when they are read, with Little CMS: perceptual intent with
// black-point compensation. A picture without a profile, with an sRGB one, or
// with one that cannot be used (malformed, or for other pixels) keeps its
// pixels exactly.

// How the pixels handed to a conversion lie in memory, one byte a sample.
enum class PixelLayout {
    Rgb,           // red, green, blue
    Rgba,          // red, green, blue, alpha
    Bgra,          // blue, green, red, alpha (Qt's 32-bit image formats here)
    Grey,          // one sample
    InvertedCmyk,  // cyan, magenta, yellow, black, 255 meaning no ink
};

// One conversion from an embedded profile to sRGB.
class SrgbConversion {
public:
    // Nothing when the profile describes sRGB, cannot be read or does not
    // describe pixels of that layout.
    static std::unique_ptr<SrgbConversion> from(const std::uint8_t* icc, std::size_t size, PixelLayout layout);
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

// What a profile asks of the pixels under it: nothing (no profile, one that
// cannot be read, sRGB, or a space other than RGB and grey), the conversion
// of RGB pixels, or a table from grey levels.
enum class ProfileConversion { None, Rgb, Grey };
ProfileConversion profileConversion(const std::uint8_t* icc, std::size_t size);

// Rows of pixels of an RGB layout (Rgb, Rgba or Bgra) converted in place to
// sRGB from the profile as profileConversion says; alpha is kept.
void convertRowsToSrgb(unsigned char* bits, std::ptrdiff_t stride, int width, int height, PixelLayout layout,
                       const std::uint8_t* icc, std::size_t size);
// The same for rows of red, green, blue triples.
void convertRgbRowsToSrgb(unsigned char* bits, std::ptrdiff_t stride, int width, int height,
                          const std::uint8_t* icc, std::size_t size);
// The entries of a palette converted in place in the same way.
void convertColoursToSrgb(std::vector<std::array<std::uint8_t, 3>>& colours, const std::uint8_t* icc,
                          std::size_t size);

// Whether the profile gives the sRGB colours of every 8-bit value to within
// one level (a malformed profile does not).
bool describesSrgb(const std::uint8_t* icc, std::size_t size);

// A colour space named by chromaticities (x, y) and an ITU-T H.273 transfer
// code, as HEIF and AVIF files describe theirs without a profile.
struct CodedColourSpace {
    double redX, redY, greenX, greenY, blueX, blueY, whiteX, whiteY;
    int transfer;
};

// An ICC profile of that colour space, empty when Little CMS cannot make it.
// The transfers of video (BT.709, BT.601, BT.2020) and unknown codes are taken
// as the sRGB curve, as displays do; gamma 2.2, gamma 2.8 and linear have
// their own curves.
std::vector<std::uint8_t> iccProfileBytesOf(const CodedColourSpace& space);
