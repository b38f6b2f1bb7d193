#include "imaging/view/RasterShrinking.h"

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// sum[i] += in[i] for a whole row.
void addRow(std::uint32_t* sum, const uchar* in, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; ++i)
        sum[i] += in[i];
}

void addRow(std::uint16_t* sum, const uchar* in, std::size_t bytes)
{
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= bytes; i += 16) {
        const __m128i bytes16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        auto* low = reinterpret_cast<__m128i*>(sum + i);
        auto* high = reinterpret_cast<__m128i*>(sum + i + 8);
        _mm_storeu_si128(low, _mm_add_epi16(_mm_loadu_si128(low), _mm_unpacklo_epi8(bytes16, zero)));
        _mm_storeu_si128(high, _mm_add_epi16(_mm_loadu_si128(high), _mm_unpackhi_epi8(bytes16, zero)));
    }
#endif
    for (; i < bytes; ++i)
        sum[i] = static_cast<std::uint16_t>(sum[i] + in[i]);
}

// Reduces output rows [firstRow, endRow): each output pixel is the mean of a
// factorX x factorY block, rounded to nearest. The rows of a block are first
// added column by column (a widening add over whole rows, sixteen bytes at a
// time), then each sum row is added up factorX by factorX.
template <typename Sum>
void reduceRows(const QImage& source, QImage& reduced, int factorX, int factorY, int firstRow, int endRow)
{
    const int width = reduced.width();
    const std::size_t bytes = static_cast<std::size_t>(width) * factorX * 3;
    const std::uint32_t count = static_cast<std::uint32_t>(factorX) * factorY;
    std::vector<Sum> columns(bytes);
    for (int y = firstRow; y < endRow; ++y) {
        std::fill(columns.begin(), columns.end(), Sum(0));
        Sum* sum = columns.data();
        for (int row = 0; row < factorY; ++row)
            addRow(sum, source.constScanLine(y * factorY + row), bytes);
        uchar* out = reduced.scanLine(y);
        for (int x = 0; x < width; ++x, sum += 3 * factorX) {
            std::uint32_t r = 0, g = 0, b = 0;
            for (int i = 0; i < 3 * factorX; i += 3) {
                r += sum[i];
                g += sum[i + 1];
                b += sum[i + 2];
            }
            out[3 * x] = static_cast<uchar>((r + count / 2) / count);
            out[3 * x + 1] = static_cast<uchar>((g + count / 2) / count);
            out[3 * x + 2] = static_cast<uchar>((b + count / 2) / count);
        }
    }
}

// The right and bottom remainders are dropped: under one block of a
// many-times reduction. Large rasters are reduced in bands of rows on
// several threads; each output row depends on its own block only.
QImage reduceByBlocks(const QImage& source, int factorX, int factorY)
{
    const int width = source.width() / factorX;
    const int height = source.height() / factorY;
    QImage reduced(width, height, QImage::Format_RGB888);
    // Sixteen-bit column sums hold up to 257 rows of 255.
    const auto reduce = factorY <= 257 ? reduceRows<std::uint16_t> : reduceRows<std::uint32_t>;

    constexpr std::int64_t kPixelsPerThread = std::int64_t(4) << 20;
    const std::int64_t pixels = std::int64_t(source.width()) * source.height();
    const int threads = static_cast<int>(std::clamp<std::int64_t>(
        std::min<std::int64_t>(pixels / kPixelsPerThread, std::thread::hardware_concurrency()), 1,
        std::min(8, std::max(1, height))));
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back([&, t] {
            reduce(source, reduced, factorX, factorY, height * t / threads, height * (t + 1) / threads);
        });
    reduce(source, reduced, factorX, factorY, 0, height / threads);
    for (std::thread& helper : helpers)
        helper.join();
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
