// Our decoder of 16-bit grey Truevision files.
#include "common/Errors.h"
#include "imaging/fuzz/FuzzSupport.h"
#include "imaging/readers/TruevisionGrey.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = bytesOf(data, size);
    try {
        // The decoder gets just the files that its own test accepts; for the others, as for an
        // Exception, the run ends normally.
        if (isSixteenBitGreyTruevision(bytes)) {
            const QImage image = decodeSixteenBitGreyTruevision(bytes);
            (void)image.width();
        }
    } catch (const Exception&) {
    }
    return 0;
}
