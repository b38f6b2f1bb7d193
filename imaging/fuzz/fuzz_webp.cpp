// The WebP reader: pictures of at most 4 megapixels decoded whole, colour conversion included.
#include "common/Errors.h"
#include "imaging/fuzz/FuzzSupport.h"
#include "imaging/readers/WebpPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        // Big pictures decode correctly but slowly under the sanitizers: keep each run short.
        const QImage image = decodeWebpPicture(bytesOf(data, size), 4'000'000);
        (void)image.width();
    } catch (const Exception&) {
    }
    return 0;
}
