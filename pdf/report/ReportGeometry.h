#pragma once

#include "common/Geometry.h"

#include <vector>

enum class TPrintDirection;

// Whether a page margin may take this value (see TPRPage).
bool marginAccepted(int current, int value, int pageWidth);

// Whether a grid panel of this extent may have this many columns (or rows):
// at least one, each at least 10 pixels.
bool gridCountAccepted(int extent, int count);

// One cell of a grid panel: its column, row and origin relative to the panel.
struct GridCell {
    int col = 0;
    int row = 0;
    int dx = 0;
    int dy = 0;
    bool operator==(const GridCell&) const = default;
};

// The cells in print order: row by row for pdHorz, column by column for pdVert.
std::vector<GridCell> gridCells(int width, int height, int colCount, int rowCount, TPrintDirection direction);

// A picture fitted into an item's box: size and offset inside the box.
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

// The lower-left corner in PDF units (y upwards) of a w x h drawing whose
// top-left corner is at (left, top) in page pixels on a page pageHeight high.
struct PdfPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PdfPoint&) const = default;
};
PdfPoint pdfLowerLeft(int left, int top, int height, int pageHeight);
