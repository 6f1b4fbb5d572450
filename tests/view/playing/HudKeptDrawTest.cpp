// The HUD column drawn frame after frame by the in-game drawer, which keeps
// its panels' frames, its texts' lines and their fonts' glyph layouts from
// one frame to the next, read back pixel by pixel against a HUD built afresh
// over the same game.
#include "HudFixture.h"
#include "game/Pad.h"
#include "gui/GridWidget.h"
#include "view/playing/GameHud.h"
#include "view/playing/InfoTV.h"
#include "view/playing/InfoWidget.h"
#include "view/visuals/ItemType.h"

#include <functional>

namespace {

using gl_pixels::Rgba;

class HudKeptDraw : public HudFixture {
protected:
    struct HudScreen;
};

// The HUD column laid out as the playing view lays it out, on a window
// stack and drawer of its own.
struct HudKeptDraw::HudScreen {
    explicit HudScreen(Game& game) : hud(game), drawer(GameGuiDrawer::Create(&windows))
    {
        main = new GridWidget("game.main", 0, 0, 800, 600, 1, 2);
        main->SetRow(0, 1.0f, 0, 0, 0);
        main->SetColumn(0, 1.0f - GameHud::kColumnShare, 0, 0, 0);
        main->SetColumn(1, GameHud::kColumnShare, 0, 0, 0);
        main->SetCell(0, 1, hud.Build(800.0f), 192);
        windows.Push(main);
        if (drawer)
            drawer->ApplyGfx(*main);
        main->Layout();
        hud.StartLevel();
    }
    // The HUD fed for the frames at 60 a second, then drawn once.
    std::vector<Rgba> Draw(int frames)
    {
        for (int i = 0; i < frames; ++i)
            hud.Update(1.0f / 60.0f);
        DrawFrame(*drawer);
        return ReadAll();
    }

    WindowStack windows;
    GameHud hud;
    std::unique_ptr<GameGuiDrawer> drawer;
    GridWidget* main = nullptr;
};

// The strings the drawer's fonts have laid out so far, and hold now.
size_t LayoutsMade(GameGuiDrawer& drawer)
{
    size_t n = 0;
    for (int i = 0; i < GameGuiDrawer::kFonts; ++i)
        n += drawer.Font(i).LayoutsMade();
    return n;
}
size_t LaidOut(GameGuiDrawer& drawer)
{
    size_t n = 0;
    for (int i = 0; i < GameGuiDrawer::kFonts; ++i)
        n += drawer.Font(i).LaidOutCount();
    return n;
}

int Differing(const std::vector<Rgba>& a, const std::vector<Rgba>& b)
{
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i];
    return n;
}

// Half a second brings every panel the game turns on to rest in the
// column.
constexpr int kSettle = 40;

TEST_F(HudKeptDraw, TheKeptHudDrawsWhatAHudBuiltAfreshDrawsAndFollowsEachChangeInTheNextFrame)
{
    game->score = 4321;
    game->pad.magnetTime = 15.0f;
    game->pad.SetWeapon(30, PAD_WEAPON_FLAME, 0.1f);
    HudScreen kept(*game);
    ASSERT_TRUE(kept.drawer);
    std::vector<Rgba> shown = kept.Draw(kSettle);
    {
        HudScreen fresh(*game);
        ASSERT_TRUE(fresh.drawer);
        EXPECT_EQ(Differing(fresh.Draw(kSettle), shown), 0);
    }
    const size_t sprites = kept.drawer->SpriteFramesBuilt();
    const size_t texts = kept.drawer->TextsPlaced();
    const int placements = kept.hud.GetInfo()->Screen().Placements();
    const size_t layouts = LayoutsMade(*kept.drawer);
    const size_t laidOut = LaidOut(*kept.drawer);
    EXPECT_GT(sprites, 10u);
    EXPECT_GT(texts, 8u);
    EXPECT_GT(laidOut, 8u);
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(Differing(kept.Draw(1), shown), 0);
    EXPECT_EQ(kept.drawer->SpriteFramesBuilt(), sprites) << "nothing changed: no frame is built again";
    EXPECT_EQ(kept.drawer->TextsPlaced(), texts);
    EXPECT_EQ(kept.hud.GetInfo()->Screen().Placements(), placements);
    EXPECT_EQ(LayoutsMade(*kept.drawer), layouts) << "nor is any string laid out again";
    EXPECT_EQ(LaidOut(*kept.drawer), laidOut);

    ItemType item;
    item.executeText = "Droid";
    item.infoText = "A droid catches the balls you miss";
    struct Case {
        const char* what;
        std::function<void()> change;
        // Built again in the frame after the change.
        size_t spriteFrames;
        size_t textsPlaced;
        int infoPlacements;
        // Strings the drawer's fonts lay out in that frame.
        size_t layouts;
    };
    const Case cases[] = {
        {"a bar's time", [&] { game->pad.magnetTime = 6.0f; }, 0, 0, 0, 0},
        {"a number", [&] { game->score = 987; }, 0, 1, 0, 1},
        {"a shown item", [&] { kept.hud.ShowItem(item); }, 0, 0, 1, 0},
        // The title, and the gun's count in its field instead of the fuel.
        {"another weapon", [&] { game->pad.SetWeapon(25, PAD_WEAPON_MINIGUN, 0.1f); }, 1, 2, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t spritesBefore = kept.drawer->SpriteFramesBuilt();
        const size_t textsBefore = kept.drawer->TextsPlaced();
        const int placementsBefore = kept.hud.GetInfo()->Screen().Placements();
        const size_t layoutsBefore = LayoutsMade(*kept.drawer);
        c.change();
        const std::vector<Rgba> next = kept.Draw(1);
        EXPECT_GT(Differing(next, shown), 20) << "the change shows";
        EXPECT_EQ(kept.drawer->SpriteFramesBuilt() - spritesBefore, c.spriteFrames);
        EXPECT_EQ(kept.drawer->TextsPlaced() - textsBefore, c.textsPlaced);
        EXPECT_EQ(kept.hud.GetInfo()->Screen().Placements() - placementsBefore, c.infoPlacements);
        EXPECT_EQ(LayoutsMade(*kept.drawer) - layoutsBefore, c.layouts);
        const size_t laidOutNow = LaidOut(*kept.drawer);
        kept.Draw(1);
        EXPECT_EQ(LayoutsMade(*kept.drawer) - layoutsBefore, c.layouts) << "and the next frame lays out nothing";

        HudScreen fresh(*game);
        ASSERT_TRUE(fresh.drawer);
        if (kept.hud.GetInfo()->Screen().text != "")
            fresh.hud.ShowItem(item);
        EXPECT_EQ(Differing(fresh.Draw(kSettle), next), 0) << "the kept frame is the one drawn afresh";
        EXPECT_EQ(laidOutNow, LaidOut(*fresh.drawer)) << "strings no longer drawn are dropped";
        shown = next;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_FALSE(LoggedFailure()) << LogText();
}

} // namespace
