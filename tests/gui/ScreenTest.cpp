/*
 * Sets an 800 by 600 viewport on the shared renderer, which the later size and flip checks depend
 * on, then compares converted GUI points with it.
 */
#include "gui/Screen.h"
#include "render/OGL.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenTest, GuiPointsFlipToWindowCoordinatesOfTheViewport)
{
    rnd::OGL::GetInstance().SetViewport(800, 600);
    float size[2];
    GetScreenSize(size);
    EXPECT_FLOAT_EQ(size[0], 800.0f);
    EXPECT_FLOAT_EQ(size[1], 600.0f);
    EXPECT_EQ(GetScreenHeight(), 600);
    float out[2];
    GuiToScreen(out, 0, 0);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 600.0f);
    // A widget at (10, 20), 30 high: its bottom-left corner.
    GuiToScreen(out, 10, 20 + 30);
    EXPECT_FLOAT_EQ(out[0], 10.0f);
    // Height minus y: 600 - 50 = 550.
    EXPECT_FLOAT_EQ(out[1], 550.0f);
    // Unlike GuiToScreen, this keeps y unflipped: 30 stays 30, not 570.
    GuiPoint(out, 100, 30);
    EXPECT_FLOAT_EQ(out[0], 100.0f);
    EXPECT_FLOAT_EQ(out[1], 30.0f);
}

} // namespace
