/*
 * Brings pixels and palettes from the colours of an ICC profile to sRGB through Little CMS, and
 * builds profiles from coded colour descriptions. A profile that cannot be opened or already
 * amounts to sRGB leads to no conversion, and the pixels stay as they are. RGB profiles run
 * through a transform row by row, while grey profiles on colour pixels go through a table of 256
 * entries filled once by such a transform. The functions that take profile bytes open them afresh,
 * so no state is shared between calls.
 */
#include "imaging/plain/SrgbConversion.h"

#include <lcms2.h>

#include <cstdlib>

namespace {

// Profiles beyond this size are not photographs' profiles; reading one could
// cost more than the picture.
constexpr std::size_t kMaxProfileBytes = std::size_t(8) << 20;

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

struct TransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Transform = std::unique_ptr<void, TransformDeleter>;

Profile openProfile(const std::uint8_t* icc, std::size_t size)
{
    // An ICC header alone takes 128 bytes. The upper bound also keeps the size within lcms's
    // 32-bit count.
    if (size < 128 || size > kMaxProfileBytes)
        return Profile();
    return Profile(cmsOpenProfileFromMem(icc, cmsUInt32Number(size)));
}

Profile srgbProfile()
{
    return Profile(cmsCreate_sRGBProfile());
}

cmsUInt32Number lcmsFormat(PixelLayout layout)
{
    switch (layout) {
    case PixelLayout::Rgb: return TYPE_RGB_8;
    case PixelLayout::Rgba: return TYPE_RGBA_8;
    case PixelLayout::Bgra: return TYPE_BGRA_8;
    case PixelLayout::Grey: return TYPE_GRAY_8;
    case PixelLayout::InvertedCmyk: return TYPE_CMYK_8_REV;
    }
    return TYPE_RGB_8;
}

cmsUInt32Number outputFormat(PixelLayout layout)
{
    // Grey and CMYK input come out as RGB triples, so their output needs a buffer of its own size;
    // the other layouts keep their format and can be converted in place.
    return layout == PixelLayout::Grey || layout == PixelLayout::InvertedCmyk ? TYPE_RGB_8 : lcmsFormat(layout);
}

// Colour space signatures as plain numbers: a profile may hold any four bytes there.
using SpaceSignature = std::uint32_t;
constexpr SpaceSignature kRgb = cmsSigRgbData, kGrey = cmsSigGrayData, kCmyk = cmsSigCmykData;

SpaceSignature spaceOf(void* profile)
{
    return SpaceSignature(cmsGetColorSpace(profile));
}

SpaceSignature spaceOf(PixelLayout layout)
{
    switch (layout) {
    case PixelLayout::Grey: return kGrey;
    case PixelLayout::InvertedCmyk: return kCmyk;
    default: return kRgb;
    }
}

// Compares the profile's colours with sRGB's on a grid of 8-bit values,
// relative colorimetric without black-point compensation: a profile that is
// sRGB by another maker's numbers lands within a level.
bool isSrgb(void* profile, SpaceSignature space)
{
    // Other spaces, CMYK among them, cannot be sRGB, and the formats below would not fit them.
    if (space != kRgb && space != kGrey)
        return false;
    Profile srgb = srgbProfile();
    const bool grey = space == kGrey;
    Transform check(cmsCreateTransform(profile, grey ? TYPE_GRAY_8 : TYPE_RGB_8, srgb.get(), TYPE_RGB_8,
                                       INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE));
    if (!check)
        return false;

    std::vector<std::uint8_t> in;
    if (grey) {
        for (int v = 0; v < 256; ++v)
            in.push_back(std::uint8_t(v));
    } else {
        // Steps of 15 hit both 0 and 255: 18 values a channel, 5832 colours in all.
        for (int r = 0; r < 256; r += 15)
            for (int g = 0; g < 256; g += 15)
                for (int b = 0; b < 256; b += 15)
                    in.insert(in.end(), {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)});
    }
    const std::size_t pixels = grey ? in.size() : in.size() / 3;
    std::vector<std::uint8_t> out(pixels * 3);
    cmsDoTransform(check.get(), in.data(), out.data(), cmsUInt32Number(pixels));
    // One level of rounding is allowed: 120 may come out as 121, but 122 already makes the profile
    // a different one. A grey level must come out near itself in all three channels.
    for (std::size_t i = 0; i < pixels; ++i)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(int(out[3 * i + c]) - int(grey ? in[i] : in[3 * i + c])) > 1)
                return false;
    return true;
}

// The conversion from a grey profile as a table: grey level to sRGB triple.
using GreyTable = std::array<std::array<std::uint8_t, 3>, 256>;

// Fails, leaving the table unfilled, when no conversion can be made from the profile.
bool greyTable(const std::uint8_t* icc, std::size_t size, GreyTable& table)
{
    auto conversion = SrgbConversion::from(icc, size, PixelLayout::Grey);
    if (!conversion)
        return false;
    std::uint8_t levels[256];
    for (int v = 0; v < 256; ++v)
        levels[v] = std::uint8_t(v);
    // The table's triples lie one after another, so lcms fills it as a row of 256 RGB pixels.
    conversion->apply(levels, table[0].data(), 256);
    return true;
}

// Offsets of red, green and blue in a pixel of the layout.
std::array<int, 3> channelOffsets(PixelLayout layout)
{
    return layout == PixelLayout::Bgra ? std::array<int, 3>{2, 1, 0} : std::array<int, 3>{0, 1, 2};
}

} // namespace

std::unique_ptr<SrgbConversion> SrgbConversion::from(const std::uint8_t* icc, std::size_t size, PixelLayout layout)
{
    Profile profile = openProfile(icc, size);
    // The profile's space must match the layout's: an RGB profile on CMYK pixels gives null, as
    // does one that is already sRGB. Callers take null to mean that nothing is to be converted.
    if (!profile || spaceOf(profile.get()) != spaceOf(layout) || isSrgb(profile.get(), spaceOf(layout)))
        return nullptr;
    Profile srgb = srgbProfile();
    cmsUInt32Number flags = cmsFLAGS_BLACKPOINTCOMPENSATION;
    // Without this flag lcms leaves the alpha bytes of the output unwritten, which would show when
    // it goes to another buffer.
    if (layout == PixelLayout::Rgba || layout == PixelLayout::Bgra)
        flags |= cmsFLAGS_COPY_ALPHA;
    void* transform = cmsCreateTransform(profile.get(), lcmsFormat(layout), srgb.get(), outputFormat(layout),
                                         INTENT_PERCEPTUAL, flags);
    if (!transform)
        return nullptr;
    // The transform no longer needs the two profiles, which close on return; the new object owns
    // the transform and deletes it.
    return std::unique_ptr<SrgbConversion>(new SrgbConversion(transform));
}

SrgbConversion::~SrgbConversion()
{
    cmsDeleteTransform(transform_);
}

void SrgbConversion::apply(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels) const
{
    // The count is in pixels, not bytes, and must fit in 32 bits.
    cmsDoTransform(transform_, in, out, cmsUInt32Number(pixels));
}

ProfileConversion profileConversion(const std::uint8_t* icc, std::size_t size)
{
    Profile profile = openProfile(icc, size);
    if (!profile)
        return ProfileConversion::None;
    const SpaceSignature space = spaceOf(profile.get());
    // CMYK profiles end here as None too; their pixels are converted only through SrgbConversion
    // with the inverted CMYK layout.
    if ((space != kRgb && space != kGrey) || isSrgb(profile.get(), space))
        return ProfileConversion::None;
    return space == kRgb ? ProfileConversion::Rgb : ProfileConversion::Grey;
}

void convertRowsToSrgb(unsigned char* bits, std::ptrdiff_t stride, int width, int height, PixelLayout layout,
                       const std::uint8_t* icc, std::size_t size)
{
    const ProfileConversion conversion = profileConversion(icc, size);
    // An RGB profile is applied in place, one row at a time, so that the padding between rows is
    // never taken for pixels.
    if (conversion == ProfileConversion::Rgb) {
        auto transform = SrgbConversion::from(icc, size, layout);
        if (!transform)
            return;
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = bits + std::ptrdiff_t(y) * stride;
            transform->apply(row, row, std::size_t(width));
        }
        return;
    }
    GreyTable table;
    if (conversion != ProfileConversion::Grey || !greyTable(icc, size, table))
        return;
    // The layout must be one of the colour ones, of three or four bytes a pixel; the fourth byte
    // is left alone.
    const int step = layout == PixelLayout::Rgb ? 3 : 4;
    const std::array<int, 3> at = channelOffsets(layout);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = bits + std::ptrdiff_t(y) * stride;
        for (int x = 0; x < width; ++x, p += step)
            for (int c = 0; c < 3; ++c)
                p[at[c]] = table[p[at[c]]][c];
    }
}

void convertRgbRowsToSrgb(unsigned char* bits, std::ptrdiff_t stride, int width, int height,
                          const std::uint8_t* icc, std::size_t size)
{
    convertRowsToSrgb(bits, stride, width, height, PixelLayout::Rgb, icc, size);
}

void convertColoursToSrgb(std::vector<std::array<std::uint8_t, 3>>& colours, const std::uint8_t* icc,
                          std::size_t size)
{
    // An empty palette has no first entry to point at.
    if (colours.empty())
        return;
    // The palette passes as a picture one pixel wide, with a row of three bytes for each colour.
    convertRowsToSrgb(colours.front().data(), 3, 1, int(colours.size()), PixelLayout::Rgb, icc, size);
}

bool describesSrgb(const std::uint8_t* icc, std::size_t size)
{
    Profile profile = openProfile(icc, size);
    // False also for a profile that cannot be opened, which is tested first because its space
    // could not be read.
    return profile && isSrgb(profile.get(), spaceOf(profile.get()));
}

std::vector<std::uint8_t> iccProfileBytesOf(const CodedColourSpace& space)
{
    const cmsCIExyY white = {space.whiteX, space.whiteY, 1.0};
    const cmsCIExyYTRIPLE primaries = {{space.redX, space.redY, 1.0}, {space.greenX, space.greenY, 1.0},
                                       {space.blueX, space.blueY, 1.0}};
    // H.273 transfer characteristics: 4 gamma 2.2, 5 gamma 2.8, 8 linear; the rest as sRGB.
    cmsToneCurve* curve = nullptr;
    if (space.transfer == 4 || space.transfer == 5 || space.transfer == 8) {
        const double gamma = space.transfer == 4 ? 2.2 : space.transfer == 5 ? 2.8 : 1.0;
        curve = cmsBuildGamma(nullptr, gamma);
    } else {
        // lcms's type 4 curve takes gamma, a, b, c, d: (aX + b)^gamma from d upwards, cX below it.
        // So 0.5 gives about 0.214, and 0.04 gives 0.04 / 12.92, about 0.0031.
        const double srgb[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
        curve = cmsBuildParametricToneCurve(nullptr, 4, srgb);
    }
    if (!curve)
        return {};
    cmsToneCurve* curves[3] = {curve, curve, curve};
    Profile profile(cmsCreateRGBProfile(&white, &primaries, curves));
    // The profile holds its own copies of the curve, and the three pointers are one curve, so it
    // is freed once, before the checks that may return early.
    cmsFreeToneCurve(curve);
    cmsUInt32Number size = 0;
    // With no buffer, the first call only reports the size needed; the second one writes the
    // bytes.
    if (!profile || !cmsSaveProfileToMem(profile.get(), nullptr, &size) || size == 0)
        return {};
    std::vector<std::uint8_t> bytes(size);
    if (!cmsSaveProfileToMem(profile.get(), bytes.data(), &size))
        return {};
    return bytes;
}
