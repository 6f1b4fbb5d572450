/*
 * Exercises the in-game drawer without opening a window: its caret timer, the lists it reads from
 * the gfx file, and how it takes up its GUI shader. The constructor reads the gfx file at once, so
 * a test writes its files first and builds the drawer afterwards. The shader comes later through
 * SetGuiShader, which also prepares the render item that Render adds to a list. Create joins these
 * steps and gives null when a needed file is missing.
 */
#include "SkinFiles.h"
#include "gui/GameGuiDrawer.h"
#include "gui/WindowStack.h"
#include "render/Shader.h"

#include <memory>

namespace {

// The pass does nothing but call OwnerDraw, which is enough for the shader to load and to bind the
// drawer to its item.
const char* const kGuiShader = "SHADER_BEGIN PASS 2D_OVERLAY { { } { } { OwnerDraw 0 } { } } SHADER_END";

TEST(GameGuiDrawerCaretTest, TheCaretTogglesWhenItsTimerFallsBelowZeroAndRestartsAtHalfASecond)
{
    struct Case {
        float dt;
        std::vector<bool> visible; // after frames 1, 2, ...
    };
    const Case cases[] = {
        {0.2f, {true, true, false, false, false, true, true}}, // 0.3, 0.1, -0.1 -> toggle on frame 3, 6
        {0.5f, {true, false, false, true, true, false}},         // 0.0 is no toggle; frame 2, then every 2nd
        {0.6f, {false, true, false}},                            // every frame
        {0.0f, {true, true, true}},
    };
    for (const Case& c : cases) {
        // Each case needs a new drawer, because timer and visibility carry over from one update to
        // the next.
        GameGuiDrawer drawer(nullptr);
        EXPECT_TRUE(drawer.CaretVisible());
        EXPECT_FLOAT_EQ(drawer.CaretTimer(), 0.5f);
        for (size_t frame = 0; frame < c.visible.size(); ++frame) {
            // After a toggle the timer starts again at 0.5 and drops the remainder. With a dt of
            // 0.5, frame 2 reaches -0.5 and restarts at 0.5, so frame 3 ends at 0.0 without a
            // toggle. Carrying the remainder over would toggle on frame 3 as well.
            drawer.UpdateCaret(c.dt);
            EXPECT_EQ(drawer.CaretVisible(), c.visible[frame]) << "dt " << c.dt << " frame " << frame + 1;
        }
    }
}

class GameGuiDrawerFiles : public SkinFiles {};

TEST_F(GameGuiDrawerFiles, TheGfxFileFillsTheFourListsAndAFontOutsideTheThreeBecomesFontZero)
{
    Write("data/gui/ingame/ingameGfx.xml", R"(<xml><GameGuiDrawer>
      <widgetGfx><widgetGfx widgetName="a"/><widgetGfx widgetName="b"/></widgetGfx>
      <buttonGfx><buttonGfx widgetName="c"/></buttonGfx>
      <checkboxGfx><buttonGfx widgetName="not.a.box"/></checkboxGfx>
      <textGfx>
        <textGfx widgetName="t0" font=2 scale.x=0.8 scale.y=0.9/>
        <textGfx widgetName="t1" font=3/>
        <textGfx widgetName="t2" font=-1/>
      </textGfx>
    </GameGuiDrawer></xml>)");
    GameGuiDrawer drawer(nullptr);
    EXPECT_EQ(drawer.WidgetGfxList().size(), 2u);
    EXPECT_EQ(drawer.ButtonGfxList().size(), 1u);
    // An item whose name does not fit its list is skipped, so the button entry inside checkboxGfx
    // adds nothing.
    EXPECT_EQ(drawer.CheckboxGfxList().size(), 0u);
    ASSERT_EQ(drawer.TextGfxList().size(), 3u);
    EXPECT_EQ(drawer.TextGfxList()[0].font, 2);
    EXPECT_FLOAT_EQ(drawer.TextGfxList()[0].scaleX, 0.8f);
    EXPECT_FLOAT_EQ(drawer.TextGfxList()[0].scaleY, 0.9f);
    EXPECT_EQ(drawer.TextGfxList()[1].font, 0);
    EXPECT_EQ(drawer.TextGfxList()[2].font, 0);
    EXPECT_TRUE(Logged("GameGuiDrawer : font 3 of 't1' is not 0, 1 or 2; font 0 is used")) << LogText();
    EXPECT_TRUE(Logged("GameGuiDrawer : font -1 of 't2' is not 0, 1 or 2; font 0 is used"));
    // The same fallback holds for a direct call with an index out of range.
    EXPECT_EQ(&drawer.Font(7), &drawer.Font(0));
}

TEST_F(GameGuiDrawerFiles, AMissingGfxFileLeavesTheListsEmpty)
{
    GameGuiDrawer drawer(nullptr);
    EXPECT_TRUE(drawer.WidgetGfxList().empty());
    EXPECT_TRUE(drawer.TextGfxList().empty());
    EXPECT_EQ(drawer.GetGuiShader(), nullptr);
    EXPECT_FALSE(drawer.SetGuiShader("data/gui/gui.shader")) << "no such file";
    EXPECT_EQ(drawer.GetItem().GetShader(), nullptr);
}

TEST_F(GameGuiDrawerFiles, CreateLogsTheFirstFileItCannotLoadAndReturnsNull)
{
    WindowStack windows;
    EXPECT_EQ(GameGuiDrawer::Create(&windows), nullptr);
    EXPECT_TRUE(Logged("MenuDrawer::Create : Could not load 'data/gui/gui.shader'")) << LogText();
    // Loading stops at the first failure, so the font is not even mentioned while the shader is
    // missing.
    EXPECT_FALSE(Logged("MenuDrawer::Create : Could not load 'data/gui/guifont/font.bmfont'"));

    Write("data/gui/gui.shader", kGuiShader);
    EXPECT_EQ(GameGuiDrawer::Create(&windows), nullptr);
    EXPECT_TRUE(Logged("MenuDrawer::Create : Could not load 'data/gui/guifont/font.bmfont'")) << LogText();
    EXPECT_FALSE(Logged("MenuDrawer::Create : Could not load 'data/gui/smallfont/white.bmfont'"));
}

TEST_F(GameGuiDrawerFiles, TheGuiShaderPutsTheDrawerOnItsItem)
{
    Write("data/gui/gui.shader", kGuiShader);
    GameGuiDrawer drawer(nullptr);
    ASSERT_TRUE(drawer.SetGuiShader("data/gui/gui.shader")) << LogText();
    EXPECT_EQ(drawer.GetItem().GetShader(), drawer.GetGuiShader());
    EXPECT_EQ(drawer.GetItem().owner, static_cast<OwnerDrawable*>(&drawer));
    // The getter and the item show the same shader, yet only one reference is held.
    EXPECT_EQ(drawer.GetGuiShader()->RefCounted::Count(), 1);
    RenderList list;
    drawer.Render(nullptr, &list);
    ASSERT_EQ(list.Items().size(), 1u);
    EXPECT_EQ(list.Items()[0], &drawer.GetItem());

    // A failed second load leaves the item with its shader.
    EXPECT_FALSE(drawer.SetGuiShader("data/gui/none.shader"));
    EXPECT_NE(drawer.GetItem().GetShader(), nullptr);
}

} // namespace
