#pragma once

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdlib>

// Pictures that outside decoders give within a few levels of ours: the first
// pixel where a channel (alpha included) differs by more than the tolerance,
// as text; empty when none does. Pixels fully transparent in both are equal
// whatever their colour.
inline QString differenceBeyond(const QImage& actualImage, const QImage& expectedImage, int tolerance)
{
    const QImage actual = actualImage.convertToFormat(QImage::Format_ARGB32);
    const QImage expected = expectedImage.convertToFormat(QImage::Format_ARGB32);
    if (actual.size() != expected.size())
        return QString("size %1x%2, expected %3x%4").arg(actual.width()).arg(actual.height())
            .arg(expected.width()).arg(expected.height());
    for (int y = 0; y < actual.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            if (qAlpha(a[x]) == 0 && qAlpha(e[x]) == 0)
                continue;
            const int d = std::max({std::abs(qRed(a[x]) - qRed(e[x])), std::abs(qGreen(a[x]) - qGreen(e[x])),
                                    std::abs(qBlue(a[x]) - qBlue(e[x])), std::abs(qAlpha(a[x]) - qAlpha(e[x]))});
            if (d > tolerance)
                return QString("pixel (%1,%2) is #%3, expected #%4 (within %5)").arg(x).arg(y)
                    .arg(a[x], 8, 16, QChar('0')).arg(e[x], 8, 16, QChar('0')).arg(tolerance);
        }
    }
    return {};
}

// The mean of the absolute channel differences of two pictures of one size.
inline double meanDifference(const QImage& actualImage, const QImage& expectedImage)
{
    const QImage a = actualImage.convertToFormat(QImage::Format_RGB888);
    const QImage e = expectedImage.convertToFormat(QImage::Format_RGB888);
    if (a.size() != e.size() || a.isNull())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width() * 3; ++x)
            sum += std::abs(int(a.constScanLine(y)[x]) - int(e.constScanLine(y)[x]));
    return sum / (double(a.width()) * a.height() * 3);
}

#define QVERIFY_WITHIN(actual, expected, tolerance)                                 \
    do {                                                                           \
        const QString difference_ = differenceBeyond(actual, expected, tolerance); \
        QVERIFY2(difference_.isEmpty(), qPrintable(difference_));                  \
    } while (false)
