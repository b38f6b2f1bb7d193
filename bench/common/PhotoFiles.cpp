/*
 * Fills an image from a seeded xorshift generator and stores images as PPM; the same size and seed
 * give the same pixels.
 */
#include "bench/common/PhotoFiles.h"

#include <QFile>

#include <algorithm>
#include <cstdint>

QImage photo(int width, int height, unsigned seed)
{
    QImage image(width, height, QImage::Format_RGB888);
    // The + 1 gives seed 0 a nonzero state, since xorshift never leaves zero.
    std::uint32_t state = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int noise = int(state % 25) - 12;
            const int texture = ((x * 7 + y * 3 + int(seed) * 11) % 64) - 32;
            // Clamping comes before the cast: -16 texture and -12 noise at x = 0 make -28, which
            // would wrap to 228.
            row[3 * x] = uchar(std::clamp(255 * x / width + texture / 2 + noise, 0, 255));
            row[3 * x + 1] = uchar(std::clamp(255 * y / height - texture / 3 + noise, 0, 255));
            row[3 * x + 2] = uchar(std::clamp(128 + texture + noise / 2, 0, 255));
        }
    }
    return image;
}

void writePpm(const QString& path, const QImage& image)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QByteArray("P6\n") + QByteArray::number(image.width()) + ' ' + QByteArray::number(image.height())
               + "\n255\n");
    // Scan lines are padded to 4 bytes, so only width * 3 bytes of each are written.
    for (int y = 0; y < image.height(); ++y)
        file.write(reinterpret_cast<const char*>(image.constScanLine(y)), qint64(image.width()) * 3);
}
