/*
 * Steps from one length byte to the next; on success the cursor stands just past the zero length.
 */
#include "imaging/readers/GifImageData.h"

bool joinSubBlocks(ByteCursor& in, QByteArray* joined)
{
    for (;;) {
        const auto size = in.u8();
        if (!size)
            return false;
        if (*size == 0)
            return true;
        if (in.remaining() < *size)
            return false;
        if (joined)
            joined->append(reinterpret_cast<const char*>(in.here()), *size);
        in.skip(*size);
    }
}
