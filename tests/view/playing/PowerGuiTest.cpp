#include "gui/Widget.h"
#include "view/playing/PowerGui.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A panel 160 wide holding children of the given heights, laid out.
struct Panel {
    explicit Panel(const std::vector<int>& heights)
    {
        gui.width = 160;
        for (size_t i = 0; i < heights.size(); ++i) {
            children.push_back(new Widget("bar" + std::to_string(i), 0, 0, 10, heights[i]));
            gui.AddChild(children.back());
        }
        gui.Layout();
    }
    PowerGui gui;
    std::vector<Widget*> children;
};

} // namespace

TEST(PowerGuiTest, TheNameAndTheChildrensWidthAreThePanels)
{
    Panel panel({40});
    EXPECT_EQ(panel.gui.GetName(), "game.main.right.powergui");
    EXPECT_EQ(panel.children[0]->GetWidth(), 160);
}

TEST(PowerGuiTest, AnActiveChildSlidesInFromTheRightInHalfASecond)
{
    Panel panel({40});
    Widget& child = *panel.children[0];
    const int expected[] = {128, 96, 64, 32, 0, 0, 0};
    for (int x : expected) {
        panel.gui.Update(0.1f);
        EXPECT_EQ(child.x, x);
        EXPECT_TRUE(child.IsVisible());
    }
}

TEST(PowerGuiTest, AChildThatStopsBeingActiveSlidesOutAndIsHidden)
{
    Panel panel({40});
    Widget& child = *panel.children[0];
    for (int i = 0; i < 6; ++i)
        panel.gui.Update(0.1f);
    ASSERT_EQ(child.x, 0);
    std::vector<int> xs;
    for (int i = 0; i < 10; ++i) {
        // The HUD hides a bar again every frame while its time is over.
        child.Hide();
        panel.gui.Update(0.1f);
        xs.push_back(child.x);
        if (!child.IsVisible())
            break;
    }
    // The slide in came to rest at 0: the slide out moves from its first
    // frame.
    EXPECT_EQ(xs, (std::vector<int>{32, 64, 96, 128, 160, 192}));
    EXPECT_FALSE(child.IsVisible());
    EXPECT_FALSE(child.IsActive());
    // Hidden for good: the next frames leave it alone.
    panel.gui.Update(0.1f);
    EXPECT_FALSE(child.IsVisible());
    EXPECT_EQ(child.x, 192);
}

TEST(PowerGuiTest, ShownChildrenStackFromTheTopAndCloseUpWhenOneHasSlidOut)
{
    Panel panel({40, 30, 20});
    for (int i = 0; i < 6; ++i)
        panel.gui.Update(0.1f);
    EXPECT_EQ(panel.children[0]->y, 0);
    EXPECT_EQ(panel.children[1]->y, 40);
    EXPECT_EQ(panel.children[2]->y, 70);
    int frames = 0;
    do {
        panel.children[1]->Hide();
        panel.gui.Update(0.1f);
        ++frames;
        if (panel.children[1]->IsVisible()) {
            EXPECT_EQ(panel.children[2]->y, 70) << frames;
        }
    } while (panel.children[1]->IsVisible() && frames < 20);
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(panel.children[2]->y, 40);
}

// Caught again while it slides out, a child turns round where it is and
// slides back in, shown in every frame and keeping its place in the stack.
TEST(PowerGuiTest, AChildActiveAgainOnItsWayOutTurnsBackFromWhereItIs)
{
    Panel panel({40, 30});
    Widget& child = *panel.children[0];
    for (int i = 0; i < 6; ++i)
        panel.gui.Update(0.1f);
    ASSERT_EQ(child.x, 0);
    for (int i = 0; i < 2; ++i) {
        child.Hide();
        panel.gui.Update(0.1f);
    }
    ASSERT_EQ(child.x, 64);
    std::vector<int> xs;
    for (int i = 0; i < 5; ++i) {
        panel.gui.Update(0.1f);
        xs.push_back(child.x);
        EXPECT_TRUE(child.IsVisible()) << i;
        EXPECT_EQ(panel.children[1]->y, 40) << i;
    }
    EXPECT_EQ(xs, (std::vector<int>{32, 0, 0, 0, 0}));
}

TEST(PowerGuiTest, AChildShownAndHiddenBeforeTheUpdateIsNotAnimated)
{
    Panel panel({40, 30});
    panel.children[0]->Hide();
    panel.children[1]->Hide();
    panel.children[0]->Show();
    panel.children[0]->Hide();
    panel.gui.Update(0.1f);
    for (Widget* child : panel.children) {
        EXPECT_FALSE(child->IsVisible());
        EXPECT_EQ(child->x, 0);
    }
}
