// The menu as the player sees it: drawn in a real window and read back.
#include "MenuFixture.h"
#include "gui/WidgetContainer.h"
#include "render/Sprite.h"
#include "view/menu/LevelWidget.h"
#include "view/menu/MenuDrawer.h"
#include "game/Model.h"
#include "gui/GridWidget.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using gl_pixels::Rgba;

class MenuDrawing : public MenuFixture {
protected:
    // Shows the frame on screen and, when VORLIX_HOLD_SECONDS is set, keeps
    // it there so the window can be looked at.
    void Present()
    {
        rnd::OGL::GetInstance().Swap();
        if (const char* hold = std::getenv("VORLIX_HOLD_SECONDS"))
            std::this_thread::sleep_for(std::chrono::milliseconds(int(std::atof(hold) * 1000)));
    }
};

bool Lit(const Rgba& p)
{
    return p[0] > 40 || p[1] > 40 || p[2] > 40;
}

TEST_F(MenuDrawing, TheMainScreenShowsTheLogoAboveItsPanelAndTheCursorOverIt)
{
    AddLevels(9);
    AddProfile("Tess", 4);
    ASSERT_TRUE(Build());
    const Sprite& logo = m_menu->GetDrawer()->Logo();
    EXPECT_FLOAT_EQ(logo.GetPosition().x, 400.0f);
    EXPECT_FLOAT_EQ(logo.GetPosition().y, 514.0f);
    Point(600, 500);
    Frame();
    Frame();
    const std::vector<Rgba> pixels = ReadAll800();
    // The logo's 512 x 128 box, in window coordinates (y up).
    const Ink logoInk = InkOf(pixels, kMenuWidth, 144, 450, 656, 578, Lit);
    EXPECT_GT(logoInk.inside, 5000) << "the logo is drawn";
    EXPECT_GE(logoInk.minX, 144);
    EXPECT_LE(logoInk.maxX, 655);
    // The main panel below it: its centre is lit glass, not black.
    const Widget* panel = m_menu->Find("main");
    ASSERT_NE(panel, nullptr);
    const int px = panel->GetAbsoluteX() + panel->width / 2;
    // Below the last button the panel holds no text: its glass shows.
    const int py = kMenuHeight - (panel->GetAbsoluteY() + panel->height - 16);
    const Rgba glass = pixels[size_t(py) * kMenuWidth + size_t(px)];
    EXPECT_GT(glass[2], 20) << "blue glass";
    EXPECT_GT(glass[2], glass[0] + 10);
    // The cursor's tip sits at the pointer: window (600, 100), y up.
    const Ink cursor = InkOf(pixels, kMenuWidth, 600, 70, 632, 101, [](const Rgba& p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; });
    EXPECT_GT(cursor.inside, 40);
    Present();

    // The level screen hides the logo.
    ClickNamed("main.start");
    Frame();
    EXPECT_FALSE(m_menu->GetDrawer()->showLogo);
    Present();
}

// The strings the drawer's fonts have laid out so far, and hold now.
size_t LayoutsMade(MenuDrawer& drawer)
{
    size_t n = 0;
    for (int i = 0; i < MenuDrawer::kFonts; ++i)
        n += drawer.Font(i).LayoutsMade();
    return n;
}
size_t LaidOut(MenuDrawer& drawer)
{
    size_t n = 0;
    for (int i = 0; i < MenuDrawer::kFonts; ++i)
        n += drawer.Font(i).LaidOutCount();
    return n;
}

// Each widget draws its string at once, yet a string shown frame after frame
// is laid out once, draws what it drew when laid out anew, and goes once it
// is no longer shown.
TEST_F(MenuDrawing, TheMainScreenLaysOutOnlyTheStringsThatChanged)
{
    AddLevels(9);
    AddProfile("Tess", 4);
    ASSERT_TRUE(Build());
    MenuDrawer& drawer = *m_menu->GetDrawer();
    // The pointer off every button: no caption pulses.
    Point(790, 590);
    for (int i = 0; i < 5; ++i)
        Frame();
    const size_t laidOut = LaidOut(drawer);
    EXPECT_GE(laidOut, 9u) << "the heading and every caption";
    const size_t layouts = LayoutsMade(drawer);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(LayoutsMade(drawer), layouts) << "nothing changed: nothing is laid out again";
    EXPECT_EQ(LaidOut(drawer), laidOut);
    const std::vector<Rgba> kept = ReadAll800();

    // Every string laid out afresh draws the same picture.
    for (int i = 0; i < MenuDrawer::kFonts; ++i)
        ASSERT_TRUE(drawer.Font(i).SetFont(MenuDrawer::kFontFiles[i])) << LogText();
    Frame();
    EXPECT_EQ(LayoutsMade(drawer) - layouts, laidOut);
    EXPECT_TRUE(ReadAll800() == kept);

    TextWidget* heading = dynamic_cast<TextWidget*>(m_menu->Find("main.heading"));
    ASSERT_NE(heading, nullptr);
    heading->text = "Welcome back";
    const size_t before = LayoutsMade(drawer);
    Frame();
    EXPECT_EQ(LayoutsMade(drawer) - before, 1u) << "the changed string only";
    EXPECT_EQ(LaidOut(drawer), laidOut) << "the string no longer drawn is dropped";
    EXPECT_FALSE(ReadAll800() == kept);
    Frame();
    EXPECT_EQ(LayoutsMade(drawer) - before, 1u);
}

TEST_F(MenuDrawing, TheBonusHelpFramesItsTilesFiveToARow)
{
    AddProfile("Tess", 0);
    ASSERT_TRUE(Build());
    ClickNamed("main.credits");
    ClickNamed("help.gamehelp.bonuses");
    Frame();
    Widget* list = m_menu->Find("help.bonushelp.list.list");
    ASSERT_NE(list, nullptr);
    const auto& rows = static_cast<WidgetContainer*>(list)->GetChildren();
    ASSERT_FALSE(rows.empty()) << "the shipped bonuses";
    const auto& first = static_cast<WidgetContainer*>(rows[0])->GetChildren();
    ASSERT_EQ(first.size(), 5u);
    // Each tile's gold frame shows at the middle of its left edge.
    const std::vector<Rgba> pixels = ReadAll800();
    for (const Widget* tile : first) {
        const int x = tile->GetAbsoluteX() + 3, y = kMenuHeight - (tile->GetAbsoluteY() + tile->height / 2);
        const Ink gold = InkOf(pixels, kMenuWidth, x - 3, y - 2, x + 6, y + 3,
                               [](const Rgba& p) { return p[0] > 150 && p[1] > 100 && p[2] < 120; });
        EXPECT_GT(gold.inside, 0) << "tile at " << tile->GetAbsoluteX();
    }
    EXPECT_FALSE(m_menu->GetDrawer()->showLogo) << "the screen reaches up under the logo";
    Present();
}

// The longest names the high scores can hold (nine letters, as the prompt
// and the files' reading keep them), in the widest letters, stay inside
// their boxes, clear of the scores.
TEST_F(MenuDrawing, EveryListedNameStaysInsideItsBox)
{
    AddProfile("Tess", 0);
    for (const char* name : {"WWWWWWWWW", "MMMMMMMMM", "\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84", "@@@@@@@@@"})
        m_model->highscoreTable.AddScore(999999999, name);
    ASSERT_TRUE(Build());
    ClickNamed("main.highscore");
    ASSERT_TRUE(Shown("highscore"));
    Frame();
    Frame();
    const std::vector<Rgba> pixels = ReadAll800();
    std::vector<Widget*> names, scores;
    for (Widget* w : static_cast<GridWidget*>(m_menu->Find("highscore.inner"))->GetChildren())
        (w->GetName() == "highscore.item.name" ? names : scores).push_back(w);
    ASSERT_EQ(names.size(), scores.size());
    const auto white = [](const Rgba& p) { return p[0] > 180 && p[1] > 180 && p[2] > 180; };
    for (size_t row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const Widget& name = *names[row];
        // Window coordinates, y up: the row's band across the panel, left of
        // its score.
        const int top = kMenuHeight - name.GetAbsoluteY();
        const int bottom = top - name.height;
        const int panel = m_menu->Find("highscore")->GetAbsoluteX();
        const Ink ink = InkOf(pixels, kMenuWidth, panel, bottom, scores[row]->GetAbsoluteX(), top, white);
        EXPECT_GT(ink.inside, 50) << "the name is drawn";
        EXPECT_GE(ink.minX, name.GetAbsoluteX());
        EXPECT_LT(ink.maxX, name.GetAbsoluteX() + name.width);
    }
    Present();
}

TEST_F(MenuDrawing, TheLogoStandsHigherOnTallScreens)
{
    struct Case {
        int width, height;
        float x, y;
    };
    for (const Case& c : {Case{640, 480, 320, 424}, Case{800, 600, 400, 514}, Case{1024, 768, 512, 598}}) {
        rnd::OGL::GetInstance().Terminate();
        ASSERT_EQ(Open(c.width, c.height), "");
        std::unique_ptr<MenuDrawer> drawer(MenuDrawer::Create(nullptr));
        ASSERT_NE(drawer, nullptr) << LogText();
        EXPECT_FLOAT_EQ(drawer->Logo().GetPosition().x, c.x) << c.width;
        EXPECT_FLOAT_EQ(drawer->Logo().GetPosition().y, c.y) << c.width;
    }
}

TEST_F(MenuDrawing, CreateNamesTheFirstFileItCannotLoad)
{
    // Taken away from the last to the first, so every earlier file loads.
    const std::pair<const char*, const char*> cases[] = {
        {"data/gui/mainmenu/logos/vx.shader", "MenuDrawer::Create : Could not 'load data/gui/mainmenu/logos/vx.shader'"},
        {"data/gui/color_sprites/blue.shader", "MenuDrawer::Create : Could not load 'gui/color_sprites/blue.shader'"},
        {"data/gui/basecursor/cursor.shader", "MenuDrawer::Create : Could not load 'gui/basecursor/cursor.shader'"},
        {"data/gui/smallfont/font_wide.bmfont",
         "MenuDrawer::Create : Could not load 'data/gui/smallfont/font_wide.bmfont'"},
        {"data/gui/smallfont/white.bmfont", "MenuDrawer::Create : Could not load 'data/gui/smallfont/white.bmfont'"},
        {"data/gui/guifont/font.bmfont", "MenuDrawer::Create : Could not load 'data/gui/guifont/font.bmfont'"},
        {"data/gui/gui.shader", "MenuDrawer::Create : Could not load 'data/gui/gui.shader'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        std::filesystem::remove(c.first);
        // Disk names are matched without regard to case as well.
        if (std::string(c.first) == "data/gui/smallfont/font_wide.bmfont")
            std::filesystem::remove("data/gui/smallfont/Font_wide.bmfont");
        const size_t before = LogText().size();
        EXPECT_EQ(MenuDrawer::Create(nullptr), nullptr);
        const std::string log = LogText().substr(before);
        EXPECT_NE(log.find(std::string(c.second) + "\r\n"), std::string::npos) << log;
        EXPECT_EQ(log.find("MenuDrawer::Create"), log.rfind("MenuDrawer::Create")) << "one line";
    }
    // And the menu cannot be built without its drawer.
    EXPECT_FALSE(Build());
}

TEST_F(MenuDrawing, TheLevelImageIsOneCellOfTheTenByTenAtlas)
{
    std::unique_ptr<MenuDrawer> drawer(MenuDrawer::Create(nullptr));
    ASSERT_NE(drawer, nullptr) << LogText();
    struct Case {
        int index;
        float u0, v0;
    };
    for (const Case& c : {Case{23, 0.3f, 0.2f}, Case{0, 0.0f, 0.0f}, Case{99, 0.9f, 0.9f}, Case{7, 0.7f, 0.0f}}) {
        const auto& uv = drawer->GetLevelImage(c.index).GetMesh().texCoords[0];
        ASSERT_EQ(uv.size(), 4u);
        // Corners: top-left, bottom-left, bottom-right, top-right.
        EXPECT_NEAR(uv[1].x, c.u0, 1e-6f) << c.index;
        EXPECT_NEAR(uv[1].y, c.v0, 1e-6f) << c.index;
        EXPECT_NEAR(uv[3].x, c.u0 + 0.1f, 1e-6f) << c.index;
        EXPECT_NEAR(uv[3].y, c.v0 + 0.1f, 1e-6f) << c.index;
    }
}

} // namespace
