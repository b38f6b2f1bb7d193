// Layout of report pages, panels, grid panels and items: margins, alignment,
// grid cells, control order and the parent rules.
#include "common/Errors.h"
#include "pdf/report/PRItem.h"
#include "pdf/report/PRPanels.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GTestChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every print reaches the log as "name@left,top".
using PrintLog = std::vector<std::string>;

// The size of the rectangle is left out, so the log shows order and position but would not reveal
// a wrong width or height.
std::string entry(const std::string& name, const Rect& rect)
{
    return name + "@" + std::to_string(rect.left) + "," + std::to_string(rect.top);
}

// Stands in for a real item and records where it was told to print. It keeps a reference to the
// log, so the log must be declared before the item and outlive it.
class RecordingItem : public TPRItem {
public:
    RecordingItem(std::string name, PrintLog& log) : TPRItem(std::move(name)), log_(log) {}
    // The canvas is not touched, which is why the tests can print with a null canvas.
    void Print(TPRCanvas*, const Rect& rect) override { log_.push_back(entry(Name(), rect)); }

private:
    PrintLog& log_;
};

// Records itself and then prints as a normal panel does. The entry is written before the base
// call, so a panel appears in the log ahead of its children.
class RecordingPanel : public TPRPanel {
public:
    RecordingPanel(std::string name, PrintLog& log) : TPRPanel(std::move(name)), log_(log) {}
    void Print(TPRCanvas* canvas, const Rect& rect) override
    {
        log_.push_back(entry(Name(), rect));
        TPRPanel::Print(canvas, rect);
    }

private:
    PrintLog& log_;
};

// A control that is neither a report panel nor a report item.
class Button : public ReportControl {
public:
    using ReportControl::ReportControl;
    // The grid panel's parent check puts this name into its error message.
    std::string className() const override { return "Button"; }
};

}  // namespace

// ---- Margins ---------------------------------------------------------------

enum class Side { Left, Top, Right, Bottom };

// One attempt to set a margin on a page of the given size. The expected margin equals the value
// when it is accepted, and stays at the default 32 when it is ignored.
struct MarginCase {
    const char* name;
    int pageWidth;
    int pageHeight;
    Side side;
    int value;
    int expected;
};

class MarginTest : public ::testing::TestWithParam<MarginCase> {};

TEST_P(MarginTest, MeasuredAgainstTheWidth)
{
    const MarginCase& c = GetParam();
    TPRPage page("PRPage1");
    // The size is set before the margin because the limit is taken from the page's current width.
    page.setBounds(0, 0, c.pageWidth, c.pageHeight);
    switch (c.side) {
    case Side::Left: page.setMarginLeft(c.value); EXPECT_EQ(page.MarginLeft(), c.expected); break;
    case Side::Top: page.setMarginTop(c.value); EXPECT_EQ(page.MarginTop(), c.expected); break;
    case Side::Right: page.setMarginRight(c.value); EXPECT_EQ(page.MarginRight(), c.expected); break;
    case Side::Bottom: page.setMarginBottom(c.value); EXPECT_EQ(page.MarginBottom(), c.expected); break;
    }
}

// A margin must be at least 0 and less than half the page width, for the top and bottom sides as
// well. On a 596 wide page the limit is 298, so a bottom margin of 300 is ignored although half
// the height would be 421. On a 794 wide page 396 passes and 397 does not. Refused values raise no
// error.
INSTANTIATE_TEST_SUITE_P(Page, MarginTest,
    ::testing::Values(
        MarginCase{"half_width_ignored", 794, 1123, Side::Left, 397, 32},
        MarginCase{"below_half_accepted", 794, 1123, Side::Left, 396, 396},
        MarginCase{"right_half_width_ignored", 794, 1123, Side::Right, 397, 32},
        MarginCase{"top_against_width", 596, 842, Side::Top, 298, 32},
        MarginCase{"top_below_half_width", 596, 842, Side::Top, 297, 297},
        MarginCase{"bottom_against_width", 596, 842, Side::Bottom, 300, 32},
        MarginCase{"negative_ignored", 794, 1123, Side::Top, -1, 32},
        MarginCase{"zero_accepted", 794, 1123, Side::Bottom, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageLayout, NewPageSizeAndMargins)
{
    TPRPage page;
    EXPECT_EQ(page.Width(), 596);
    EXPECT_EQ(page.Height(), 842);
    EXPECT_EQ(page.MarginTop(), 32);
    EXPECT_EQ(page.MarginLeft(), 32);
    EXPECT_EQ(page.MarginRight(), 32);
    EXPECT_EQ(page.MarginBottom(), 32);
}

TEST(PageLayout, FillingChildLiesInsideMarginsAndFrame)
{
    TPRPage page;
    page.setBounds(727, 291, 794, 1123);
    TPRGridPanel grid("PRGridPanel1");
    grid.setParent(&page);
    grid.setAlign(Alignment::alClient);
    // The margin of 32 and one pixel of frame give 33 on the left and top; the other edges are 794
    // - 33 = 761 and 1123 - 33 = 1090. The page's own position does not enter, as children count
    // from the page's corner.
    EXPECT_EQ(grid.boundsRect(), (Rect{33, 33, 761, 1090}));
    // The inner panel fills the one cell.
    EXPECT_EQ(grid.childPanel()->boundsRect(), (Rect{0, 0, 728, 1057}));

    // A new margin aligns the children again.
    page.setMarginLeft(100);
    // The left edge moves to 100 + 1 and the right edge stays, so the grid gets narrower and does
    // not shift.
    EXPECT_EQ(grid.boundsRect(), (Rect{101, 33, 761, 1090}));
}

// The usable area of the 400 x 300 page runs from 33 to 367 and from 33 to 267. The top panel
// takes its 50 pixels over the full width, the left panel takes 40 of what remains below 83, and
// the client panel gets the rest from (73, 83). Alignment is set before the parent here, so
// joining the page has to trigger the layout.
TEST(PageLayout, TopAndLeftAlignedChildrenShareTheArea)
{
    TPRPage page;
    page.setBounds(0, 0, 400, 300);
    TPRPanel top("top");
    top.setHeight(50);
    top.setAlign(Alignment::alTop);
    top.setParent(&page);
    TPRPanel left("left");
    left.setWidth(40);
    left.setAlign(Alignment::alLeft);
    left.setParent(&page);
    TPRPanel rest("rest");
    rest.setAlign(Alignment::alClient);
    rest.setParent(&page);
    EXPECT_EQ(top.boundsRect(), (Rect{33, 33, 367, 83}));
    EXPECT_EQ(left.boundsRect(), (Rect{33, 83, 73, 267}));
    EXPECT_EQ(rest.boundsRect(), (Rect{73, 83, 367, 267}));
}

// ---- Grid panel counts -----------------------------------------------------

TEST(GridCounts, ColumnsAreAtLeastTenPixelsWide)
{
    TPRGridPanel grid;
    grid.setBounds(0, 0, 728, 1057);
    // 728 div 72 is 10, the smallest width allowed, while 73 columns would give 9. For the rows,
    // 1057 div 105 is 10 and 106 rows would give 9.
    grid.setColCount(72);
    EXPECT_EQ(grid.ColCount(), 72);
    EXPECT_CHECK(expectError<Exception>([&] { grid.setColCount(73); }, "invalid colcount"));
    EXPECT_CHECK(expectError<Exception>([&] { grid.setColCount(0); }, "invalid colcount"));
    EXPECT_CHECK(expectError<Exception>([&] { grid.setColCount(-3); }, "invalid colcount"));
    // The refused values leave the old count in place.
    EXPECT_EQ(grid.ColCount(), 72);

    grid.setRowCount(105);
    EXPECT_EQ(grid.RowCount(), 105);
    EXPECT_CHECK(expectError<Exception>([&] { grid.setRowCount(106); }, "invalid rowcount"));
    EXPECT_CHECK(expectError<Exception>([&] { grid.setRowCount(0); }, "invalid rowcount"));
    EXPECT_EQ(grid.RowCount(), 105);
}

TEST(GridCounts, SameValueDoesNothingEvenWhenTooNarrow)
{
    TPRGridPanel grid;
    grid.setBounds(0, 0, 5, 5);
    // One column in 5 pixels breaks the ten pixel rule, but 1 is already the count, so the setter
    // has to return before it checks the width.
    EXPECT_NO_THROW(grid.setColCount(1));
    EXPECT_NO_THROW(grid.setRowCount(1));
}

TEST(GridCounts, InnerPanelIsOneCell)
{
    TPRGridPanel grid;
    grid.setBounds(0, 0, 300, 200);
    grid.setColCount(3);
    grid.setRowCount(2);
    EXPECT_EQ(grid.childPanel()->boundsRect(), (Rect{0, 0, 100, 100}));
    // The division drops the remainder: seven cells of 42 cover 294 of the 300 pixels.
    grid.setColCount(7);  // 300 div 7 = 42
    EXPECT_EQ(grid.childPanel()->Width(), 42);
}

// ---- Grid print order ------------------------------------------------------

struct GridOrderCase {
    // Used as the test name suffix, so it must be a valid identifier part.
    const char* name;
    TPrintDirection direction;
    std::vector<std::string> cells;  // "col,row@left,top" in print order
};

class GridOrderTest : public ::testing::TestWithParam<GridOrderCase> {};

TEST_P(GridOrderTest, CellsAndOrigins)
{
    // Two records are kept: the log takes the grid's own events and the item's prints, while the
    // cell list takes column, row and origin from the child event. They are compared at the end to
    // show that the item follows the cells.
    PrintLog log;
    TPRGridPanel grid("grid");
    grid.setBounds(0, 0, 300, 200);
    grid.setColCount(3);
    grid.setRowCount(2);
    grid.setPrintDirection(GetParam().direction);
    RecordingItem item("item", log);
    item.setParent(&grid);

    std::vector<std::string> cells;
    grid.BeforePrint = [&](TPRGridPanel* sender, TPRCanvas*, const Rect& rect) {
        // The handler must receive the grid that is printing, not its inner panel.
        EXPECT_EQ(sender, &grid);
        log.push_back(entry("before", rect));
    };
    grid.BeforePrintChild = [&](TPRGridPanel*, TPRCanvas*, int col, int row, const Rect& rect) {
        cells.push_back(std::to_string(col) + "," + std::to_string(row) + "@" + std::to_string(rect.left) + "," +
                        std::to_string(rect.top));
        EXPECT_EQ(rect.width(), 100);
        EXPECT_EQ(rect.height(), 100);
    };
    int after = 0;
    grid.AfterPrintChild = [&](TPRGridPanel*, TPRCanvas*, int, int, const Rect&) { ++after; };
    grid.AfterPrint = [&](TPRGridPanel*, TPRCanvas*, const Rect& rect) { log.push_back(entry("after", rect)); };

    // The rectangle starts at (10, 20) while the grid's bounds start at (0, 0), so the expected
    // origins prove that printing follows the rectangle passed in.
    grid.Print(nullptr, {10, 20, 310, 220});

    EXPECT_EQ(cells, GetParam().cells);
    // Three columns by two rows make six cells, and the closing event fires once for each.
    EXPECT_EQ(after, 6);
    // One entry before, six item prints and one after. The test stops here on another size, since
    // the lines below read the log by position.
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(log.front(), "before@10,20");
    EXPECT_EQ(log.back(), "after@10,20");
    // The inner panel's item prints once per cell, at the cell's origin.
    for (std::size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ("item@" + cells[i].substr(cells[i].find('@') + 1), log[i + 1]);
}

// pdHorz finishes a row before moving down, and pdVert finishes a column before moving right. The
// same cells appear in both lists: column 2, row 1 starts at 10 + 200 = 210 and 20 + 100 = 120
// either way, and just its turn differs for the cells in between.
INSTANTIATE_TEST_SUITE_P(Grid, GridOrderTest,
    ::testing::Values(
        GridOrderCase{"pdHorz", TPrintDirection::pdHorz,
                       {"0,0@10,20", "1,0@110,20", "2,0@210,20", "0,1@10,120", "1,1@110,120", "2,1@210,120"}},
        GridOrderCase{"pdVert", TPrintDirection::pdVert,
                       {"0,0@10,20", "0,1@10,120", "1,0@110,20", "1,1@110,120", "2,0@210,20", "2,1@210,120"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Control order and printing --------------------------------------------

TEST(ControlOrder, ItemsBeforePanelsEachInOrderOfAdding)
{
    PrintLog log;
    TPRPage page;
    RecordingPanel outer("outer", log);
    outer.setParent(&page);
    outer.setBounds(50, 60, 300, 300);
    // The inner panel is added before both items on purpose, so that plain order of adding would
    // put it first.
    RecordingPanel sub("sub", log);
    sub.setParent(&outer);
    sub.setBounds(5, 5, 100, 100);
    RecordingItem first("first", log);
    first.setParent(&outer);
    first.setBounds(1, 2, 10, 10);
    RecordingItem second("second", log);
    second.setParent(&outer);
    second.setBounds(3, 4, 10, 10);
    RecordingItem inner("inner", log);
    inner.setParent(&sub);
    inner.setBounds(7, 8, 10, 10);

    const auto controls = outer.controls();
    // Stops the test before the indexed reads below if a child is lacking.
    ASSERT_EQ(controls.size(), 3u);
    EXPECT_EQ(controls[0], &first);
    EXPECT_EQ(controls[1], &second);
    EXPECT_EQ(controls[2], &sub);

    // Positions add up along the parents: the inner panel is at 50 + 5 and 60 + 5, so its item at
    // (7, 8) prints at (62, 73). The panel's children print before its parent's print returns.
    outer.Print(nullptr, outer.boundsRect());
    EXPECT_EQ(log, (PrintLog{"outer@50,60", "first@51,62", "second@53,64", "sub@55,65", "inner@62,73"}));
}

TEST(ControlOrder, StackingOrderCanChange)
{
    TPRPanel panel;
    TPRItem a("a"), b("b");
    a.setParent(&panel);
    b.setParent(&panel);
    // The front control comes last in the list, so it prints on top of the others. Sending it to
    // the back restores the order of adding.
    a.bringToFront();
    EXPECT_EQ(panel.controls(), (std::vector<ReportControl*>{&b, &a}));
    a.sendToBack();
    EXPECT_EQ(panel.controls(), (std::vector<ReportControl*>{&a, &b}));
}

TEST(ControlOrder, UnprintableItemsAndOtherControlsAreSkipped)
{
    PrintLog log;
    TPRPanel panel;
    RecordingItem hidden("hidden", log);
    hidden.setParent(&panel);
    hidden.setPrintable(false);
    RecordingItem shown("shown", log);
    shown.setParent(&panel);
    // A panel may hold foreign controls. Printing has to pass over them without a trace instead of
    // failing.
    Button button("Button1");
    button.setParent(&panel);
    panel.Print(nullptr, panel.boundsRect());
    EXPECT_EQ(log, (PrintLog{"shown@0,0"}));
}

TEST(ControlOrder, ADestroyedChildLeavesItsParent)
{
    TPRPanel panel;
    {
        // The inner scope destroys the item while the panel lives on. Its destructor must take it
        // off the panel's list, or the panel would keep a pointer to a dead object.
        TPRItem item;
        item.setParent(&panel);
        EXPECT_EQ(panel.controls().size(), 1u);
    }
    EXPECT_TRUE(panel.controls().empty());
}

// ---- Parent rules ----------------------------------------------------------

TEST(ParentRules, GridPanelLivesOnPagesAndPanels)
{
    TPRGridPanel grid;
    TPRPage page;
    TPRPanel panel;
    EXPECT_NO_THROW(grid.setParent(&page));
    EXPECT_NO_THROW(grid.setParent(&panel));
    // Leaving a parent is always allowed. It also leaves the grid without one, so the null check
    // at the end shows that neither refused call attached it.
    EXPECT_NO_THROW(grid.setParent(nullptr));

    TPRItem item;
    // The message ends with the class name of the refused parent, as the Button case below shows
    // again.
    EXPECT_CHECK(expectError<Exception>([&] { grid.setParent(&item); }, "TPRPage can not set on TPRItem"));
    Button button;
    EXPECT_CHECK(expectError<Exception>([&] { grid.setParent(&button); }, "TPRPage can not set on Button"));
    EXPECT_EQ(grid.Parent(), nullptr);
}

TEST(ParentRules, ItemLivesOnPanelsOnly)
{
    TPRItem item;
    TPRPage page;
    // A page accepts panels but refuses items directly, so an item needs a panel in between.
    EXPECT_CHECK(expectError<Exception>([&] { item.setParent(&page); }, "this component must set on TPRPanel"));
    Button button;
    EXPECT_CHECK(expectError<Exception>([&] { item.setParent(&button); }, "this component must set on TPRPanel"));
    EXPECT_EQ(item.Parent(), nullptr);

    TPRGridPanel grid;
    item.setParent(&grid);
    // A grid hands the item on to its inner panel, which is printed once per cell. Code that reads
    // Parent() therefore gets that panel and not the grid it passed in.
    EXPECT_EQ(item.Parent(), grid.childPanel());
    EXPECT_NO_THROW(item.setParent(nullptr));
    EXPECT_EQ(item.Parent(), nullptr);
}

TEST(ParentRules, ParentPageThroughPanels)
{
    TPRPage page;
    TPRGridPanel grid;
    grid.setParent(&page);
    TPRItem item;
    item.setParent(&grid);
    // The search climbs from the item through the inner panel and the grid to the page. A chain
    // that ends without a page gives null, as the loose panel shows.
    EXPECT_EQ(item.ParentPage(), &page);
    EXPECT_EQ(grid.ParentPage(), &page);
    TPRPanel loose;
    EXPECT_EQ(loose.ParentPage(), nullptr);
}

TEST(ItemDefaults, SizeAndPrintable)
{
    TPRItem item;
    // An item starts out 100 x 30 and printable, so tests that care about order or position alone
    // need not set a size.
    EXPECT_EQ(item.Width(), 100);
    EXPECT_EQ(item.Height(), 30);
    EXPECT_TRUE(item.Printable());
    TPRPanel panel;
    EXPECT_EQ(panel.Height(), 100);
}
