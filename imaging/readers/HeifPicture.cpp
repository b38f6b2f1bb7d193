/*
 * Decodes a HEIF picture through a reader module's entry point, looked up on the first call and
 * kept for later ones.
 */
#include "imaging/readers/HeifPicture.h"

#include "imaging/readers/ReaderModules.h"
#include "imaging/readers/heif/HeifDecoder.h"

QImage decodeHeifPicture(const QByteArray& bytes, std::int64_t maxPixels)
{
    static const auto entry =
        reinterpret_cast<ModuleDecodeFunction>(readerModuleEntry(kHeifModule, kHeifDecodeSymbol));
    return decodeThroughModule(entry, bytes, maxPixels);
}
