/*
 * Compares two pictures for tests, either exactly or by how far their channels lie apart. Both are
 * converted to one common format, so the way each is stored plays no part, and pictures of
 * different sizes never reach the pixel loops. The exact checks share one helper and differ in
 * whether alpha can count. Checks stop at the first offending pixel, row by row from the top,
 * while the mean leaves the verdict to its caller.
 */
#include "tests/support/ImageComparison.h"

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

Check samePixels(const QImage& actual, const QImage& expected, QImage::Format format)
{
    if (actual.size() != expected.size())
        return Check::fail(QString("size %1x%2, expected %3x%4")
                               .arg(actual.width()).arg(actual.height()).arg(expected.width()).arg(expected.height())
                               .toStdString());
    const QImage a = actual.convertToFormat(format), e = expected.convertToFormat(format);
    // Counts the bytes that hold pixels and leaves out the padding at the end of a scan line,
    // which may differ between equal pictures. The callers pass only these two formats, of 4 and 3
    // bytes a pixel.
    const std::size_t rowBytes = std::size_t(a.width()) * (format == QImage::Format_ARGB32 ? 4 : 3);
    for (int y = 0; y < a.height(); ++y) {
        // One memcmp settles an equal row; the slower search by pixel runs only on a row known to
        // differ.
        if (std::memcmp(a.constScanLine(y), e.constScanLine(y), rowBytes) == 0)
            continue;
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != e.pixel(x, y))
                return Check::fail(QString("pixel (%1, %2) is #%3, expected #%4")
                                       .arg(x).arg(y)
                                       .arg(a.pixel(x, y), 8, 16, QChar('0'))
                                       .arg(e.pixel(x, y), 8, 16, QChar('0'))
                                       .toStdString());
    }
    return Check::pass();
}

} // namespace

Check sameImage(const QImage& actual, const QImage& expected)
{
    // A picture without alpha converts to alpha 255, so it matches one with alpha only where that
    // one is opaque.
    const bool alpha = actual.hasAlphaChannel() || expected.hasAlphaChannel();
    return samePixels(actual, expected, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
}

Check sameColours(const QImage& actual, const QImage& expected)
{
    return samePixels(actual, expected, QImage::Format_RGB888);
}

Check withinTolerance(const QImage& actualImage, const QImage& expectedImage, int tolerance)
{
    const QImage actual = actualImage.convertToFormat(QImage::Format_ARGB32);
    const QImage expected = expectedImage.convertToFormat(QImage::Format_ARGB32);
    if (actual.size() != expected.size())
        return Check::fail(QString("size %1x%2, expected %3x%4")
                               .arg(actual.width()).arg(actual.height()).arg(expected.width()).arg(expected.height())
                               .toStdString());
    for (int y = 0; y < actual.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            // Both alphas must be 0 to skip; 0 against 1 is still compared, colours included.
            if (qAlpha(a[x]) == 0 && qAlpha(e[x]) == 0)
                continue;
            const int d = std::max({std::abs(qRed(a[x]) - qRed(e[x])), std::abs(qGreen(a[x]) - qGreen(e[x])),
                                    std::abs(qBlue(a[x]) - qBlue(e[x])), std::abs(qAlpha(a[x]) - qAlpha(e[x]))});
            // The limit itself passes: with a tolerance of 2, a difference of 2 is accepted and 3
            // fails.
            if (d > tolerance)
                return Check::fail(QString("pixel (%1, %2) is #%3, expected #%4 (within %5)")
                                       .arg(x).arg(y)
                                       .arg(a[x], 8, 16, QChar('0'))
                                       .arg(e[x], 8, 16, QChar('0'))
                                       .arg(tolerance)
                                       .toStdString());
        }
    }
    return Check::pass();
}

double meanDifference(const QImage& actualImage, const QImage& expectedImage)
{
    const QImage a = actualImage.convertToFormat(QImage::Format_RGB888);
    const QImage e = expectedImage.convertToFormat(QImage::Format_RGB888);
    // No real mean can exceed 255, so a size mismatch cannot pass for a close match. Null pictures
    // leave here too, which keeps the division below from dividing by zero.
    if (a.size() != e.size() || a.isNull())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width() * 3; ++x)
            sum += std::abs(int(a.constScanLine(y)[x]) - int(e.constScanLine(y)[x]));
    // The mean is over channels, not pixels: red off by 3 everywhere, with green and blue equal,
    // gives 1.
    return sum / (double(a.width()) * a.height() * 3);
}
