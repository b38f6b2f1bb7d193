/*
 * Turns the primary image of a HEIF file into an 8-bit sRGB raster through libheif. The exported
 * function hands over to decodeHeif, which opens the bytes, checks the declared size, decodes to
 * one interleaved RGB plane and copies its rows, rounding deeper samples to 8 bits. Size checks,
 * profile building and colour conversion come from the DecoderServices that the caller passes in.
 * The libheif objects sit in unique_ptrs, so an exception at a later step still releases them.
 */
#include "imaging/readers/heif/HeifDecoder.h"

#include "imaging/plain/ReaderErrors.h"

#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

struct ContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleRelease {
    void operator()(const heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageRelease {
    void operator()(const heif_image* i) const { heif_image_release(i); }
};
struct NclxFree {
    void operator()(heif_color_profile_nclx* n) const { heif_nclx_color_profile_free(n); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};

// For calls without which there is no picture; the profile calls test their error themselves and
// fall back to an empty profile.
void check(const heif_error& error)
{
    if (error.code != heif_error_Ok)
        throwBadPicture();
}

void initializeHeif()
{
    // A local static is initialized once even when several threads decode their first picture
    // together.
    static const bool initialized = [] {
        heif_init(nullptr);
        return true;
    }();
    (void)initialized;
}

// The ICC profile of the image, or one made from its nclx description; empty for sRGB.
QByteArray colourProfileOf(const DecoderServices& program, const heif_image_handle* handle)
{
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type == heif_color_profile_type_prof || type == heif_color_profile_type_rICC) {
        const std::size_t size = heif_image_handle_get_raw_color_profile_size(handle);
        // A profile that is empty or over 8 MiB counts as absent; the picture is still decoded.
        if (size == 0 || size > (std::size_t(8) << 20))
            return {};
        QByteArray icc(qsizetype(size), '\0');
        if (heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
            return {};
        return icc;
    }
    // libheif may hand over a profile together with an error (unknown primaries): it is ours either way.
    heif_color_profile_nclx* raw = nullptr;
    const heif_error error = heif_image_handle_get_nclx_color_profile(handle, &raw);
    std::unique_ptr<heif_color_profile_nclx, NclxFree> nclx(raw);
    if (error.code != heif_error_Ok || !nclx)
        return {};
    // BT.709 primaries (1) are sRGB's; 2 says unspecified.
    if (nclx->color_primaries == heif_color_primaries_ITU_R_BT_709_5
        || nclx->color_primaries == heif_color_primaries_unspecified)
        return {};
    // Turning an xy chromaticity into XYZ divides by y, so each y must be positive. The negated
    // form also rejects NaN, which fails every comparison.
    if (!(nclx->color_primary_white_y > 0 && nclx->color_primary_red_y > 0 && nclx->color_primary_green_y > 0
          && nclx->color_primary_blue_y > 0))
        return {};
    // The order matters here: x and y of red, green, blue and white, then the transfer code.
    return program.iccProfileOf({nclx->color_primary_red_x, nclx->color_primary_red_y, nclx->color_primary_green_x,
                         nclx->color_primary_green_y, nclx->color_primary_blue_x, nclx->color_primary_blue_y,
                         nclx->color_primary_white_x, nclx->color_primary_white_y,
                         int(nclx->transfer_characteristics)});
}

// Samples of 9 to 16 bits, little-endian in two bytes, rounded to 8 bits.
void roundSamplesTo8Bits(const std::uint8_t* in, int bits, std::uint8_t* out, std::size_t count)
{
    // The largest sample value, 1023 for 10 bits. A sample of 512 gives (512 * 255 + 511) / 1023 =
    // 128, and 1023 gives 255. Larger samples are clamped to it, so the result fits a byte; even
    // at 16 bits the product fits 32 bits.
    const std::uint32_t top = (std::uint32_t(1) << bits) - 1;
    for (std::size_t i = 0; i < count; ++i, in += 2) {
        const std::uint32_t v = std::min<std::uint32_t>(std::uint32_t(in[0]) | (std::uint32_t(in[1]) << 8), top);
        out[i] = std::uint8_t((v * 255 + top / 2) / top);
    }
}

QImage decodeHeif(const DecoderServices& program, const QByteArray& bytes, std::int64_t maxPixels)
{
    initializeHeif();
    if (bytes.isEmpty())
        throwBadPicture();
    std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context)
        throwBadPicture();
    // The context reads from the caller's bytes without copying them, so they must stay unchanged
    // until the context is freed.
    check(heif_context_read_from_memory_without_copy(context.get(), bytes.constData(), std::size_t(bytes.size()),
                                                     nullptr));
    heif_image_handle* rawHandle = nullptr;
    check(heif_context_get_primary_image_handle(context.get(), &rawHandle));
    std::unique_ptr<const heif_image_handle, HandleRelease> handle(rawHandle);

    const int width = heif_image_handle_get_width(handle.get());
    const int height = heif_image_handle_get_height(handle.get());
    program.checkRasterDimensions(width, height, 4);
    program.checkPixelCount(width, height, maxPixels);

    const bool alpha = heif_image_handle_has_alpha_channel(handle.get());
    const bool premultiplied = alpha && heif_image_handle_is_premultiplied_alpha(handle.get());
    const int lumaBits = heif_image_handle_get_luma_bits_per_pixel(handle.get());
    // An unknown depth, which libheif reports as -1, takes the 8-bit path.
    const bool deep = lumaBits > 8;
    const heif_chroma chroma = alpha ? (deep ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RGBA)
                                     : (deep ? heif_chroma_interleaved_RRGGBB_LE : heif_chroma_interleaved_RGB);

    std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    if (!options)
        throwBadPicture();
    // libheif applies rotation, mirroring and crop itself, so no orientation step follows here.
    options->ignore_transformations = 0;
    // Deep samples must arrive at full depth in two bytes, as the chroma chosen above asks;
    // roundSamplesTo8Bits does the reduction.
    options->convert_hdr_to_8bit = 0;
    heif_image* rawImage = nullptr;
    check(heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, chroma, options.get()));
    std::unique_ptr<const heif_image, ImageRelease> decoded(rawImage);

    // The decoded size includes rotation and crop.
    const int w = heif_image_get_width(decoded.get(), heif_channel_interleaved);
    const int h = heif_image_get_height(decoded.get(), heif_channel_interleaved);
    // Checked again because the raster is made from this size and not from the handle's.
    program.checkRasterDimensions(w, h, 4);
    int stride = 0;
    const std::uint8_t* plane = heif_image_get_plane_readonly(decoded.get(), heif_channel_interleaved, &stride);
    const int bits = heif_image_get_bits_per_pixel_range(decoded.get(), heif_channel_interleaved);
    // The rounding reads two bytes a sample and derives its maximum from the depth, so only 9 to
    // 16 bits may reach it.
    if (!plane || stride <= 0 || (deep && (bits <= 8 || bits > 16)))
        throwBadPicture();

    const int channels = alpha ? 4 : 3;
    const QImage::Format format = !alpha ? QImage::Format_RGB888
        : premultiplied ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBA8888;
    QImage image(w, h, format);
    program.checkRasterAllocated(image, w, h);
    for (int y = 0; y < h; ++y) {
        // Source and raster rows may be padded differently, so each side steps by its own stride.
        // The product is taken in ptrdiff_t, as it could overflow an int in a large picture.
        const std::uint8_t* in = plane + std::ptrdiff_t(y) * stride;
        // The count is in samples, not pixels: 100 pixels with alpha are 400 samples, read from
        // 800 bytes when deep.
        if (deep)
            roundSamplesTo8Bits(in, bits, image.scanLine(y), std::size_t(w) * channels);
        else
            std::memcpy(image.scanLine(y), in, std::size_t(w) * channels);
    }

    // For a premultiplied picture this conversion also divides the colours by alpha. It comes
    // before the colour conversion, so that the profile is applied to straight colours.
    if (alpha)
        image = image.convertToFormat(QImage::Format_ARGB32);
    return program.convertedToSrgb(std::move(image), colourProfileOf(program, handle.get()));
}

} // namespace

// The three pointers must not be null. When decoding throws, the assignment is not reached and the
// caller's image stays as it was.
void corveluneDecodeHeif(const DecoderServices* program, const QByteArray* bytes, std::int64_t maxPixels, QImage* image)
{
    *image = decodeHeif(*program, *bytes, maxPixels);
}
