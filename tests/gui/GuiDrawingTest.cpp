#include "gui/GuiDrawing.h"
#include "gui/Widget.h"
#include "render/OGL.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(GuiDrawingTest, AlignedTextIsPlacedByTheFirstFlagOfEachGroupAndSnapped)
{
    // Box at (100, 200) of 200 x 40, a string 50 wide, font height 16.
    struct Case {
        int flags;
        float scale;
        float wantX, wantY;
    };
    const Case cases[] = {
        {18, 1, 175, 212},  // centre, middle
        {9, 1, 100, 224},   // left, top
        {36, 1, 250, 200},  // right, bottom
        {3, 1, 100, 200},   // left wins over centre; no vertical flag: bottom
        {48, 1, 100, 200},  // bottom wins over middle; no horizontal flag: left
        {0, 1, 100, 200},   // neither group: left and bottom
        {20, 2, 200, 204},  // right, middle at scale 2
        {10, 0.5f, 188, 232}, // centre, top at half size
    };
    const float pos[2] = {100, 200};
    const float size[2] = {200, 40};
    for (const Case& c : cases) {
        const float scale[2] = {c.scale, c.scale};
        const Vector2 at = AlignedTextPosition(pos, size, c.flags, 50, 16, scale);
        EXPECT_FLOAT_EQ(at.x, c.wantX) << "flags " << c.flags;
        EXPECT_FLOAT_EQ(at.y, c.wantY) << "flags " << c.flags;
    }
}

TEST(GuiDrawingTest, TextPositionsRoundToTheNearestPixelOnBothSidesOfZero)
{
    struct Case {
        float x, want;
    };
    // Left and bottom alignment puts the text at the box corner itself.
    const Case cases[] = {{10.5f, 11}, {10.49f, 10}, {-0.4f, 0}, {-0.5f, 0}, {-0.6f, -1}, {-1.6f, -2}, {-2.5f, -2}};
    const float size[2] = {0, 0};
    const float one[2] = {1, 1};
    for (const Case& c : cases) {
        const float pos[2] = {c.x, c.x};
        const Vector2 at = AlignedTextPosition(pos, size, 33, 0, 0, one);
        EXPECT_FLOAT_EQ(at.x, c.want) << c.x;
        EXPECT_FLOAT_EQ(at.y, c.want) << c.x;
    }
}

TEST(GuiDrawingTest, APixelBeyondTheRangeOfIntIsItsNearestEnd)
{
    EXPECT_EQ(RoundToPixel(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(RoundToPixel(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(RoundToPixel(std::numeric_limits<float>::infinity()), std::numeric_limits<int>::max());
    EXPECT_EQ(RoundToPixel(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(GuiDrawingTest, CentringTruncatesTowardZero)
{
    struct Case {
        int width, height;
        float screenW, screenH;
        int wantX, wantY;
    };
    const Case cases[] = {{601, 100, 800, 600, 99, 250}, {100, 101, 800, 600, 350, 249}, {900, 700, 800, 600, -50, -50},
                          {901, 0, 800, 600, -50, 300}};
    for (const Case& c : cases) {
        rnd::OGL::GetInstance().SetViewport(int(c.screenW), int(c.screenH));
        Widget w("w", 5, 5, c.width, c.height);
        CentreWidget(w);
        EXPECT_EQ(w.x, c.wantX) << c.width;
        EXPECT_EQ(w.y, c.wantY) << c.height;
        EXPECT_EQ(w.width, c.width);
    }
}

} // namespace
