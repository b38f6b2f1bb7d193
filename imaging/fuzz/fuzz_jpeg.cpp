// The JPEG front end: header read from bytes, then the full decode.
#include "common/Errors.h"
#include "imaging/JpegImage.h"
#include "imaging/fuzz/FuzzSupport.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        TJPEGImage jpeg;
        jpeg.loadFromBytes(std::vector<std::uint8_t>(data, data + size));
        // Big pictures decode correctly but slowly under the sanitizers: keep each run short.
        if (std::int64_t(jpeg.width()) * jpeg.height() > 4'000'000)
            return 0;
        const QImage image = jpeg.toImage();
        (void)image.width();
    } catch (const Exception&) {
    }
    return 0;
}
