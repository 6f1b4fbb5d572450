/*
 * Checks how a grid divides its size among weighted rows and columns and places the widget of each
 * cell. Each test builds a grid, describes its rows and columns, puts widgets in cells and calls
 * Layout, which turns those settings into computed sizes and widget rectangles. Widgets are made
 * with plain new because the grid owns them while they are linked to it.
 */
#include "GuiTestSupport.h"
#include "gui/GridWidget.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(GridWidgetTest, ColumnsShareTheFreeWidthAfterFixedSizesAndMargins)
{
    GridWidget grid("g", 0, 0, 300, 100, 1, 2);
    // The arguments are index, weight, fixed size, then the margins before and after. Free width
    // is 300 - 20 - 3 - 3 = 274, all of it for column 0, whose computed size includes its margin:
    // 274 + 3 = 277.
    grid.SetRow(0, 1.0f, 0, 0, 0);
    grid.SetColumn(0, 1.0f, 0, 3, 0);
    grid.SetColumn(1, 0.0f, 20, 0, 3);
    auto* left = new Widget("g.left", 0, 0, 0, 0);
    auto* right = new Widget("g.right", 0, 0, 0, 0);
    grid.SetCell(0, 0, left, 0);
    grid.SetCell(0, 1, right, 0);
    grid.Layout();
    EXPECT_EQ(grid.GetColumn(0).computedSize, 277);
    EXPECT_EQ(grid.GetColumn(1).computedSize, 23);
    EXPECT_EQ(left->x, 3);
    EXPECT_EQ(left->width, 274);
    EXPECT_EQ(right->x, 277);
    EXPECT_EQ(right->width, 20);
    EXPECT_EQ(right->height, 100);
    // Flags of 0 are stored as 192, which fills the cell both ways.
    EXPECT_EQ(grid.GetCell(0, 0).flags, 192);
}

struct AlignCase {
    int flags;
    int x, y, width, height;
};

class GridAlignTest : public ::testing::TestWithParam<AlignCase> {};

TEST_P(GridAlignTest, PlacesTheWidgetInItsCell)
{
    const AlignCase& c = GetParam();
    GridWidget grid("g", 0, 0, 100, 60, 1, 1);
    // The margin of 10 leaves a cell 100 wide and 50 high, starting at y 10.
    grid.SetRow(0, 1.0f, 0, 10, 0);
    grid.SetColumn(0, 1.0f, 0, 0, 0);
    // The odd sizes make centring round, and the start at (7, 7) shows when a widget is not moved.
    auto* w = new Widget("g.w", 7, 7, 51, 21);
    grid.SetCell(0, 0, w, c.flags);
    grid.Layout();
    EXPECT_EQ(w->x, c.x);
    EXPECT_EQ(w->y, c.y);
    EXPECT_EQ(w->width, c.width);
    EXPECT_EQ(w->height, c.height);
}

// Centred, x is 24.5 rounded to 25; at the far side it is 100 - 51 = 49. Flag 64 alone changes
// nothing.
INSTANTIATE_TEST_SUITE_P(Flags, GridAlignTest,
                         ::testing::Values(AlignCase{2 | 16, 25, 10 + 25 - 10, 51, 21}, AlignCase{1 | 8, 0, 10, 51, 21},
                                           AlignCase{4 | 32, 49, 39, 51, 21}, AlignCase{192, 0, 10, 100, 50},
                                           AlignCase{128 | 1, 0, 10, 51, 50}, AlignCase{64, 7, 7, 51, 21}));

TEST(GridWidgetTest, HalfWeightRoundsAndAddsFixedAndMargins)
{
    // The free height is 7, and half of it, 3.5, rounds up to 4.
    GridWidget grid("g", 0, 0, 10, 7 + 2 + 1 + 5, 1, 1);
    grid.SetRow(0, 0.5f, 5, 2, 1);
    grid.SetColumn(0, 1.0f, 0, 0, 0);
    grid.Layout();
    EXPECT_EQ(grid.GetRow(0).computedSize, 4 + 5 + 2 + 1);
}

// Fixed sizes larger than the grid leave a negative free size; its share
// rounds to the nearest pixel as a positive one does: 0.4 of -9 is -3.6,
// so -4 (a cast of -3.6 + 0.5 gave -3).
TEST(GridWidgetTest, ANegativeShareRoundsToTheNearestPixel)
{
    GridWidget grid("g", 0, 0, 11, 11, 1, 1);
    grid.SetRow(0, 0.4f, 20, 0, 0);
    grid.SetColumn(0, 0.4f, 20, 0, 0);
    grid.Layout();
    EXPECT_EQ(grid.GetRow(0).computedSize, 20 - 4);
    EXPECT_EQ(grid.GetColumn(0).computedSize, 20 - 4);
}

TEST(GridWidgetTest, SetCellUnlinksTheOldWidgetAndIgnoresBadCells)
{
    GridWidget grid("g", 0, 0, 10, 10, 1, 2);
    auto* w = new Widget("g.w", 0, 0, 1, 1);
    grid.SetCell(0, 0, w, 0);
    // Setting the same widget again must not list it twice as a child.
    grid.SetCell(0, 0, w, 0);
    EXPECT_EQ(grid.GetChildren().size(), 1u);
    EXPECT_EQ(w->GetParent(), &grid);
    grid.SetCell(0, 1, w, 0);
    EXPECT_EQ(grid.GetCell(0, 0).widget, nullptr);
    EXPECT_EQ(grid.GetCell(0, 1).widget, w);
    grid.SetCell(0, 1, nullptr, 0);
    // Unlinked, the widget is the caller's again.
    const std::unique_ptr<Widget> unlinked(w);
    EXPECT_EQ(grid.GetCell(0, 1).widget, nullptr);
    EXPECT_EQ(w->GetParent(), nullptr);
    EXPECT_TRUE(grid.GetChildren().empty());
    // A cell outside the grid must not link the widget, which the unique_ptr still owns.
    grid.SetCell(5, 5, w, 0);
    grid.SetRow(3, 1.0f, 0, 0, 0);
    EXPECT_TRUE(grid.GetChildren().empty());
}

TEST(GridWidgetTest, NestedGridsLayOutWithinTheirCells)
{
    GridWidget outer("o", 0, 0, 200, 100, 1, 2);
    outer.SetRow(0, 1.0f, 0, 0, 0);
    outer.SetColumn(0, 0.5f, 0, 0, 0);
    outer.SetColumn(1, 0.5f, 0, 0, 0);
    auto* inner = new GridWidget("o.i", 0, 0, 0, 0, 2, 1);
    inner->SetRow(0, 0.5f, 0, 0, 0);
    inner->SetRow(1, 0.5f, 0, 0, 0);
    inner->SetColumn(0, 1.0f, 0, 0, 0);
    auto* leaf = new Widget("o.i.leaf", 0, 0, 0, 0);
    inner->SetCell(1, 0, leaf, 0);
    outer.SetCell(0, 1, inner, 0);
    // Only the outer grid is laid out here: it must size the inner one to 100 x 100 before that
    // one splits its rows at 50.
    outer.Layout();
    EXPECT_EQ(inner->x, 100);
    EXPECT_EQ(leaf->y, 50);
    EXPECT_EQ(leaf->width, 100);
    EXPECT_EQ(leaf->GetAbsoluteX(), 100);
}

} // namespace
