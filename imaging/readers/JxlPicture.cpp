/*
 * Decodes a JPEG XL picture through a reader module's entry point, looked up on the first call and
 * kept for later ones.
 */
#include "imaging/readers/JxlPicture.h"

#include "imaging/readers/ReaderModules.h"
#include "imaging/readers/jxl/JxlDecoder.h"

QImage decodeJxlPicture(const QByteArray& bytes, std::int64_t maxPixels)
{
    static const auto entry =
        reinterpret_cast<ModuleDecodeFunction>(readerModuleEntry(kJxlModule, kJxlDecodeSymbol));
    return decodeThroughModule(entry, bytes, maxPixels);
}
