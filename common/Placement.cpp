/*
 * Computes integer rectangles, offsets and grid origins from sizes alone; the functions share no
 * state and can be called in any order. Three of them fit one picture into a box, and they differ
 * in rounding and in whether they enlarge, so one cannot stand in for another without moving
 * pixels. The rest divide an area into cells or square slots, or flip a page position to PDF
 * coordinates.
 */
#include "common/Placement.h"

#include "common/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// trunc of an extended-precision value.
int truncated(long double value)
{
    return static_cast<int>(std::trunc(value));
}

}  // namespace

Rect destinationRect(const ImagePlacement& p)
{
    const int W = p.pictureWidth;
    const int H = p.pictureHeight;
    const int CW = p.clientWidth;
    const int CH = p.clientHeight;

    // Shrink to fit, never enlarge. The aspect is held as a double, the
    // quotients and products are taken in extended precision: this decides
    // the last pixel (300 x 2/3 gives 199, not 200).
    int w = W;
    int h = H;
    if (p.proportional && (W > CW || H > CH)) {
        // Without two positive sides there is no aspect to divide by, so the client size is taken
        // as it is.
        if (W <= 0 || H <= 0) {
            w = CW;
            h = CH;
        } else {
            const double aspect = static_cast<double>(static_cast<long double>(W) / H);
            const long double a = aspect;
            if (W > H) {
                w = CW;
                h = truncated(CW / a);
                // Fitting the longer side may still overflow the other: 400 x 300 in 300 x 100
                // first gives 300 x 225, then the height limits it to 133 x 100.
                if (h > CH) {
                    h = CH;
                    w = truncated(CH * a);
                }
            } else {
                h = CH;
                w = truncated(CH * a);
                if (w > CW) {
                    w = CW;
                    h = truncated(CW / a);
                }
            }
        }
    }

    Rect rect{0, 0, w, h};
    if (p.stretch) {
        rect = Rect{0, 0, CW, CH};
    } else if (p.center) {
        // Negative when an unshrunk picture exceeds the client area, so it overhangs both sides:
        // 201 in 100 gives -50, not -51, as int division truncates toward zero.
        const int dx = (CW - w) / 2;
        const int dy = (CH - h) / 2;
        rect = Rect{dx, dy, w + dx, h + dy};
    } else {
        rect = Rect{0, 0, W, H};
    }

    // The zooms widen or narrow by the difference from the natural size.
    const int dX = truncated(W * (static_cast<long double>(p.zoomX) / 100)) - W;
    const int dY = truncated(H * (static_cast<long double>(p.zoomY) / 100)) - H;
    // Half the difference goes to each side, so an odd one loses a pixel: width 202 at zoom 150
    // has dX 101 and grows by 100. Zooms under 100 make dX negative and narrow the rectangle.
    if (p.center) {
        rect.left -= dX / 2;
        rect.right += dX / 2;
        rect.top -= dY / 2;
        rect.bottom += dY / 2;
    } else {
        rect.right += dX;
        rect.bottom += dY;
    }
    return rect;
}

Rect AspectFitRect(const Rect& dest, int pictureWidth, int pictureHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return dest;
    const int dw = dest.right - dest.left;
    const int dh = dest.bottom - dest.top;
    const double rx = static_cast<double>(pictureWidth) / dw;
    const double ry = static_cast<double>(pictureHeight) / dh;
    // The larger ratio marks the side that limits the size. For 400 x 300 in 200 x 200 the ratios
    // are 2 and 1.5, so the width is filled, the height is 150 and the offset 25. Small pictures
    // are enlarged too.
    if (rx > ry) {
        // The 64-bit product cannot overflow, and dividing last leaves a single truncation.
        const std::int64_t product = std::int64_t{pictureHeight} * dw;
        const int h = static_cast<int>(std::trunc(static_cast<long double>(product) / pictureWidth));
        const int off = static_cast<int>(std::trunc(static_cast<long double>(dh - h) / 2.0L));
        return {dest.left, dest.top + off, dest.left + dw, dest.top + off + h};
    }
    const std::int64_t product = std::int64_t{pictureWidth} * dh;
    const int w = static_cast<int>(std::trunc(static_cast<long double>(product) / pictureHeight));
    const int off = static_cast<int>(std::trunc(static_cast<long double>(dw - w) / 2.0L));
    return {dest.left + off, dest.top, dest.left + off + w, dest.top + dh};
}

PictureFit fitPicture(int pw, int ph, int boxWidth, int boxHeight)
{
    int w = pw;
    int h = ph;
    if (w > boxWidth) {
        // The height is computed before w is overwritten, because it needs the old width.
        h = static_cast<int>(roundHalfEven(static_cast<long double>(boxWidth) / w * h));
        w = boxWidth;
    }
    // Works on the size the width step left: 1000 x 500 in 300 x 100 is 300 x 150 by now and ends
    // as 200 x 100, with dx 50.
    if (h > boxHeight) {
        w = static_cast<int>(roundHalfEven(static_cast<long double>(boxHeight) / h * w));
        h = boxHeight;
    }
    return {w, h, (boxWidth - w) / 2, (boxHeight - h) / 2};
}

std::vector<GridCell> gridCells(int width, int height, int colCount, int rowCount, CellOrder order)
{
    std::vector<GridCell> cells;
    if (colCount < 1 || rowCount < 1)
        return cells;
    cells.reserve(static_cast<std::size_t>(colCount) * rowCount);
    // Each origin comes from the full size, not from a repeated cell width, so remainders spread
    // out: 100 in 3 columns starts at 0, 33 and 66.
    const auto cell = [&](int c, int r) {
        // 64-bit products: a large page times a large count stays exact.
        const int dx = static_cast<int>(static_cast<long long>(width) * c / colCount);
        const int dy = static_cast<int>(static_cast<long long>(height) * r / rowCount);
        cells.push_back({c, r, dx, dy});
    };
    if (order == CellOrder::RowByRow) {
        for (int r = 0; r < rowCount; ++r)
            for (int c = 0; c < colCount; ++c)
                cell(c, r);
    } else {
        for (int c = 0; c < colCount; ++c)
            for (int r = 0; r < rowCount; ++r)
                cell(c, r);
    }
    return cells;
}

PdfPoint pdfLowerLeft(int left, int top, int height, int pageHeight)
{
    // With a page height of 1123, a top of 100 and a height of 200 give y 823.
    return {left, pageHeight - top - height};
}

SlotGrid squareSlotGrid(int width, int height, int columns, int rows, const SlotFrame& frame)
{
    SlotGrid grid;
    if (columns < 1 || rows < 1)
        return grid;
    const int innerWidth = width - frame.left - frame.right;
    const int innerHeight = height - frame.top - frame.bottom;
    // n slots have n - 1 gaps between them. With 800 x 600, 4 x 3 slots, edges of 10 and gaps of
    // 5, across is 191 and down 190, so the side is 190 and the first left is 12.
    const int across = (innerWidth - (columns - 1) * frame.columnGap) / columns;
    const int down = (innerHeight - (rows - 1) * frame.rowGap) / rows;
    // A side of 0 still fills lefts and tops; they stay empty only for a count below one.
    grid.side = std::max(0, std::min(across, down));
    const int blockWidth = columns * grid.side + (columns - 1) * frame.columnGap;
    const int blockHeight = rows * grid.side + (rows - 1) * frame.rowGap;
    const int left = frame.left + (innerWidth - blockWidth) / 2;
    const int top = frame.top + (innerHeight - blockHeight) / 2;
    for (int c = 0; c < columns; ++c)
        grid.lefts.push_back(left + c * (grid.side + frame.columnGap));
    for (int r = 0; r < rows; ++r)
        grid.tops.push_back(top + r * (grid.side + frame.rowGap));
    return grid;
}
