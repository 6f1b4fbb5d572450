// The HUD column on its own against a real game on the shipped first level:
// what each timer bar shows of the game's times after a frame, which of two
// opposite bars shows, the status panel's numbers, and the info panel
// filled by a caught item and emptied by a level start.
#include "HudFixture.h"
#include "PowerUpTimes.h"
#include "game/Ball.h"
#include "gui/GridWidget.h"
#include "gui/TextWidget.h"
#include "view/playing/FillBar.h"
#include "view/playing/GameHud.h"
#include "view/playing/InfoTV.h"
#include "view/playing/InfoWidget.h"
#include "view/playing/RiskBar.h"
#include "view/playing/StatusWidget.h"
#include "view/visuals/ItemType.h"

#include <functional>
#include <map>

namespace {

class GameHudTest : public HudFixture {
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        hud = std::make_unique<GameHud>(*game);
        // Laid out in the fifth of the screen the playing view gives it; the
        // window stack owns it, as the playing view's does.
        GridWidget* column = hud->Build(float(kWidth));
        column->width = int(kWidth * GameHud::kColumnShare);
        column->height = kHeight;
        column->Layout();
        windows.Push(column);
    }
    void TearDown() override
    {
        hud.reset();
        HudFixture::TearDown();
    }
    std::unique_ptr<GameHud> hud;
};

TEST_F(GameHudTest, EachBarShowsItsShareOfTheGamesTimeAndOneOfTwoOppositeBarsShows)
{
    using Bar = GameHud::Bar;
    ASSERT_FALSE(game->pad.waiting.empty());
    Ball* ball = game->pad.waiting.front();
    struct Case {
        const char* what;
        std::function<void()> set;
        // The bars shown, with their filled share; every other bar hidden.
        std::map<Bar, float> shown;
    };
    const Case cases[] = {
        {"nothing runs", [] {}, {}},
        {"a quarter of the magnet", [&] { game->pad.magnetTime = 5.0f; }, {{GameHud::kMagneto, 0.25f}}},
        {"half the droid", [&] { game->SetDroidTime(10.0f); }, {{GameHud::kDroid, 0.5f}}},
        {"crazy balls", [&] { game->SetCrazyBallTime(5.0f); }, {{GameHud::kCrazyBalls, 0.5f}}},
        {"slow motion", [&] { game->timeScale = 0.5f, game->timeScaleTime = 10.0f; }, {{GameHud::kSlowMotion, 0.5f}}},
        {"overdrive", [&] { game->timeScale = 2.0f, game->timeScaleTime = 5.0f; }, {{GameHud::kOverdrive, 0.25f}}},
        // Back at normal time with time left, neither bar is put away.
        {"time scale at one",
         [&] { game->timeScaleTime = 5.0f; },
         {{GameHud::kSlowMotion, 0.25f}, {GameHud::kOverdrive, 0.25f}}},
        {"small balls", [&] { ball->SetSizeFactor(0.5f), ball->SetSizeTime(5.0f); }, {{GameHud::kSmallBalls, 0.5f}}},
        {"big balls", [&] { ball->SetSizeFactor(1.4f), ball->SetSizeTime(2.5f); }, {{GameHud::kBigBalls, 0.25f}}},
        {"fast balls",
         [&] { game->ballSpeed = game->normalBallSpeed * 1.5f, game->speedPowerTime = 5.0f; },
         {{GameHud::kSpeedyBalls, 0.5f}}},
        {"slow balls, full at the maximum",
         [&] { game->ballSpeed = game->normalBallSpeed * 0.5f, game->speedPowerTime = 12.0f; },
         {{GameHud::kSlowBalls, 1.0f}}},
        // Speed time left at the normal speed: the slow bar stands for it.
        {"speed time at the normal speed", [&] { game->speedPowerTime = 5.0f; }, {{GameHud::kSlowBalls, 0.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EndEveryPowerUp(*game, *ball);
        c.set();
        // A bar put away slides out over half a second, shown until it is
        // out.
        for (int frame = 0; frame < 30; ++frame)
            hud->Update(0.02f);
        for (int i = 0; i < GameHud::kBars; ++i) {
            const Bar bar = Bar(i);
            RiskBar* widget = hud->GetBar(bar);
            SCOPED_TRACE(widget->GetName().c_str());
            const auto shown = c.shown.find(bar);
            ASSERT_EQ(widget->IsVisible(), shown != c.shown.end());
            if (shown != c.shown.end()) {
                EXPECT_NEAR(widget->GetBar()->GetValue(), shown->second, 1e-5f);
            }
        }
    }
    game->timeScale = 1.0f;
}

TEST_F(GameHudTest, TheStatusFollowsTheGameAndTheInfoPanelTheLastItemUntilALevelStarts)
{
    game->score = 4321;
    game->lives = 2;
    hud->Update(0.02f);
    EXPECT_EQ(hud->GetStatus()->ScoreText().text, "4321");
    EXPECT_EQ(hud->GetStatus()->LivesText().text, "2");

    ItemType item;
    item.executeText = "Droid";
    item.infoText = "A droid catches the balls you miss";
    item.file.SetDoLoad(true);
    item.file.SetFile("data/particle/acid/acid.hi");
    hud->ShowItem(item);
    const InfoTV& screen = hud->GetInfo()->Screen();
    EXPECT_EQ(screen.title, "Droid");
    EXPECT_EQ(screen.text, "A droid catches the balls you miss");
    EXPECT_NE(screen.model, nullptr) << LogText();

    hud->StartLevel();
    EXPECT_EQ(screen.title, "");
    EXPECT_EQ(screen.text, "");
    EXPECT_EQ(screen.model, nullptr);
    // The first shipped level is the first of the level list.
    EXPECT_EQ(hud->GetStatus()->LevelText().text, "1");
}

} // namespace
