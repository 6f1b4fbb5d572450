// The playing view on a real game of the first shipped level, in a window
// with the shipped data and sound on the null output: its level start, the
// HUD it lays out, the effects it starts for game events and the
// frame-rate rule, the last-ball sequence, caught items, and what it leaves
// behind when it goes. Its input is in PlayingInputTest.
#include "PlayingFixture.h"
#include "PowerUpTimes.h"
#include "core/Random.h"
#include "game/Brick.h"
#include "game/BrickType.h"
#include "game/DropItem.h"
#include "game/EntityPools.h"
#include "game/Projectile.h"
#include "gui/GridWidget.h"
#include "gui/TextWidget.h"
#include "scene/AttractorList.h"
#include "scene/SceneNode.h"
#include "sound/StreamSource.h"
#include "view/playing/InfoTV.h"
#include "view/playing/InfoWidget.h"
#include "view/playing/LevelInfoDialog.h"
#include "view/playing/PowerGui.h"
#include "view/playing/RiskBar.h"
#include "view/playing/StatusWidget.h"
#include "view/playing/WeaponWidget.h"
#include "view/visuals/BallType.h"
#include "view/visuals/BallVisual.h"
#include "view/visuals/BrickVisual.h"
#include "view/visuals/DebrisInstance.h"
#include "view/visuals/DropVisual.h"
#include "view/visuals/FloatingTextInstance.h"
#include "view/visuals/ItemType.h"

#include <AL/al.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

namespace {

using namespace playing_test;

class PlayingView : public PlayingFixture {
protected:
    // A destructible brick of the level that stands alone, not dying.
    Brick* SomeBrick() const
    {
        for (Brick* brick : game->bricks)
            if (!brick->GetType()->indestructible && !brick->GetType()->isLight && !brick->dying)
                return brick;
        return nullptr;
    }
    // The log from the line that holds the text on; empty when it is not
    // there.
    std::string LogFrom(const std::string& text) const
    {
        const std::string log = LogText();
        const size_t at = log.rfind(text);
        return at == std::string::npos ? std::string() : log.substr(at);
    }
};

TEST_F(PlayingView, TheLevelStartLogsReplaysTheGameAndHoldsTwoSeconds)
{
    EXPECT_EQ(CountLines("QalGame::InitLevel : data/levels/level01.lvl\r\n"), 1) << LogText();
    EXPECT_GE(CountLines("VertexBuffer::LogAllocations allocations "), 2);

    // Every brick of the level and the ball waiting on the pad have their
    // visual, and the visual of a brick has the theme's models.
    ASSERT_FALSE(game->bricks.empty());
    for (const Brick* brick : game->bricks) {
        const BrickVisual* visual = BrickVisual::Table::Get(brick->id);
        ASSERT_NE(visual, nullptr) << brick->id;
        EXPECT_GT(visual->ModelCount(), 0u);
    }
    ASSERT_EQ(game->pad.waiting.size(), 1u);
    EXPECT_NE(BallVisual::Table::Get(game->pad.waiting.front()->id), nullptr);

    const LevelStartPhase phase = view->GetLevelStartPhase();
    EXPECT_EQ(phase.timer, 2.0f);
    EXPECT_EQ(phase.startFlag, 1);
    EXPECT_EQ(phase.phase, 1);

    // The level info dialog is up, on top and modal.
    Widget* dialog = Find("levelInfoDlg");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_EQ(view->GetWindows().GetWindows().back(), dialog);
    EXPECT_TRUE(view->GetWindows().IsModal());
    // The level's number in the level list.
    auto* status = dynamic_cast<StatusWidget*>(Find("game.main.right.statusWidget"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->LevelText().text, "1");
}

// What the application view does once the level has loaded: its first frame
// drawn unseen, a part at a time, so that a loading frame can come between
// the driver's first draws of each shader.
TEST_F(PlayingView, TheFirstFrameDrawsOnceInPartsWhileTheLevelStartStandsStill)
{
    const LevelStartPhase before = view->GetLevelStartPhase();
    const auto lit = [] {
        std::vector<gl_pixels::Rgba> pixels(800 * 600);
        glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return std::count_if(pixels.begin(), pixels.end(),
                             [](const gl_pixels::Rgba& p) { return p[0] + p[1] + p[2] > 24; });
    };
    Clear();
    int parts = 0;
    long litByTheFirst = 0;
    view->DrawOnceInSteps(list, [&] {
        if (++parts == 1)
            litByTheFirst = lit();
        // As the loading frame between two parts does.
        Clear();
    });
    // The background first, over most of the window; then each brick on its
    // own, where it flies in from and where it stands.
    EXPECT_GT(litByTheFirst, 800 * 600 / 2);
    EXPECT_GE(parts, 2 * int(game->bricks.size()) + 1);

    // No time passed and nothing is left registered for the frames between.
    const LevelStartPhase after = view->GetLevelStartPhase();
    EXPECT_EQ(after.timer, before.timer);
    EXPECT_EQ(after.startFlag, before.startFlag);
    EXPECT_EQ(after.phase, before.phase);
    EXPECT_TRUE(AttractorList::Instance().Attractors().empty());
    // The level start runs on from there.
    Frame(0.5f);
    EXPECT_FLOAT_EQ(view->GetLevelStartPhase().timer, 1.5f);
    EXPECT_TRUE(Find("levelInfoDlg")->IsVisible());
}

TEST_F(PlayingView, EveryFileTheViewNamesLoadsWithoutALogLine)
{
    // The barrier with its snow, an acid-eaten brick, both jingles and the
    // level's music all run once.
    game->barrierCount = 1;
    Ball* ball = LaunchBall();
    ASSERT_NE(ball, nullptr);
    ViewFrame(0.02f);
    ball->type.type = 3;
    Brick* brick = SomeBrick();
    ASSERT_NE(brick, nullptr);
    brick->dying = true;
    view->BallHitBrick(brick->id, ball->id);
    for (bool* flag : {&game->gameOver, &game->levelEnd}) {
        *flag = true;
        ViewFrame(0.02f);
        *flag = false;
        ViewFrame(0.02f);
    }
    brick->dying = false;
    ball->type.type = 0;
    const std::string log = LogText();
    for (const char* failure : {"Could not", "could not", "Failed", "Unable", "Refused", "cannot", "not found"})
        EXPECT_EQ(log.find(failure), std::string::npos) << failure << "\n" << log;
}

TEST_F(PlayingView, ASecondLevelStartReplacesEverythingOfTheFirst)
{
    const std::size_t windows = view->GetWindows().GetWindows().size();
    view->InitLevel(kFirstLevel);
    view->InitLevel(kFirstLevel);
    EXPECT_EQ(view->GetWindows().GetWindows().size(), windows);
    EXPECT_EQ(windows, 4u) << "the HUD and the three dialogs";
    auto* dialog = dynamic_cast<LevelInfoDialog*>(Find("levelInfoDlg"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetChildren().size(), 4u);
    for (const Brick* brick : game->bricks)
        EXPECT_NE(BrickVisual::Table::Get(brick->id), nullptr);
}

// --- The HUD at two screen widths -------------------------------------------

struct HudCase {
    int width, height;
    const char* flameLabel;
    int weaponHeight;
    int barHeight;
    float infoScale;
};

class PlayingViewHud : public PlayingFixture, public ::testing::WithParamInterface<HudCase> {
protected:
    int Width() const override { return GetParam().width; }
    int Height() const override { return GetParam().height; }
};

TEST_P(PlayingViewHud, TheColumnScalesWithTheScreenWidth)
{
    const HudCase& c = GetParam();
    auto* weapon = dynamic_cast<WeaponWidget*>(Find("game.main.right.weaponWidget"));
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->GetHeight(), c.weaponHeight);
    game->pad.SetWeapon(30, PAD_WEAPON_FLAME, 0.1f);
    ViewFrame(0.02f);
    EXPECT_EQ(weapon->Title().text, c.flameLabel);

    auto* info = dynamic_cast<InfoWidget*>(Find("game.main.right.infoWidget"));
    ASSERT_NE(info, nullptr);
    EXPECT_NEAR(info->Screen().GetScale(), c.infoScale, 1e-5f);

    struct Bar {
        const char* name;
        const char* label;
        float maximum;
    };
    const Bar bars[] = {
        {"game.main.right.droidWidget", "Droid", 20},          {"game.main.right.magnetoWidget", "Sticky", 20},
        {"game.main.right.crazyBallsWidget", "Crazy", 10},     {"game.main.right.slowmotionWidget", "Slow", 20},
        {"game.main.right.overdriveWidget", "Overdrive", 20},  {"game.main.right.smallBallsWidget", "Small Ball", 10},
        {"game.main.right.bigBallsWidget", "Big Ball", 10},    {"game.main.right.speedyBallsWidget", "Fast ball", 10},
        {"game.main.right.slomoBallsWidget", "Slow ball", 10},
    };
    // The panel holds status, weapon and the bars in this order, top to
    // bottom.
    auto* panel = dynamic_cast<PowerGui*>(Find("game.main.right.powergui"));
    ASSERT_NE(panel, nullptr);
    const std::vector<Widget*>& children = panel->GetChildren();
    ASSERT_EQ(children.size(), 11u);
    EXPECT_EQ(children[0]->GetName(), "game.main.right.statusWidget");
    EXPECT_EQ(children[1], weapon);
    for (size_t i = 0; i < std::size(bars); ++i) {
        SCOPED_TRACE(bars[i].name);
        auto* bar = dynamic_cast<RiskBar*>(children[i + 2]);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetName(), bars[i].name);
        EXPECT_EQ(bar->GetHeight(), c.barHeight);
        EXPECT_EQ(bar->GetMaximum(), bars[i].maximum);
        auto* label = dynamic_cast<TextWidget*>(bar->FindByName(String(bars[i].name) + "." + bars[i].label));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, bars[i].label);
    }

    // The right column takes a fifth of the width; the play area keeps an
    // 8-pixel margin at its top and left.
    Widget* column = Find("game.main.right");
    ASSERT_NE(column, nullptr);
    EXPECT_NEAR(column->GetAbsoluteX(), c.width * 0.79875f, 1.0f);
    EXPECT_EQ(Find("game.main.inner.top")->GetHeight(), 8);
    EXPECT_EQ(Find("game.main.inner.inner.left")->GetWidth(), 8);
}

TEST_F(PlayingView, EachPowerUpBarShowsWhileItsTimeRuns)
{
    enum Bar { kMagneto, kDroid, kSlow, kOverdrive, kCrazy, kSmall, kBig, kFast, kSlowBall };
    const char* const names[] = {
        "game.main.right.magnetoWidget",    "game.main.right.droidWidget",      "game.main.right.slowmotionWidget",
        "game.main.right.overdriveWidget",  "game.main.right.crazyBallsWidget", "game.main.right.smallBallsWidget",
        "game.main.right.bigBallsWidget",   "game.main.right.speedyBallsWidget", "game.main.right.slomoBallsWidget",
    };
    Ball* ball = game->pad.waiting.front();
    struct Case {
        const char* what;
        std::function<void()> set;
        std::set<int> shown;
    };
    const Case cases[] = {
        {"nothing runs", [] {}, {}},
        {"the magnet", [&] { game->pad.magnetTime = 5.0f; }, {kMagneto}},
        {"the droid", [&] { game->SetDroidTime(5.0f); }, {kDroid}},
        {"crazy balls", [&] { game->SetCrazyBallTime(5.0f); }, {kCrazy}},
        {"slow motion", [&] { game->timeScale = 0.5f, game->timeScaleTime = 5.0f; }, {kSlow}},
        {"overdrive", [&] { game->timeScale = 2.0f, game->timeScaleTime = 5.0f; }, {kOverdrive}},
        {"small balls", [&] { ball->SetSizeFactor(0.5f), ball->SetSizeTime(5.0f); }, {kSmall}},
        {"big balls", [&] { ball->SetSizeFactor(1.4f), ball->SetSizeTime(5.0f); }, {kBig}},
        {"fast balls", [&] { game->ballSpeed = 50.0f, game->speedPowerTime = 5.0f; }, {kFast}},
        {"slow balls", [&] { game->ballSpeed = 20.0f, game->speedPowerTime = 5.0f; }, {kSlowBall}},
        // The game's normal speed grew past the level's: a slowed ball that
        // is still faster than the level's speed is a slow ball.
        {"slow balls after the game sped up",
         [&] { game->normalBallSpeed = 60.0f, game->ballSpeed = 45.0f, game->speedPowerTime = 5.0f; },
         {kSlowBall}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EndEveryPowerUp(*game, *ball);
        c.set();
        // Long enough for the panel's slides in and out to end.
        for (int frame = 0; frame < 40; ++frame)
            ViewFrame(0.02f);
        for (int bar = kMagneto; bar <= kSlowBall; ++bar)
            EXPECT_EQ(Find(names[bar])->IsVisible(), c.shown.count(bar) == 1) << names[bar];
    }
    game->timeScale = 1.0f;
}

// The magnet caught again while its bar slides out: the bar turns round
// where it is and comes back, shown in every frame, instead of sliding all
// the way out and in again.
TEST_F(PlayingView, ABarCaughtAgainOnItsWayOutTurnsBack)
{
    Widget* bar = Find("game.main.right.magnetoWidget");
    ASSERT_NE(bar, nullptr);
    game->pad.magnetTime = 5.0f;
    for (int frame = 0; frame < 40; ++frame)
        ViewFrame(0.02f);
    ASSERT_EQ(bar->x, 0);
    game->pad.magnetTime = 0.0f;
    ViewFrame(0.02f);
    // Out from the first frame of its slide.
    EXPECT_GT(bar->x, 0);
    for (int frame = 0; frame < 4; ++frame)
        ViewFrame(0.02f);
    const int turned = bar->x;
    ASSERT_GT(turned, 0);
    ASSERT_LT(turned, bar->GetWidth());

    game->pad.magnetTime = 5.0f;
    int last = turned;
    for (int frame = 0; frame < 30; ++frame) {
        ViewFrame(0.02f);
        ASSERT_TRUE(bar->IsVisible()) << "frame " << frame;
        EXPECT_LE(bar->x, last) << "frame " << frame;
        last = bar->x;
    }
    EXPECT_EQ(bar->x, 0);
}

INSTANTIATE_TEST_SUITE_P(Widths, PlayingViewHud,
                         ::testing::Values(HudCase{800, 600, "Flamer", 89, 74, 0.5f},
                                           HudCase{1024, 768, "Flame Thrower", 108, 90, 0.6f}));

// --- Game events -------------------------------------------------------------

TEST_F(PlayingView, AtTwentyFramesASecondHitsStartNoEffectsButAcidAndDebrisStay)
{
    Ball* ball = LaunchBall();
    ASSERT_NE(ball, nullptr);
    struct Case {
        const char* what;
        float dt;
        int ballType;
        bool dying;
        bool effects;
        bool acid;
        bool debris;
    };
    const Case cases[] = {
        {"acid's fatal hit at 20 fps", 0.05f, 3, true, false, true, false},
        {"a heavy ball at 20 fps", 0.05f, 5, false, false, false, true},
        {"a plain hit at 20 fps", 0.05f, 0, false, false, false, false},
        {"a plain hit at 25 fps", 0.04f, 0, false, true, false, false},
        {"acid's fatal hit at 25 fps", 0.04f, 3, true, true, true, false},
        {"a heavy ball at 25 fps", 0.04f, 5, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Brick* brick = SomeBrick();
        ASSERT_NE(brick, nullptr);
        ViewFrame(c.dt);
        EffectInstances::Get().Clear();
        ball->type.type = c.ballType;
        brick->dying = c.dying;
        ball->position = brick->GetPosition() + Vector3(1.5f, 0.0f, 0.0f);
        view->BallHitBrick(brick->id, ball->id);

        const BrickVisual* visual = BrickVisual::Table::Get(brick->id);
        ASSERT_NE(visual, nullptr);
        const SceneNode* acid = visual->GetAttachedNode();
        EXPECT_EQ(acid != nullptr, c.acid);
        if (acid) {
            ASSERT_EQ(acid->GetChildren().size(), 1u) << "the acid model hangs under the node";
            EXPECT_FALSE(acid->GetChildren().front()->GetChildren().empty()) << "acid.hi loaded";
        }
        int debris = 0, others = 0;
        for (const std::unique_ptr<EffectInstance>& instance : EffectInstances::Get().Instances()) {
            if (const auto* piece = dynamic_cast<const DebrisInstance*>(instance.get())) {
                ++debris;
                // Thrown away from the ball's side of the brick: to the right.
                EXPECT_GT(piece->GetVelocity().x, 0.0f);
            } else {
                ++others;
            }
        }
        EXPECT_EQ(debris, c.debris ? 1 : 0);
        EXPECT_EQ(others > 0, c.effects);
        // The brick goes, so that the next case has a fresh one.
        brick->dying = false;
        view->RemoveBrick(brick->id);
        game->bricks.remove(brick);
        Brick::GiveBack(brick);
    }
    ball->type.type = 0;
}

TEST_F(PlayingView, SlowMotionSlowsTheFieldButNotTheHud)
{
    constexpr float kDt = 0.04f;
    auto* info = dynamic_cast<InfoWidget*>(Find("game.main.right.infoWidget"));
    ASSERT_NE(info, nullptr);
    for (float scale : {1.0f, 0.25f, 2.0f}) {
        SCOPED_TRACE(scale);
        game->SpawnPowerUp(0, 5, Vector3(20.0f, 60.0f, 0.0f));
        ASSERT_FALSE(game->items.empty());
        const DropVisual* drop = DropVisual::Table::Get(game->items.back()->id);
        ASSERT_NE(drop, nullptr);
        info->SetText("text");
        game->timeScale = scale;
        ViewFrame(kDt);
        EXPECT_FLOAT_EQ(drop->GetTime(), kDt * scale);
        EXPECT_FLOAT_EQ(info->GetShowTime(), InfoWidget::kShowTime - kDt);
        game->timeScale = 1.0f;
    }
}

TEST_F(PlayingView, EventsWithIdsOutsideTheTablesChangeNothing)
{
    ViewFrame(0.02f);
    EXPECT_FALSE(view->SpawnPowerUp(0, -1, Vector3()));
    EXPECT_FALSE(view->SpawnPowerUp(0, 32, Vector3()));
    EXPECT_EQ(DropVisual::Table::Get(0), nullptr);
    EXPECT_TRUE(view->SpawnPowerUp(0, 31, Vector3()));
    EXPECT_NE(DropVisual::Table::Get(0), nullptr);
    EXPECT_TRUE(view->RemovePowerUp(0));
    EXPECT_EQ(DropVisual::Table::Get(0), nullptr);

    // Removals of visuals that do not exist, twice over, and ids off the
    // pools: nothing is deleted twice.
    for (int id : {0, 0, -1, 5000}) {
        EXPECT_TRUE(view->RemovePowerUp(id));
        EXPECT_TRUE(view->ProjectileRemoved(id));
        EXPECT_TRUE(view->RemoveBrick(id));
        EXPECT_TRUE(view->BallRemoved(id + 200));
        EXPECT_TRUE(view->ItemCaught(id));
        EXPECT_TRUE(view->BallHitBrick(id, id));
    }
    EXPECT_TRUE(view->ItemCaught(32));
    EXPECT_TRUE(view->ItemCaught(-1));
    // A ball of a type no table has bounces without effects.
    Ball* ball = LaunchBall();
    ASSERT_NE(ball, nullptr);
    ball->type.type = 9;
    EXPECT_TRUE(view->BallHitWall(ball->id));
    EXPECT_TRUE(view->BallHitPad(ball->id, false));
    EXPECT_TRUE(view->BallLost(ball->id));
    EXPECT_TRUE(view->BallHitBrick(SomeBrick()->id, ball->id));
    ball->type.type = 0;
    EXPECT_FALSE(view->MoveBrick(0, Matrix4()));
    ViewFrame(0.02f);
}

TEST_F(PlayingView, CatchingAnItemShowsItsTextAndFillsTheInfoPanel)
{
    auto* info = dynamic_cast<InfoWidget*>(Find("game.main.right.infoWidget"));
    ASSERT_NE(info, nullptr);
    for (int power : {5, 31}) {
        SCOPED_TRACE(power);
        const ItemType* item = ItemType::Get(power);
        ASSERT_NE(item, nullptr);
        ASSERT_FALSE(item->executeText.empty());
        EffectInstances::Get().Clear();
        ASSERT_TRUE(view->ItemCaught(power));
        const FloatingTextInstance* text = nullptr;
        int sounds = 0;
        for (const std::unique_ptr<EffectInstance>& instance : EffectInstances::Get().Instances()) {
            if (const auto* t = dynamic_cast<const FloatingTextInstance*>(instance.get()))
                text = t;
            else
                ++sounds;
        }
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetText(), power == 31 ? String("") : item->executeText);
        EXPECT_EQ(sounds, 1);
        EXPECT_EQ(info->Screen().title, item->executeText);
        EXPECT_EQ(info->Screen().text, item->infoText);
        EXPECT_NE(info->Screen().model, nullptr);
    }
}

TEST_F(PlayingView, LosingTheLastBallSetsOffSevenExplosionsAlongTheHiddenPad)
{
    Ball* ball = LaunchBall();
    ASSERT_NE(ball, nullptr);
    ASSERT_EQ(game->balls.size(), 1u);
    ASSERT_FALSE(game->pad.HoldsBalls());
    constexpr float kDt = 0.04f;
    ViewFrame(kDt);
    // The second-to-last ball starts nothing.
    game->balls.push_back(Ball::Create());
    view->BallRemoved(game->balls.back()->id);
    EXPECT_NE(view->GetLevelStartPhase().phase, 2);
    Ball::GiveBack(game->balls.back());
    game->balls.pop_back();

    ball->position.y = -10.0f;
    model->Update(kDt);
    ASSERT_TRUE(game->balls.empty());
    EXPECT_EQ(view->GetLevelStartPhase().phase, 2);
    EXPECT_EQ(view->GetLevelStartPhase().timer, 1.0f);

    const auto padDrawn = [] { return !AttractorList::Instance().Attractors().empty(); };
    float t = 0.0f;
    while (t < 0.95f) {
        ViewFrame(kDt);
        t += kDt;
        EXPECT_EQ(view->GetLevelStartPhase().phase, 2) << t;
        EXPECT_FALSE(padDrawn()) << t;
    }
    ViewFrame(kDt);
    ViewFrame(kDt);
    EXPECT_EQ(view->GetLevelStartPhase().phase, 0);
    EXPECT_TRUE(padDrawn());

    CloseView();
    EXPECT_EQ(CountLines("Explosion Effects ( 7 uses )"), 1) << LogText();
}

TEST_F(PlayingView, GoingAwayItWritesTheEffectDumpFirstAndLeavesTheGame)
{
    Ball* ball = LaunchBall();
    ASSERT_NE(ball, nullptr);
    ViewFrame(0.02f);
    // Ball types are process-wide: their lists count the uses of every view
    // the process had.
    const BallType* ballType = BallType::Get(ball->type.type);
    ASSERT_NE(ballType, nullptr);
    const int wallUses = ballType->wallBounceEffects.GetUseCount();
    view->BallHitWall(ball->id);
    view->BallHitWall(ball->id);
    const size_t before = LogText().size();
    // Still attached: the view takes itself off the game.
    ASSERT_EQ(game->GetListeners().Count(), 1);
    view.reset();
    EXPECT_EQ(game->GetListeners().Count(), 0);
    for (int i = 0; i < 5; ++i)
        model->Update(0.02f);
    const std::string log = LogText().substr(before);
    const size_t dump = log.find("******** Effect dump ************\r\n");
    ASSERT_NE(dump, std::string::npos) << log;
    EXPECT_NE(log.find(" (wall bounce) ( " + std::to_string(wallUses + 2) + " uses )", dump), std::string::npos) << log;
    const size_t end = log.find("********************\r\n", dump);
    ASSERT_NE(end, std::string::npos);
    EXPECT_NE(log.find("VertexBuffer::LogAllocations", end), std::string::npos) << "after the dump";
    EXPECT_EQ(log.find("VertexBuffer::LogAllocations"), log.find("VertexBuffer::LogAllocations", end));
    EXPECT_EQ(EffectInstances::Get().Count(), 0u);
    for (const Brick* brick : game->bricks)
        EXPECT_EQ(BrickVisual::Table::Get(brick->id), nullptr);
}

// --- Music, backgrounds and a failing start ---------------------------------

TEST_F(PlayingView, ALevelWithoutMusicOrBackgroundPlaysOnSilently)
{
    struct Case {
        const char* what;
        int music;
        int background;
    };
    const Case cases[] = {{"no track of that number", 7, 0}, {"negative numbers", -1, -1}, {"no backdrop", 0, 42}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->level.music = c.music;
        game->level.background = c.background;
        view->InitLevel(kFirstLevel);
        for (bool over : {false, true})
            for (bool end : {false, true}) {
                game->gameOver = over;
                game->levelEnd = end;
                ViewFrame(0.02f);
                ViewFrame(0.02f);
            }
        game->gameOver = game->levelEnd = false;
        ViewFrame(0.02f);
    }
    EXPECT_EQ(CountLines("Could not load music"), 0);
}

// The game-over and end-level dialogs hold the level music paused while the
// frames go on: it keeps its place in the track instead of being started
// over, and decoded afresh, in every frame.
TEST_F(PlayingView, TheMusicHeldUnderTheClosingDialogsKeepsItsPlace)
{
    const sound::StreamSource* stream = view->GetMusic().GetStream();
    ASSERT_NE(stream, nullptr) << LogText();
    auto played = [&] {
        ALint samples = -1;
        alGetSourcei(stream->GetId(), AL_SAMPLE_OFFSET, &samples);
        return samples;
    };
    struct Case {
        const char* dialog;
        bool Game::*phase;
    };
    for (const Case& c : {Case{"game over", &Game::gameOver}, Case{"level end", &Game::levelEnd}}) {
        SCOPED_TRACE(c.dialog);
        // Some way into one of the stream's buffers and far from its end,
        // where the next buffer would count from 0 again.
        ALint reached = -1;
        ASSERT_TRUE(sound_test::WaitFor(
            [&] {
                reached = played();
                return reached >= 4000 && reached < 16000;
            },
            60.0, [&] { ViewFrame(0.02f); }));
        game->*c.phase = true;
        for (int frame = 0; frame < 5; ++frame) {
            ViewFrame(0.02f);
            EXPECT_GE(played(), reached) << "frame " << frame;
        }
        game->*c.phase = false;
        ViewFrame(0.02f);
    }
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(PlayingView, AMusicFileThatDoesNotOpenIsLoggedAndTheLevelPlaysWithout)
{
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(work.Path()) / "data/test");
    testing_support::WriteWholeFile(fs::path(work.Path()) / "data/test/theme.xml",
                                    "<xml><theme><music><file file=\"data/test/none.ogg\" /></music></theme></xml>");
    game->description.theme = "data/test/theme.xml";
    game->level.music = 0;
    view->InitLevel(kFirstLevel);
    EXPECT_EQ(CountLines("QalGame::InitLevel : Could not load music 'data/test/none.ogg'\r\n"), 1) << LogText();
    game->gameOver = true;
    ViewFrame(0.02f);
    game->gameOver = false;
    ViewFrame(0.02f);
    // A theme name that leaves the data folder is refused.
    game->description.theme = "../theme.xml";
    view->InitLevel(kFirstLevel);
    EXPECT_EQ(CountLines("Refused file name '../theme.xml'"), 1) << LogText();
}

TEST_F(PlayingView, WithoutTheGuiSkinTheViewIsNotMade)
{
    CloseView();
    PackageList::Instance().Clear();
    std::unique_ptr<QalGame> broken(QalGame::Create(game, game, &settings));
    EXPECT_EQ(broken, nullptr);
    EXPECT_EQ(CountLines("MenuDrawer::Create : Could not load 'data/gui/gui.shader'"), 1) << LogText();
}

} // namespace
