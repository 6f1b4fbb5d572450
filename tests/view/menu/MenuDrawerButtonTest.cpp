// Buttons of the menu drawer: the focus sound once per arrival, the click
// sound, and the pulse of caption buttons under the pointer, read back.
#include "MenuGlFixture.h"
#include "gui/Button.h"
#include "gui/WindowStack.h"
#include "render/RenderList.h"
#include "sound/SoundBuffers.h"
#include "view/menu/MenuDrawer.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using gl_pixels::Rgba;

// Hears the drawer's sounds instead of playing them.
class ListeningDrawer : public MenuDrawer {
public:
    using MenuDrawer::MenuDrawer;
    std::vector<const SoundBuffers*> played;

protected:
    void PlaySound(SoundBuffers& sound) override { played.push_back(&sound); }
};

class MenuDrawerButtons : public MenuGlFixture {
protected:
    void Draw(QalGuiDrawerBase& drawer, float dt)
    {
        Clear();
        drawer.frameTime = dt;
        RenderList list;
        list.AddPreRender(&drawer);
        list.Execute(dt);
    }
    // The pointer over a window pixel (or nowhere), then one frame.
    void Hover(QalGuiDrawerBase& drawer, int x, int y, bool click = false, float dt = 0.0f)
    {
        m_windows.RouteMouse(GuiEvent::Position, x, y, 0);
        if (click)
            m_windows.RouteMouse(GuiEvent::Click, x, y, 0);
        Draw(drawer, dt);
    }
    WindowStack m_windows;
};

TEST_F(MenuDrawerButtons, TheFocusSoundPlaysOncePerArrivalAndAClickPlaysOnlyTheActiveSound)
{
    WriteSkin("skin/look", 8, 0, Rgba{0, 0, 255, 255}, Rgba{0, 0, 255, 255});
    const std::string look = R"(shader="skin/look.shader" width=8 height=8)";
    const std::string sounds = R"(<focusSound><soundBuffers/></focusSound><activeSound><soundBuffers/></activeSound>)";
    Write("data/mainMenuGfx.xml", "<xml><MenuDrawer><buttonGfx>"
                                  "<buttonGfx widgetName=\"a\"><baseSprite " + look + "/><focusSprite " + look +
                                  "/><activeSprite " + look + "/>" + sounds + "</buttonGfx>"
                                  "<buttonGfx widgetName=\"b\"><baseSprite " + look + "/><focusSprite " + look +
                                  "/><activeSprite " + look + "/>" + sounds + "</buttonGfx>"
                                  "</buttonGfx></MenuDrawer></xml>");
    m_windows.Push(new Button("a", 100, 100, 100, 40, "A"));
    m_windows.Push(new Button("b", 300, 100, 100, 40, "B"));
    ListeningDrawer drawer(&m_windows);
    ASSERT_TRUE(drawer.SetGuiShader("data/gui/gui.shader"));
    for (Widget* w : m_windows.GetWindows())
        drawer.ApplyGfx(*w);
    ASSERT_EQ(drawer.ButtonGfxList().size(), 2u);
    const ButtonGfx& a = drawer.ButtonGfxList()[0];
    const ButtonGfx& b = drawer.ButtonGfxList()[1];

    struct Step {
        int x, y;
        bool click;
        std::vector<const SoundBuffers*> sounds;
    };
    const Step steps[] = {
        {150, 120, false, {&a.focusSound}},  // arrives on A
        {151, 121, false, {}},               // rests on A
        {350, 120, false, {&b.focusSound}},  // on to B
        {150, 120, false, {&a.focusSound}},  // back to A
        {10, 10, false, {}},                 // a frame off every button
        {150, 120, false, {&a.focusSound}},  // A again
        {150, 120, true, {&a.activeSound}},  // clicked
        {150, 120, false, {}},               // the clicked button is the last one
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        drawer.played.clear();
        Hover(drawer, steps[i].x, steps[i].y, steps[i].click);
        EXPECT_EQ(drawer.played, steps[i].sounds) << "step " << i;
    }
    // A button with an image shows it and no caption: blue fills A.
    EXPECT_EQ(gl_pixels::At(150, kMenuHeight - 120), (Rgba{0, 0, 255, 255}));
}

bool Inked(const Rgba& p)
{
    return p[0] > 20;
}

TEST_F(MenuDrawerButtons, ACaptionButtonPulsesBetweenGreysAndGrowsUnderThePointer)
{
    // No gfx file: every button is a caption.
    std::filesystem::remove("data/mainMenuGfx.xml");
    Button* button = new Button("b", 200, 200, 400, 100, "MMMM");
    m_windows.Push(button);
    std::unique_ptr<MenuDrawer> drawer(MenuDrawer::Create(&m_windows));
    ASSERT_NE(drawer, nullptr) << LogText();
    drawer->showLogo = false;
    const int x0 = 200, x1 = 600, y0 = kMenuHeight - 300, y1 = kMenuHeight - 200;
    auto brightest = [&] {
        int best = 0;
        const auto pixels = ReadAll800();
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                best = std::max(best, int(pixels[size_t(y) * kMenuWidth + size_t(x)][0]));
        return best;
    };
    auto inkWidth = [&] {
        const Ink ink = InkOf(ReadAll800(), kMenuWidth, x0, y0, x1, y1, Inked);
        return ink.maxX - ink.minX + 1;
    };

    Hover(*drawer, 10, 10, false, 0.25f);
    EXPECT_EQ(brightest(), 210) << "grey at rest";
    const int restWidth = inkWidth();
    EXPECT_FLOAT_EQ(drawer->CaptionClock(), 0.25f) << "a caption was drawn";

    // Under the pointer the clock restarts: the first frame shows grey 230,
    // then sin(4 t) x 20 + 230 with t the time hovered before the frame.
    Hover(*drawer, 10, 10, false, 0.25f);
    drawer = MenuDrawer::Create(&m_windows);
    drawer->showLogo = false;
    const float dt = 0.25f;
    float t = 0.0f;
    for (int frame = 0; frame < 6; ++frame) {
        Hover(*drawer, 400, 250, false, dt);
        const int expected = int(std::sin(4.0f * t) * 20.0f + 230.0f);
        EXPECT_NEAR(brightest(), expected, 1) << "frame " << frame;
        t += dt;
    }
    EXPECT_NEAR(float(inkWidth()), float(restWidth) * 1.2f, float(restWidth) * 0.06f);
    // Leaving resets the clock.
    Hover(*drawer, 10, 10, false, dt);
    EXPECT_EQ(brightest(), 210);
}

} // namespace
