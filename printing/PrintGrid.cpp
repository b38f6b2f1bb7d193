#include "printing/PrintGrid.h"

#include "common/Placement.h"
#include "common/Rounding.h"

namespace {

// In pixels of the 96-ppi layout: 20 around, 48 above and 42 below the
// slots in the band, 13 between columns and 23 between rows.
constexpr SlotFrame kSlotFrame{.left = 20, .top = 48, .right = 20, .bottom = 42, .columnGap = 13, .rowGap = 23};
constexpr int kMarginUnits = 100;
constexpr int kFooterPixels = 20;

int layoutPixels(int units)
{
    return static_cast<int>(roundHalfEven(static_cast<long double>(units) * 96 / 254));
}

}  // namespace

std::vector<PrintableSize> printGridSlots(const Paper& paper, int columns, int rows)
{
    const int width = layoutPixels(paper.width - 2 * kMarginUnits);
    const int height = layoutPixels(paper.length - 2 * kMarginUnits) - kFooterPixels;
    const SlotGrid grid = squareSlotGrid(width, height, columns, rows, kSlotFrame);
    std::vector<PrintableSize> places;
    const long double side = storedUnits(grid.side);
    for (int top : grid.tops)
        for (int left : grid.lefts)
            places.push_back({.Height = side, .Left = storedUnits(left), .Top = storedUnits(top), .Width = side});
    return places;
}
