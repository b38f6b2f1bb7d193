/*
 * Decodes the input as a Wavefront picture and reads its bottom right pixel; an Exception is an
 * accepted outcome.
 */
#include "common/Errors.h"
#include "imaging/fuzz/FuzzSupport.h"
#include "imaging/readers/WavefrontPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const QImage image = decodeWavefrontPicture(bytesOf(data, size));
        (void)image.pixel(image.width() - 1, image.height() - 1);
    } catch (const Exception&) {
    }
    return 0;
}
