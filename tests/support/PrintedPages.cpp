/*
 * Finds where a colour lies on a rendered page and compares that with where the pictures should
 * be. colouredBoxMm turns the bounds of matching pixels into millimetres, and the two problem
 * functions hand that box to checkBox along with the place fittedMm computes. colouredStretchesMm
 * uses the same pixel test but flattens the page onto one axis. The dpi passed in must be the one
 * the page was rendered at, since every conversion rests on it.
 */
#include "tests/support/PrintedPages.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

QRectF colouredBoxMm(const QImage& page, int dpi, const QRectF& regionMm, QColor color)
{
    // An inch is 25.4 mm, so 254 dpi gives 10 pixels per millimetre.
    const double pxPerMm = dpi / 25.4;
    // The corners are cut to whole pixels and clipped to the page, so a region may reach past the
    // paper. A QRect made from two points includes both, hence the <= in the loops.
    const QRect region = QRect(QPoint(int(regionMm.left() * pxPerMm), int(regionMm.top() * pxPerMm)),
                               QPoint(int(regionMm.right() * pxPerMm), int(regionMm.bottom() * pxPerMm)))
                             .intersected(page.rect());
    const QImage rgb = page.convertToFormat(QImage::Format_RGB32);
    // The distance is the sum of the three channel differences. For red, the pixel (255, 100, 100)
    // is 200 from red but 310 from white, so it counts; a tie does not.
    auto distance = [](QRgb a, QColor b) {
        return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue());
    };
    // These reversed limits let the first matching pixel set all four sides; a left still at
    // INT_MAX means that none matched.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = region.left(); x <= region.right(); ++x) {
            if (distance(line[x], color) < distance(line[x], Qt::white)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (left == INT_MAX)
        return {};
    // right and bottom are the last matching pixels, and their far edges lie one further: at 10
    // pixels per millimetre, pixels 100 to 199 give 10 to 20 mm.
    return QRectF(QPointF(left / pxPerMm, top / pxPerMm), QPointF((right + 1) / pxPerMm, (bottom + 1) / pxPerMm));
}

std::vector<StretchMm> colouredStretchesMm(const QImage& page, int dpi, QColor color, Qt::Orientation direction)
{
    const QImage rgb = page.convertToFormat(QImage::Format_RGB32);
    const int extent = direction == Qt::Horizontal ? rgb.width() : rgb.height();
    std::vector<bool> coloured(std::size_t(std::max(extent, 0)), false);
    const auto distance = [](QRgb a, QColor b) {
        return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue());
    };
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (distance(line[x], color) < distance(line[x], Qt::white))
                coloured[std::size_t(direction == Qt::Horizontal ? x : y)] = true;
    }
    std::vector<StretchMm> stretches;
    const double mmPerPixel = 25.4 / dpi;
    // Each run is taken as half-open: flags 0 1 1 0 1 give 1 to 3 and 4 to 5, before scaling. The
    // loop's own step then skips the uncoloured entry that ended the run.
    for (int i = 0; i < extent; ++i) {
        if (!coloured[std::size_t(i)])
            continue;
        int end = i;
        while (end < extent && coloured[std::size_t(end)])
            ++end;
        stretches.push_back({i * mmPerPixel, end * mmPerPixel});
        i = end;
    }
    return stretches;
}

QRectF singleSlotMm()
{
    return QRectF(QPointF(20.3729, 20.3729), QSizeF(169.3333, 254.0));
}

// Slots go left to right, then down, three to a row: slot 5 has column 1 and row 1, so it starts
// at (76.1458, 86.2). A slot outside 1 to 12 would index past the tables.
QRectF gridSquareMm(int slot)
{
    const double lefts[] = {15.2917, 76.1458, 137.0};
    const double tops[] = {22.7, 86.2, 149.7, 213.2};
    return QRectF(lefts[(slot - 1) % 3], tops[(slot - 1) / 3], 57.4146, 57.4146);
}

// The side that exceeds the box by the larger factor sets the scale. A 200 x 100 picture in a 50 x
// 50 box has factors 4 and 2, so it fills the width, becomes 25 high and starts 12.5 down.
QRectF fittedMm(const QRectF& box, int width, int height)
{
    if (double(width) / box.width() > double(height) / box.height()) {
        const double h = box.width() * height / width;
        return QRectF(box.left(), box.top() + (box.height() - h) / 2, box.width(), h);
    }
    const double w = box.height() * width / height;
    return QRectF(box.left() + (box.width() - w) / 2, box.top(), w, box.height());
}

namespace {

// Found edges fall on whole pixels, so the resolution must be fine enough: a pixel is 0.1 mm at
// 254 dpi but about 0.5 mm at 50 dpi.
constexpr double kToleranceMm = 0.3;

QString describeMm(const QRectF& r)
{
    return QStringLiteral("(%1, %2)-(%3, %4) mm")
        .arg(r.left(), 0, 'f', 3)
        .arg(r.top(), 0, 'f', 3)
        .arg(r.right(), 0, 'f', 3)
        .arg(r.bottom(), 0, 'f', 3);
}

void checkBox(QStringList& problems, const QString& what, const QRectF& found, const QRectF& expected)
{
    // A null box can only mean that no pixel matched, since even one pixel gives a box with some
    // width and height.
    if (found.isNull()) {
        problems << what + ": nothing printed, expected " + describeMm(expected);
        return;
    }
    const bool close = std::abs(found.left() - expected.left()) <= kToleranceMm &&
                       std::abs(found.top() - expected.top()) <= kToleranceMm &&
                       std::abs(found.right() - expected.right()) <= kToleranceMm &&
                       std::abs(found.bottom() - expected.bottom()) <= kToleranceMm;
    if (!close)
        problems << what + ": printed at " + describeMm(found) + ", expected " + describeMm(expected);
}

}  // namespace

QStringList gridPageProblems(const QImage& page, int dpi, int count, int width, int height, QColor color)
{
    QStringList problems;
    if (page.isNull())
        return {"no page rendered"};
    for (int slot = 1; slot <= 12; ++slot) {
        const QRectF square = gridSquareMm(slot);
        // Look a little beyond the square, to catch a picture that spills over.
        const QRectF found = colouredBoxMm(page, dpi, square.adjusted(-1.5, -1.5, 1.5, 1.5), color);
        const QString what = QStringLiteral("slot %1").arg(slot);
        if (slot <= count)
            checkBox(problems, what, found, fittedMm(square, width, height));
        else if (!found.isNull())
            problems << what + ": should be blank, shows " + describeMm(found);
    }
    // This covers the whole A4 sheet, since the slot loop does not look at the margins of a blank
    // page.
    const QRectF all = colouredBoxMm(page, dpi, QRectF(0, 0, 210, 297), color);
    if (count == 0 && !all.isNull())
        problems << "blank page shows " + describeMm(all);
    return problems;
}

QStringList singlePageProblems(const QImage& page, int dpi, int width, int height, QColor color)
{
    QStringList problems;
    if (page.isNull())
        return {"no page rendered"};
    // Searching the whole sheet means that stray colour widens the box and shows up as a misplaced
    // edge.
    const QRectF found = colouredBoxMm(page, dpi, QRectF(0, 0, 210, 297), color);
    checkBox(problems, "single slot", found, fittedMm(singleSlotMm(), width, height));
    return problems;
}
