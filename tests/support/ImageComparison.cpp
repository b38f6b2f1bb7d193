#include "tests/support/ImageComparison.h"

#include <QString>

#include <cstring>

namespace {

Check samePixels(const QImage& actual, const QImage& expected, QImage::Format format)
{
    if (actual.size() != expected.size())
        return Check::fail(QString("size %1x%2, expected %3x%4")
                               .arg(actual.width()).arg(actual.height()).arg(expected.width()).arg(expected.height())
                               .toStdString());
    const QImage a = actual.convertToFormat(format), e = expected.convertToFormat(format);
    const std::size_t rowBytes = std::size_t(a.width()) * (format == QImage::Format_ARGB32 ? 4 : 3);
    for (int y = 0; y < a.height(); ++y) {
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
    const bool alpha = actual.hasAlphaChannel() || expected.hasAlphaChannel();
    return samePixels(actual, expected, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
}

Check sameColours(const QImage& actual, const QImage& expected)
{
    return samePixels(actual, expected, QImage::Format_RGB888);
}
