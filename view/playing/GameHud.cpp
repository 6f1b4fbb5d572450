/*
 * Builds the right column's widgets and carries the game's state into them. Build has to run
 * first, since StartLevel, ShowItem and Update use the widget pointers without a check. Each
 * Update feeds the status and weapon panels, then the bars and the info panel through FeedBars,
 * and the power-up panel last, so that it works on this frame's values. Opposite power-ups share
 * one timer in the game, so FeedBars also decides which bar of such a pair shows.
 */
#include "view/playing/GameHud.h"

#include "game/Game.h"
#include "game/Model.h"
#include "gui/GridWidget.h"
#include "scene/SceneNode.h"
#include "view/playing/InfoWidget.h"
#include "view/playing/PowerGui.h"
#include "view/playing/RiskBar.h"
#include "view/playing/StatusWidget.h"
#include "view/playing/WeaponWidget.h"
#include "view/visuals/ItemType.h"

#include <algorithm>

namespace {

struct BarRow {
    const char* name;
    const char* label;
    float maximum;
};
// In the order of GameHud::Bar.
constexpr BarRow kBarRows[] = {
    {"game.main.right.magnetoWidget", "Sticky", 20},     {"game.main.right.droidWidget", "Droid", 20},
    {"game.main.right.slowmotionWidget", "Slow", 20},    {"game.main.right.overdriveWidget", "Overdrive", 20},
    {"game.main.right.crazyBallsWidget", "Crazy", 10},   {"game.main.right.smallBallsWidget", "Small Ball", 10},
    {"game.main.right.bigBallsWidget", "Big Ball", 10},  {"game.main.right.speedyBallsWidget", "Fast ball", 10},
    {"game.main.right.slomoBallsWidget", "Slow ball", 10},
};

} // namespace

GameHud::GameHud(Game& game) : m_game(game) {}

GridWidget* GameHud::Build(float width)
{
    const float right = width * kColumnShare;
    // A screen 800 wide gives a column of 161 pixels and a scale of about 1.25; from about 960 on
    // the cap of 1.5 holds.
    const float scale = std::min(right * 0.00776397f, 1.5f);
    m_panel = new PowerGui;
    m_status = new StatusWidget(&m_game);
    m_weapon = new WeaponWidget(scale, width > 800.0f ? "Flame Thrower" : "Flamer", &m_game.pad);
    // The index is both the Bar value and the table row, so a new bar needs its row at the same
    // position.
    for (int i = 0; i < kBars; ++i)
        m_bars[i] = new RiskBar(kBarRows[i].name, kBarRows[i].label, kBarRows[i].maximum, scale);
    // At 800 pixels this comes to about 0.47, which InfoTV raises to its minimum of 0.5.
    m_info = new InfoWidget(right * 0.00388199f * 0.75f);

    GridWidget* column = new GridWidget("game.main.right", 0, 0, 0, 0, 2, 1);
    column->SetColumn(0, 1.0f, 0, 0, 0);
    column->SetRow(0, 0.7f, 0, 0, 0);
    column->SetRow(1, 0.3f, 0, 0, 0);
    column->SetCell(1, 0, m_info, 192);
    column->SetCell(0, 0, m_panel, 192);
    // Top to bottom in the panel.
    m_panel->AddChild(m_status);
    m_panel->AddChild(m_weapon);
    for (Bar bar : {kDroid, kMagneto, kCrazyBalls, kSlowMotion, kOverdrive, kSmallBalls, kBigBalls, kSpeedyBalls,
                    kSlowBalls})
        m_panel->AddChild(m_bars[bar]);
    return column;
}

void GameHud::StartLevel()
{
    // SetText also restarts the panel's show and fade timers.
    m_info->SetText("");
    m_info->SetTitle("");
    m_info->SetModel(nullptr);
    // Without a model the status panel keeps the number it had.
    if (const Model* model = m_game.GetOwner())
        m_status->SetLevel(model->levelList.IndexOf(m_game.level.levelFile) + 1);
}

void GameHud::ShowItem(ItemType& item)
{
    m_info->SetTitle(item.executeText);
    m_info->SetText(item.infoText);
    m_info->SetModel(item.file.GetInstanceCopy());
}

void GameHud::Update(float dt)
{
    m_status->Update(dt);
    m_weapon->Update(dt);
    FeedBars(dt);
    m_panel->Update(dt);
}

void GameHud::FeedBars(float dt)
{
    const Game& game = m_game;
    m_bars[kMagneto]->SetRemaining(dt, game.pad.magnetTime);
    m_bars[kDroid]->SetRemaining(dt, game.GetDroidTime());
    // Both bars get the same time; the time scale further down picks the visible one.
    m_bars[kSlowMotion]->SetRemaining(dt, game.timeScaleTime);
    m_bars[kOverdrive]->SetRemaining(dt, game.timeScaleTime);

    // The speed bars measure against the game's normal speed, which grows
    // during a level; the level's start speed would show a slowed ball as
    // a fast one once the game has sped up.
    const float speed = game.GetBallSpeed();
    const float normal = game.GetNormalBallSpeed();
    const float speedTime = game.speedPowerTime;
    // With a normal speed of 10, a ball at 12 gives the slow bar 0 and the fast bar the time left.
    // At exactly 10 both get the time.
    m_bars[kSlowBalls]->SetRemaining(dt, speed > normal ? 0.0f : speedTime);
    m_bars[kSpeedyBalls]->SetRemaining(dt, speed < normal ? 0.0f : speedTime);

    const float size = game.GetBallSize();
    const float sizeTime = game.GetBallSizeTimeLeft();
    // A size of exactly 1 empties both bars.
    m_bars[kSmallBalls]->SetRemaining(dt, size < 1.0f ? sizeTime : 0.0f);
    m_bars[kBigBalls]->SetRemaining(dt, size > 1.0f ? sizeTime : 0.0f);

    // The info panel's timers advance here, once a frame; a second call elsewhere would shorten
    // its display.
    m_info->Update(dt);

    // At a scale of exactly 1, or with no time left, the visibility of both bars stays as it was.
    if (game.timeScaleTime > 0.0f) {
        if (game.timeScale > 1.0f) {
            m_bars[kSlowMotion]->Hide();
            m_bars[kOverdrive]->Show();
        } else if (game.timeScale < 1.0f) {
            m_bars[kSlowMotion]->Show();
            m_bars[kOverdrive]->Hide();
        }
    }
    // A ball at exactly normal speed counts as slow here, so one bar of the pair is shown while
    // the time runs.
    if (speedTime > 0.0f) {
        const bool fast = speed > normal;
        (fast ? m_bars[kSpeedyBalls] : m_bars[kSlowBalls])->Show();
        (fast ? m_bars[kSlowBalls] : m_bars[kSpeedyBalls])->Hide();
    }
    m_bars[kCrazyBalls]->SetRemaining(dt, game.GetCrazyBallTime());
}
