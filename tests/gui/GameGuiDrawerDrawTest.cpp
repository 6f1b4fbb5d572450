// The in-game drawer in a real window: the whole road from a view's render
// list through the GUI shader's OwnerDraw to sprites and texts, read back.
#include "GuiGlFixture.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/GameGuiDrawer.h"
#include "gui/ListWidget.h"
#include "gui/TextInput.h"
#include "gui/TextWidget.h"
#include "gui/WidgetContainer.h"
#include "gui/WindowStack.h"

#include <functional>
#include <memory>

namespace {

using gl_pixels::Rgba;

// A test writes its gfx file and pushes its windows first, then calls MakeDrawer and Frame, and
// reads the pixels back last. Create and ApplyGfx work on what exists at that moment.
class GameGuiDrawerDraw : public GuiGlFixture {
protected:
    // Builds the drawer over the stack, skins every window and draws one
    // frame the way a view does.
    std::unique_ptr<GameGuiDrawer> MakeDrawer()
    {
        // The drawer is given the address of m_windows, a fixture member, so the stack outlives
        // the drawer that each test holds in a local pointer.
        std::unique_ptr<GameGuiDrawer> drawer(GameGuiDrawer::Create(&m_windows));
        EXPECT_TRUE(drawer) << LogText();
        // ApplyGfx matches widgets with entries by name and sets their gfxIndex, which the tests
        // check before they draw. A window pushed after this loop would get no index from it.
        if (drawer)
            for (Widget* window : m_windows.GetWindows())
                drawer->ApplyGfx(*window);
        return drawer;
    }
    // With the default dt of 0 the caret timer stands still, so a test can draw several frames and
    // find the caret in the same state in each.
    static void Frame(GameGuiDrawer& drawer, float dt = 0.0f)
    {
        Clear();
        drawer.frameTime = dt;
        RenderList view;
        view.AddPreRender(&drawer);
        view.Execute(dt);
    }

    WindowStack m_windows;
};

const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
// Colours are compared exactly, alpha included, so this must be what Clear leaves wherever nothing
// is drawn.
const Rgba kBlack{0, 0, 0, 255};

TEST_F(GameGuiDrawerDraw, ANineSliceBorderStaysFourteenPixelsAtTwoSizes)
{
    // The skin is 64 pixels square with a red rim of 14 around green. The 14s in the entry below
    // have to match that rim, or red and green would not meet where the checks expect them.
    WriteSkin("skin/border", 64, 14, kRed, kGreen);
    // A flat sprite that sets its item's colour, drawn first: the sprites
    // after it are not tinted by it.
    Write("skin/flat.shader", "SHADER_BEGIN PASS 2D_OVERLAY { { EnableVertexArray } { SetVertexArray mesh.coords } "
                              "{ SetStaticColor 0 0 255 255  EnableStaticColor  Draw } { DisableVertexArray } } "
                              "SHADER_END");
    Write("data/gui/ingame/ingameGfx.xml", R"(<xml><GameGuiDrawer><widgetGfx>
      <widgetGfx widgetName="panel"><baseSprite shader="skin/border.shader" width=64 height=64
                 left=14 top=14 right=14 bottom=14/></widgetGfx>
      <widgetGfx widgetName="flat"><baseSprite shader="skin/flat.shader"/></widgetGfx>
    </widgetGfx></GameGuiDrawer></xml>)");
    struct Rect {
        int x, y, w, h;
    };
    // Its 10 by 10 pixels in the corner touch neither panel, so the pixel read at the end shows
    // this sprite alone.
    m_windows.Push(new WidgetContainer("flat", 0, 0, 10, 10));
    const Rect rects[] = {{20, 20, 60, 40}, {100, 60, 200, 150}};
    for (const Rect& r : rects)
        m_windows.Push(new WidgetContainer("panel", r.x, r.y, r.w, r.h));
    auto drawer = MakeDrawer();
    ASSERT_TRUE(drawer);
    Frame(*drawer);
    for (const Rect& r : rects) {
        // Window coordinates of the widget's edges.
        const int left = r.x;
        const int right = r.x + r.w; // first column past it
        // GUI y grows downwards and window y upwards, so the edges are flipped. For the first
        // panel, top is 220 and bottom is 180: top is the first row past the widget, bottom the
        // lowest row within it.
        const int top = kHeight - r.y;
        const int bottom = kHeight - r.y - r.h;
        const int midY = bottom + r.h / 2;
        const int midX = left + r.w / 2;
        // The widths differ, 60 and 200, so a failure names its panel by the width alone.
        SCOPED_TRACE(r.w);
        // Each edge is read one pixel to either side. The first panel has left 20 and right 80:
        // red in 20 to 33, green in 34 to 65, red in 66 to 79, black at 19 and 80. A border
        // stretched with the widget would shift these changes in at least one of the two panels.
        EXPECT_EQ(gl_pixels::At(left - 1, midY), kBlack);
        EXPECT_EQ(gl_pixels::At(left, midY), kRed);
        EXPECT_EQ(gl_pixels::At(left + 13, midY), kRed);
        EXPECT_EQ(gl_pixels::At(left + 14, midY), kGreen);
        EXPECT_EQ(gl_pixels::At(right - 15, midY), kGreen);
        EXPECT_EQ(gl_pixels::At(right - 14, midY), kRed);
        EXPECT_EQ(gl_pixels::At(right - 1, midY), kRed);
        EXPECT_EQ(gl_pixels::At(right, midY), kBlack);
        // In the first panel only 12 of the 40 rows are left between the borders: 194 to 205 are
        // green, and 193 and 206 are red.
        EXPECT_EQ(gl_pixels::At(midX, bottom + 13), kRed);
        EXPECT_EQ(gl_pixels::At(midX, bottom + 14), kGreen);
        EXPECT_EQ(gl_pixels::At(midX, top - 15), kGreen);
        EXPECT_EQ(gl_pixels::At(midX, top - 14), kRed);
        EXPECT_EQ(gl_pixels::At(midX, top), kBlack);
    }
    EXPECT_EQ(gl_pixels::At(5, kHeight - 5), (Rgba{0, 0, 255, 255}));
    // OpenGL holds an error until it is read, so one check at the end also catches an error raised
    // earlier in the frame.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Blue is left out of the test because the panel under the text is blue as well. Red and green are
// 0 in the bare panel, so only pixels mostly covered by a glyph count.
bool White(const Rgba& p)
{
    return p[0] > 128 && p[1] > 128;
}

TEST_F(GameGuiDrawerDraw, APanelWithTextDrawsItsSpriteThenItsTextInTheEntrysFontAndScale)
{
    // One colour for rim and middle makes the whole panel blue, so no slicing can disturb the
    // pixel count.
    WriteSkin("skin/blue", 8, 0, Rgba{0, 0, 255, 255}, Rgba{0, 0, 255, 255});
    Write("data/gui/ingame/ingameGfx.xml", R"(<xml><GameGuiDrawer><textGfx>
      <textGfx widgetName="win.title" font=2 scale.x=2 scale.y=2><baseSprite shader="skin/blue.shader"
               width=8 height=8/></textGfx>
    </textGfx></GameGuiDrawer></xml>)");
    WidgetContainer* window = new WidgetContainer("win", 10, 10, 300, 200);
    TextWidget* title = new TextWidget("win.title", 20, 30, 200, 60, "Level 7");
    // With this value the text is centred both ways, which is what x0 and y0 below are computed
    // for.
    title->alignment = 18;
    window->AddChild(title);
    m_windows.Push(window);
    auto drawer = MakeDrawer();
    ASSERT_TRUE(drawer);
    // Index 0 is the entry from the file. A name that matched nothing would leave -1, and the
    // checks on font, scale and sprite would then be about a default entry.
    ASSERT_EQ(title->gfxIndex, 0);
    Frame(*drawer);

    // The panel covers the widget, at window x 30..230 and y 140..200.
    const auto pixels = ReadAll();
    // Child positions are relative to the window: 10 + 20 gives x 30, and 10 + 30 gives GUI y 40,
    // hence rows 140 to 200. White has full blue too, so text over the panel still counts and all
    // 12000 pixels must match.
    const Ink blue = InkOf(pixels, kWidth, 30, 140, 230, 200, [](const Rgba& p) { return p[2] == 255; });
    EXPECT_EQ(blue.inside, 200 * 60) << "every pixel of the panel is blue or text over blue";
    EXPECT_EQ(blue.outside, 0);
    // The text in the wide font, twice its size, centred in the panel.
    TextObject& wide = drawer->Font(2);
    const int textWidth = 2 * wide.TextWidth("Level 7");
    const int textHeight = 2 * wide.GetFontHeight();
    // Adding 0.5 before the cut to int rounds to the nearest pixel. A text 101 wide would start at
    // 130 - 50.5 + 0.5 = 80.
    const int x0 = int(30 + 100 - textWidth * 0.5f + 0.5f);
    const int y0 = int(140 + 30 - textHeight * 0.5f + 0.5f);
    const Ink text = InkOf(pixels, kWidth, x0, y0, x0 + textWidth, y0 + textHeight, White);
    EXPECT_GT(text.inside, 150);
    EXPECT_EQ(text.outside, 0);
    // textWidth is already doubled, so text drawn at scale 1 could span only about half of it and
    // would fail the three-quarter limit.
    EXPECT_GT(text.maxX - text.minX, textWidth * 3 / 4) << "drawn at scale 2";
}

TEST_F(GameGuiDrawerDraw, ButtonsShowOnlyTheirCaptionAndCheckBoxesNothingWhateverTheirEntriesHold)
{
    WriteSkin("skin/blue", 8, 0, Rgba{0, 0, 255, 255}, Rgba{0, 0, 255, 255});
    const std::string sprites = R"(<baseSprite shader="skin/blue.shader"/><focusSprite shader="skin/blue.shader"/>
                                   <activeSprite shader="skin/blue.shader"/><checkSprite shader="skin/blue.shader"/>)";
    Write("data/gui/ingame/ingameGfx.xml", "<xml><GameGuiDrawer><buttonGfx><buttonGfx widgetName=\"win.ok\">" +
                                               sprites + "</buttonGfx></buttonGfx><checkboxGfx>"
                                               "<checkboxGfx widgetName=\"win.box\">" + sprites +
                                               "</checkboxGfx></checkboxGfx></GameGuiDrawer></xml>");
    // No entry is named "win", so the window gets a default one without a shader and adds no
    // pixels of its own.
    WidgetContainer* window = new WidgetContainer("win", 0, 0, kWidth, kHeight);
    Button* ok = new Button("win.ok", 20, 20, 120, 40, "OK");
    CheckBox* box = new CheckBox("win.box", 30, 30);
    // At x 200 the box is clear of the button, which ends at 140, so anything it drew would be
    // counted outside the caption.
    box->x = 200;
    box->y = 20;
    box->checked = true;
    window->AddChild(ok);
    window->AddChild(box);
    m_windows.Push(window);
    auto drawer = MakeDrawer();
    ASSERT_TRUE(drawer);
    ASSERT_EQ(ok->gfxIndex, 0);
    ASSERT_EQ(box->gfxIndex, 0);
    // This shows that the sprites were really loaded. Without it, the missing blue below could
    // just mean that the shader was not found.
    ASSERT_NE(drawer->ButtonGfxList()[0].activeSprite.GetShader(), nullptr);
    // Hovered and pressed: still no sprite.
    m_windows.RouteMouse(GuiEvent::Position, 60, 40, 0);
    // The point (60, 40) is inside the button, which covers x 20 to 140 and y 20 to 60. The
    // position goes first so that the press meets a button already under the cursor.
    m_windows.RouteMouse(GuiEvent::Held, 60, 40, 0);
    Frame(*drawer);

    const auto pixels = ReadAll();
    // Even faint blue counts here, but the caption's white and grey pixels do not, as they have
    // red in them. The rectangle is the whole window, so a sprite anywhere would show up as
    // inside.
    const Ink blue = InkOf(pixels, kWidth, 0, 0, kWidth, kHeight, [](const Rgba& p) { return p[2] > 0 && p[0] == 0; });
    EXPECT_EQ(blue.inside, 0);
    // The caption, centred in the button: window x 20..140, y 180..220.
    const Ink caption = InkOf(pixels, kWidth, 20, 180, 140, 220, NotBlack);
    EXPECT_GT(caption.inside, 30);
    EXPECT_EQ(caption.outside, 0) << "the check box draws nothing";
    // The middle is 20 + 120 / 2 = 80. Two pixels are allowed because the ink of the letters need
    // not fill their measured width evenly.
    EXPECT_NEAR((caption.minX + caption.maxX) / 2.0, 80.0, 2.0);
}

TEST_F(GameGuiDrawerDraw, ListChildrenAreCutAtTheListsEdgesAndTheClipEndsWithTheList)
{
    // With no entries every widget falls back to a default without a sprite, so all ink in the
    // frame comes from texts.
    Write("data/gui/ingame/ingameGfx.xml", "<xml><GameGuiDrawer/></xml>");
    WidgetContainer* window = new WidgetContainer("win", 0, 0, kWidth, kHeight);
    // At GUI (40, 40), 200 x 50: window x 40..240, y 150..200.
    ListWidget* list = new ListWidget("win.list", 40, 40, 200, 50);
    // The list stacks its rows, though each is made at (0, 0): they start at GUI y 40, 60, 80 and
    // 100. The list ends at 90, so the fourth row lies wholly below it.
    for (int i = 0; i < 4; ++i)
        list->AddChild(new TextWidget("win.list.row", 0, 0, 260, 20, "MWMWMWMWMWMWMWMWMWMW"));
    window->AddChild(list);
    // Outside the list, below it: drawn after it, so unclipped.
    window->AddChild(new TextWidget("win.after", 40, 200, 260, 20, "MWMW"));
    m_windows.Push(window);
    auto drawer = MakeDrawer();
    ASSERT_TRUE(drawer);
    // If the text were narrower than the list, the check at the right edge would pass without any
    // clipping.
    ASSERT_GT(drawer->Font(0).TextWidth("MWMWMWMWMWMWMWMWMWMW"), 200) << "the rows are wider than the list";
    Frame(*drawer);

    const auto pixels = ReadAll();
    // The ink outside this rectangle includes the widget below the list, so it is compared with
    // that widget's own ink and not with 0.
    const Ink inList = InkOf(pixels, kWidth, 40, 150, 240, 200, NotBlack);
    const Ink after = InkOf(pixels, kWidth, 40, 20, 300, 40, NotBlack);
    EXPECT_GT(inList.inside, 500);
    EXPECT_EQ(inList.outside, after.inside) << "nothing of the list's rows outside it";
    EXPECT_GT(after.inside, 50) << "the widget after the list is not clipped";
    // The third row (GUI 80..100, text at its top) is cut half-way, at the
    // list's bottom edge, and the rows at the list's right edge.
    EXPECT_EQ(inList.minY, 150) << "the third row reaches down to the edge";
    // The list covers columns 40 to 239, so a row cut by the clip has its last ink in 239. The
    // extremes cover only ink inside the rectangle, otherwise the text at y 20 to 40 would have
    // lowered minY.
    EXPECT_EQ(inList.maxX, 239);
    // Clip planes are OpenGL state that outlasts a draw call. One left on would go on cutting
    // whatever is drawn next.
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE3));
}

TEST_F(GameGuiDrawerDraw, AListInsideAListClipsToBothAndTheOuterClipHoldsAfterIt)
{
    Write("data/gui/ingame/ingameGfx.xml", "<xml><GameGuiDrawer/></xml>");
    const String wide = "MWMWMWMWMWMWMWMWMWMW";
    WidgetContainer* window = new WidgetContainer("win", 0, 0, kWidth, kHeight);
    // Outer: GUI (40, 40), 200 x 100, window x 40..240, y 100..200.
    ListWidget* outer = new ListWidget("win.outer", 40, 40, 200, 100);
    // Inner: the first 40 pixels of the outer list, wider than it.
    ListWidget* inner = new ListWidget("win.inner", 0, 0, 260, 40);
    inner->AddChild(new TextWidget("win.inner.row", 0, 0, 260, 20, wide));
    inner->AddChild(new TextWidget("win.inner.row", 0, 0, 260, 20, wide));
    // The inner list is 40 high and its rows 20, so this third row starts right at its bottom edge
    // and lies wholly outside it.
    inner->AddChild(new TextWidget("win.inner.row", 0, 0, 260, 20, wide));
    outer->AddChild(inner);
    // These rows come after the inner list and are 60 pixels wider than the outer one. If ending
    // the inner clip had switched clipping off altogether, their ink would run past x 240.
    outer->AddChild(new TextWidget("win.outer.row", 0, 0, 260, 20, wide));
    outer->AddChild(new TextWidget("win.outer.row", 0, 0, 260, 20, wide));
    window->AddChild(outer);
    m_windows.Push(window);
    auto drawer = MakeDrawer();
    ASSERT_TRUE(drawer);
    Frame(*drawer);

    const auto pixels = ReadAll();
    const Ink all = InkOf(pixels, kWidth, 40, 100, 240, 200, NotBlack);
    EXPECT_GT(all.inside, 500);
    EXPECT_EQ(all.outside, 0) << "the rows after the inner list are cut at the outer list's edges";
    EXPECT_EQ(all.maxX, 239) << "the inner list, wider than the outer, is cut at the outer's edge too";
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
}

TEST_F(GameGuiDrawerDraw, TheCaretBlinksAtTheCursorAndNeverPassesTheTextsEnd)
{
    Write("data/gui/ingame/ingameGfx.xml", "<xml><GameGuiDrawer/></xml>");
    WidgetContainer* window = new WidgetContainer("win", 0, 0, kWidth, kHeight);
    TextInput* input = new TextInput("win.input", 20, 20, 250, 30, "ABCDEF");
    window->AddChild(input);
    m_windows.Push(window);
    auto drawer = MakeDrawer();
    ASSERT_TRUE(drawer);
    // The cursor counts characters, so 6 stands behind the F. It stays 6 when the text is
    // shortened further down.
    input->SetCursor(6);
    // Unfocused: no caret.
    Frame(*drawer);
    const Ink plain = InkOf(ReadAll(), kWidth, 0, 0, kWidth, kHeight, NotBlack);
    input->GainFocus();
    ASSERT_TRUE(input->IsFocused());
    Frame(*drawer);
    const Ink withCaret = InkOf(ReadAll(), kWidth, 0, 0, kWidth, kHeight, NotBlack);
    // Both frames use a dt of 0 and differ only in the focus, so the extra ink on the right can
    // only be the caret.
    EXPECT_GT(withCaret.maxX, plain.maxX) << "the caret stands after the last character";
    EXPECT_EQ(withCaret.minX, plain.minX);

    // The owner shortens the text behind the input's back: the caret goes
    // to the end of what is there.
    input->text = "AB";
    Frame(*drawer);
    const Ink shortened = InkOf(ReadAll(), kWidth, 0, 0, kWidth, kHeight, NotBlack);
    // The text starts at x 20. The ink must reach the end of "AB" and may go at most one "|"
    // further, whereas a caret still placed for six characters would stand well beyond that.
    const int abWidth = drawer->Font(0).TextWidth("AB");
    EXPECT_GE(shortened.maxX, 20 + abWidth - 1);
    EXPECT_LE(shortened.maxX, 20 + abWidth + drawer->Font(0).TextWidth("|"));

    // Half a second later the caret is off; the frame time reaches the
    // drawer through its owner.
    Frame(*drawer, 0.6f);
    // The frames so far took no time, so the timer still held 0.5. Now 0.5 - 0.6 falls below zero
    // and the caret is switched off.
    EXPECT_FALSE(drawer->CaretVisible());
    const Ink off = InkOf(ReadAll(), kWidth, 0, 0, kWidth, kHeight, NotBlack);
    EXPECT_LT(off.maxX, shortened.maxX);
}

// Two panels and a text drawn frame after frame: the drawer keeps their
// frames and lines, and after each change the next frame is the one a new
// drawer draws of the same windows, rebuilding only what the change touched.
TEST_F(GameGuiDrawerDraw, KeptPanelsAndTextsFollowEachChangeInTheNextFrameAndRebuildOnlyWhatChanged)
{
    WriteSkin("skin/border", 64, 14, kRed, kGreen);
    Write("data/gui/ingame/ingameGfx.xml", R"(<xml><GameGuiDrawer><widgetGfx>
      <widgetGfx widgetName="panel"><baseSprite shader="skin/border.shader" width=64 height=64
                 left=14 top=14 right=14 bottom=14/></widgetGfx>
    </widgetGfx></GameGuiDrawer></xml>)");
    WidgetContainer* moved = new WidgetContainer("panel", 20, 20, 60, 40);
    WidgetContainer* still = new WidgetContainer("panel", 20, 120, 100, 60);
    TextWidget* label = new TextWidget("label", 150, 20, 150, 40, "Score");
    for (Widget* window : std::initializer_list<Widget*>{moved, still, label})
        m_windows.Push(window);
    auto kept = MakeDrawer();
    ASSERT_TRUE(kept);
    Frame(*kept);
    // Both counters only add up over the drawer's life. The first frame builds one sprite frame
    // for each panel and places the single label.
    const size_t sprites = kept->SpriteFramesBuilt();
    const size_t texts = kept->TextsPlaced();
    EXPECT_EQ(sprites, 2u);
    EXPECT_EQ(texts, 1u);
    Frame(*kept);
    EXPECT_EQ(kept->SpriteFramesBuilt(), sprites) << "nothing changed: no frame is built again";
    EXPECT_EQ(kept->TextsPlaced(), texts);

    struct Case {
        const char* what;
        std::function<void(GameGuiDrawer&)> change;
        size_t spritesBuilt;
        size_t textsPlaced;
    };
    // The changes pile up, since nothing is undone between cases: the panel goes from x 20 to 50,
    // from y 20 to 45 and from 60 by 40 to 110 by 50. Each count is the work expected for that one
    // step.
    const Case cases[] = {
        {"a panel moves", [&](GameGuiDrawer&) { moved->x += 30; }, 1, 0},
        {"a panel moves down", [&](GameGuiDrawer&) { moved->y += 25; }, 1, 0},
        {"a panel grows", [&](GameGuiDrawer&) { moved->width += 50, moved->height += 10; }, 1, 0},
        // Both panels wear the entry's sprite.
        {"the skin's borders narrow",
         [&](GameGuiDrawer& drawer) { drawer.WidgetGfxList()[0].baseSprite.left = 4; }, 2, 0},
        {"the text changes", [&](GameGuiDrawer&) { label->text = "Score 120"; }, 0, 1},
        {"the text aligns right", [&](GameGuiDrawer&) { label->alignment = kAlignRight; }, 0, 1},
        {"the text moves", [&](GameGuiDrawer&) { label->y += 40; }, 0, 1},
    };
    std::vector<Rgba> before = ReadAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t spritesBefore = kept->SpriteFramesBuilt();
        const size_t textsBefore = kept->TextsPlaced();
        c.change(*kept);
        Frame(*kept);
        const std::vector<Rgba> after = ReadAll();
        // A change that left the picture as it was would make the comparison with the fresh drawer
        // prove nothing.
        EXPECT_NE(after, before) << "the change shows";
        EXPECT_EQ(kept->SpriteFramesBuilt() - spritesBefore, c.spritesBuilt);
        EXPECT_EQ(kept->TextsPlaced() - textsBefore, c.textsPlaced);

        auto fresh = MakeDrawer();
        ASSERT_TRUE(fresh);
        // The new drawer has just read the file, where the left border is 14. Once the skin case
        // has set it to 4 in the kept drawer, the two pictures would differ without this copy.
        fresh->WidgetGfxList()[0].baseSprite = kept->WidgetGfxList()[0].baseSprite;
        Frame(*fresh);
        EXPECT_EQ(ReadAll(), after) << "the kept frame is the one drawn afresh";
        before = after;
    }
    // The moved panel's left edge, where the first frame had nothing.
    EXPECT_EQ(gl_pixels::At(moved->x, kHeight - moved->y - 20), kRed);
    // The panel ended at x 50, y 45, so this row is 240 - 45 - 20 = 175, within its height. Its
    // left border is only 4 wide by now, but column 50 is still red and 49 is black.
    EXPECT_EQ(gl_pixels::At(moved->x - 1, kHeight - moved->y - 20), kBlack);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
