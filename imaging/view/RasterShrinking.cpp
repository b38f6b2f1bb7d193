#include "imaging/view/RasterShrinking.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Each output pixel is the mean of a factorX x factorY block (the right and
// bottom remainders are dropped: under one block of a many-times reduction).
QImage reduceByBlocks(const QImage& source, int factorX, int factorY)
{
    const int width = source.width() / factorX;
    const int height = source.height() / factorY;
    QImage reduced(width, height, QImage::Format_RGB888);
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(width) * 3);
    const std::uint32_t count = static_cast<std::uint32_t>(factorX) * factorY;
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int row = 0; row < factorY; ++row) {
            const uchar* in = source.constScanLine(y * factorY + row);
            std::uint32_t* sum = sums.data();
            for (int x = 0; x < width; ++x, sum += 3) {
                std::uint32_t r = 0, g = 0, b = 0;
                for (int i = 0; i < factorX; ++i, in += 3) {
                    r += in[0];
                    g += in[1];
                    b += in[2];
                }
                sum[0] += r;
                sum[1] += g;
                sum[2] += b;
            }
        }
        uchar* out = reduced.scanLine(y);
        for (std::size_t i = 0; i < sums.size(); ++i)
            out[i] = static_cast<uchar>((sums[i] + count / 2) / count);
    }
    return reduced;
}

}  // namespace

QImage shrinkRaster(const QImage& source, const QSize& size)
{
    if (source.isNull() || size.isEmpty())
        return QImage();
    const int factorX = source.width() / (2 * size.width());
    const int factorY = source.height() / (2 * size.height());
    if (source.format() == QImage::Format_RGB888 && (factorX > 1 || factorY > 1)) {
        const QImage reduced = reduceByBlocks(source, std::max(1, factorX), std::max(1, factorY));
        return reduced.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
