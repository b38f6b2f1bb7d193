#pragma once

#include "common/Geometry.h"

#include <vector>

// Where a picture lands in its box, in whole pixels (or dots): the rules the
// screen view, the printed slots and the PDF report items share.

// Where the image view control draws a picture of W x H in a client area of
// CW x CH: large pictures shrink to fit keeping their aspect, small ones keep
// their size, the result is centred; Stretch fills the client area; the zooms
// widen or narrow the rectangle by the difference from the natural size.
struct ImagePlacement {
    int pictureWidth = 0;
    int pictureHeight = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    bool center = true;
    bool proportional = true;
    bool stretch = false;
    int zoomX = 100;
    int zoomY = 100;
};
Rect destinationRect(const ImagePlacement& placement);

// The largest rectangle of the picture's aspect ratio inside dest, centred
// (W x H pixels; dest unchanged when either is not positive).
Rect AspectFitRect(const Rect& dest, int pictureWidth, int pictureHeight);

// A picture fitted into a box: size and offset inside the box.
struct PictureFit {
    int width = 0;
    int height = 0;
    int dx = 0;
    int dy = 0;
    bool operator==(const PictureFit&) const = default;
};

// Shrinks pw x ph to fit W x H keeping the aspect (rounded to nearest, halves
// to even; never enlarged), centred with offsets truncated toward zero.
PictureFit fitPicture(int pw, int ph, int boxWidth, int boxHeight);

// One cell of a grid: its column, row and origin relative to the grid.
struct GridCell {
    int col = 0;
    int row = 0;
    int dx = 0;
    int dy = 0;
    bool operator==(const GridCell&) const = default;
};

enum class CellOrder { RowByRow, ColumnByColumn };

// The cells of a width x height grid of colCount x rowCount in the given
// order; none when either count is below one.
std::vector<GridCell> gridCells(int width, int height, int colCount, int rowCount, CellOrder order);

// The lower-left corner in PDF units (y upwards) of a w x h drawing whose
// top-left corner is at (left, top) in page pixels on a page pageHeight high.
struct PdfPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PdfPoint&) const = default;
};
PdfPoint pdfLowerLeft(int left, int top, int height, int pageHeight);

// A grid of square slots of one side in an area: the space kept free inside
// the area's edges and between the slots.
struct SlotFrame {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int columnGap = 0;
    int rowGap = 0;
};
struct SlotGrid {
    int side = 0;
    std::vector<int> lefts;  // one per column, from the area's left edge
    std::vector<int> tops;   // one per row, from its top edge
};

// The largest whole side at which columns x rows slots fit in a width x height
// area less the frame, the block of slots centred in what the frame leaves
// (offsets truncated); a side of 0 when they do not fit.
SlotGrid squareSlotGrid(int width, int height, int columns, int rows, const SlotFrame& frame);
