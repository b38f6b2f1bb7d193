#include "pdf/report/ReportGeometry.h"

#include "common/Rounding.h"
#include "pdf/report/PRPanels.h"

#include <cmath>

bool marginAccepted(int current, int value, int pageWidth)
{
    return value != current && value >= 0 && value < pageWidth / 2;
}

bool gridCountAccepted(int extent, int count)
{
    return count >= 1 && extent / count >= 10;
}

std::vector<GridCell> gridCells(int width, int height, int colCount, int rowCount, TPrintDirection direction)
{
    std::vector<GridCell> cells;
    if (colCount < 1 || rowCount < 1)
        return cells;
    cells.reserve(static_cast<std::size_t>(colCount) * rowCount);
    const auto cell = [&](int c, int r) {
        // 64-bit products: a large page times a large count stays exact.
        const int dx = static_cast<int>(static_cast<long long>(width) * c / colCount);
        const int dy = static_cast<int>(static_cast<long long>(height) * r / rowCount);
        cells.push_back({c, r, dx, dy});
    };
    if (direction == TPrintDirection::pdHorz) {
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

PictureFit fitPicture(int pw, int ph, int boxWidth, int boxHeight)
{
    int w = pw;
    int h = ph;
    if (w > boxWidth) {
        h = static_cast<int>(roundHalfEven(static_cast<long double>(boxWidth) / w * h));
        w = boxWidth;
    }
    if (h > boxHeight) {
        w = static_cast<int>(roundHalfEven(static_cast<long double>(boxHeight) / h * w));
        h = boxHeight;
    }
    return {w, h, (boxWidth - w) / 2, (boxHeight - h) / 2};
}

PdfPoint pdfLowerLeft(int left, int top, int height, int pageHeight)
{
    return {left, pageHeight - top - height};
}
