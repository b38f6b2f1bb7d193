/*
 * Finds where a PNG or TIFF file keeps its orientation and leaves the decoding of it to the Exif
 * helpers. A TIFF is itself the structure they parse, so it is passed whole.
 */
#include "imaging/readers/StoredOrientation.h"

#include "imaging/ByteCursor.h"
#include "imaging/ExifOrientation.h"

#include <cstring>

int pngOrientation(const QByteArray& file)
{
    ByteCursor in(file.constData(), std::size_t(file.size()));
    if (!in.seek(8))
        return 1;
    // Chunks: length, type, data, CRC, up to the end.
    for (;;) {
        const auto length = in.u32be();
        // The data and the CRC must fit in what remains, so the comparisons and the calls below
        // stay inside the file.
        if (!length || in.remaining() < 4 || in.remaining() - 4 < std::size_t(*length) + 4)
            return 1;
        const std::uint8_t* type = in.here();
        in.skip(4);
        if (std::memcmp(type, "IEND", 4) == 0)
            return 1;
        if (std::memcmp(type, "eXIf", 4) == 0) {
            // Some writers keep the "Exif\0\0" header of JPEG's segment.
            const std::uint8_t* data = in.here();
            // Data with the header goes to exifOrientation, header included.
            return *length >= 6 && std::memcmp(data, "Exif\0\0", 6) == 0 ? exifOrientation(data, *length)
                                                                          : tiffOrientation(data, *length);
        }
        in.skip(std::size_t(*length) + 4);
    }
}

int tiffFileOrientation(const QByteArray& file)
{
    return tiffOrientation(reinterpret_cast<const std::uint8_t*>(file.constData()), std::size_t(file.size()));
}
