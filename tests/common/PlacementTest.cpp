// Where a picture lands in its box: the view's destination rectangle, the
// slot's aspect fit, the report item's fit and the grid cells.
#include "common/Placement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Checks the placement arithmetic with tables of cases: each row holds a picture size, the space
// it goes into and the exact integer result, and a parameterised test feeds it to one function.
// The expected values fix where each function truncates and where it rounds, so a change of one
// pixel or dot fails. The PrintTo overloads are found by GoogleTest through argument-dependent
// lookup and make a failed comparison readable.
void PrintTo(const Rect& r, std::ostream* out)
{
    *out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

void PrintTo(const PictureFit& f, std::ostream* out)
{
    *out << f.width << "x" << f.height << "+" << f.dx << "+" << f.dy;
}

// ---- The view's destination rectangle ---------------------------------------

struct DestinationCase {
    // Becomes part of the test's name, so it has to be unique in its suite and made of letters,
    // digits and underscores.
    const char* name;
    int pw, ph;
    int cw, ch;
    bool center;
    bool stretch;
    // In percent, set on both axes; 100 leaves the size alone.
    int zoom;
    Rect expected;
};

class DestinationRectTest : public ::testing::TestWithParam<DestinationCase> {};

TEST_P(DestinationRectTest, InTheClientArea)
{
    const DestinationCase& c = GetParam();
    ImagePlacement placement;
    placement.pictureWidth = c.pw;
    placement.pictureHeight = c.ph;
    placement.clientWidth = c.cw;
    placement.clientHeight = c.ch;
    placement.center = c.center;
    placement.stretch = c.stretch;
    placement.zoomX = c.zoom;
    placement.zoomY = c.zoom;
    EXPECT_EQ(destinationRect(placement), c.expected);
}

// Sizes and margins lose their fractions. For 1024x768 in 321x321 the height 240.75 becomes 240
// and the top margin (321 - 240) / 2 becomes 40, hence 40 to 280. At zoom 110 the natural size
// grows by 102 and 76, and these are added to the fitted 321x240: 423x316, with the left edge at
// (321 - 423) / 2 = -51. An empty picture gives an empty rectangle at the middle, 321 / 2 = 160.
INSTANTIATE_TEST_SUITE_P(View, DestinationRectTest,
    ::testing::Values(
        DestinationCase{"wide_shrinks_to_the_width", 1024, 768, 321, 321, true, false, 100, {0, 40, 321, 280}},
        DestinationCase{"tall_shrinks_to_the_height", 768, 1024, 321, 321, true, false, 100, {40, 0, 280, 321}},
        DestinationCase{"small_keeps_its_size", 200, 100, 321, 321, true, false, 100, {60, 110, 260, 210}},
        DestinationCase{"square_takes_the_height_first", 600, 600, 308, 351, true, false, 100, {0, 21, 308, 329}},
        // 300 x 0.666... (a double) taken in extended precision lies just below 200.
        DestinationCase{"extended_precision_drops_a_pixel", 400, 600, 321, 300, true, false, 100, {61, 0, 260, 300}},
        DestinationCase{"stretch_fills_the_client", 1024, 768, 308, 308, true, true, 100, {0, 0, 308, 308}},
        DestinationCase{"stretch_enlarges_a_small_one", 20, 10, 308, 308, true, true, 100, {0, 0, 308, 308}},
        DestinationCase{"not_centred_natural_size_top_left", 1000, 1000, 321, 321, false, false, 100, {0, 0, 1000, 1000}},
        DestinationCase{"zoom_150_centred", 100, 100, 321, 321, true, false, 150, {85, 85, 235, 235}},
        DestinationCase{"zoom_150_not_centred", 100, 100, 321, 321, false, false, 150, {0, 0, 150, 150}},
        DestinationCase{"zoom_widens_the_fitted_rectangle_by_the_natural_difference", 1024, 768, 321, 321, true, false,
                        110, {-51, 2, 372, 318}},
        DestinationCase{"empty_picture", 0, 0, 321, 321, true, false, 100, {160, 160, 160, 160}},
        DestinationCase{"empty_picture_zoomed", 0, 0, 321, 321, true, false, 150, {160, 160, 160, 160}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The slot's aspect fit, in printer dots ---------------------------------

struct AspectCase {
    const char* name;
    Rect dest;
    int pw, ph;
    Rect expected;
};

class AspectFitTest : public ::testing::TestWithParam<AspectCase> {};

TEST_P(AspectFitTest, InsideTheDestination)
{
    const AspectCase& c = GetParam();
    EXPECT_EQ(AspectFitRect(c.dest, c.pw, c.ph), c.expected);
}

// The first square of the grid report and the single slot, on a 600-dpi page.
constexpr Rect kFirstSquare{361, 536, 1717, 1892};
// 4000 x 6000 dots, a 2:3 ratio that the same_ratio case matches exactly.
constexpr Rect kSingleSlot{481, 481, 4481, 6481};

// The fitted side is truncated, then centred. In single_wide 4000 x 2000 / 3000 gives 2666, the
// margin is (6000 - 2666) / 2 = 1667, and the top lands at 481 + 1667 = 2148. A zero or negative
// picture size gives the destination back unchanged.
INSTANTIATE_TEST_SUITE_P(Slot, AspectFitTest,
    ::testing::Values(
        AspectCase{"wider", kFirstSquare, 3000, 2000, {361, 762, 1717, 1666}},
        AspectCase{"taller", kFirstSquare, 2000, 3000, {587, 536, 1491, 1892}},
        AspectCase{"same_ratio", kSingleSlot, 2000, 3000, kSingleSlot},
        AspectCase{"single_wide", kSingleSlot, 3000, 2000, {481, 2148, 4481, 4814}},
        AspectCase{"scales_up", {0, 0, 100, 100}, 10, 5, {0, 25, 100, 75}},
        AspectCase{"odd_remainder", {0, 0, 10, 10}, 10, 7, {0, 1, 10, 8}},
        AspectCase{"no_width", kFirstSquare, 0, 5, kFirstSquare},
        AspectCase{"negative_height", kFirstSquare, 5, -1, kFirstSquare},
        // 30000 x 100000 overflows a 32-bit product.
        AspectCase{"large_product", {0, 0, 100000, 100000}, 40000, 30000, {0, 12500, 100000, 87500}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The report item's fit ---------------------------------------------------

struct FitCase {
    const char* name;
    int pw, ph;
    PictureFit expected;
};

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, IntoA217Box)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(fitPicture(c.pw, c.ph, 217, 217), c.expected);
}

// Sizes round half to even while offsets truncate: 434x3 halves to a height of 1.5, rounded to 2,
// and its dy of 107.5 becomes 107. In the portrait case the width is 217 x 217 / 289 = 162.9, so
// 163. The tall_thin width of 0.54 rounds up to 1.
INSTANTIATE_TEST_SUITE_P(Item, FitTest,
    ::testing::Values(
        FitCase{"landscape", 1600, 1200, {217, 163, 0, 27}},
        // The intermediate height 289 is rounded before the width is worked out.
        FitCase{"portrait", 1200, 1600, {163, 217, 27, 0}},
        FitCase{"small_is_not_enlarged", 200, 100, {200, 100, 8, 58}},
        FitCase{"exact", 217, 217, {217, 217, 0, 0}},
        FitCase{"half_down_to_even", 434, 3, {217, 2, 0, 107}},
        FitCase{"half_to_even_2_5", 434, 5, {217, 2, 0, 107}},
        FitCase{"half_up_to_even", 434, 7, {217, 4, 0, 106}},
        FitCase{"tall_thin", 10, 4000, {1, 217, 108, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The grid cells ------------------------------------------------------------

TEST(GridCells, OriginsTruncateTowardZero)
{
    // Three columns over 100 start at 0, 33.3 and 66.7; rounding to nearest would put the last one
    // at 67.
    const auto cells = gridCells(100, 10, 3, 1, CellOrder::RowByRow);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[1].dx, 33);
    EXPECT_EQ(cells[2].dx, 66);
}
