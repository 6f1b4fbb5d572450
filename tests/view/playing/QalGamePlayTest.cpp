// The playing view plays the first shipped level under the virtual display
// from scripted mouse input: the level start and its dialog, play with the
// pad steered under the ball, the level end with its dialog and the next
// level, then a game over whose click asks to leave. A frame of play is
// read back and shows the bricks, the ball, the pad and the HUD.
#include "PlayingFixture.h"
#include "game/Brick.h"
#include "game/BrickType.h"
#include "render/Camera.h"
#include "render/OGL.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

using namespace playing_test;
using gl_pixels::Rgba;

constexpr float kDt = 1.0f / 60.0f;

// To look at the run: with VORLIX_PLAY_SHOTS naming a folder, shows the
// frame and saves what the display shows there as <name>.png.
void SaveShot(const char* name)
{
    const char* folder = std::getenv("VORLIX_PLAY_SHOTS");
    if (!folder)
        return;
    rnd::OGL::GetInstance().Swap();
    const std::string command = std::string("/work/shared/tools/screenshot ") + folder + "/" + name + ".png";
    const int ignored = std::system(command.c_str());
    (void)ignored;
}

class PlayingViewPlay : public PlayingFixture {
protected:
    // Points the cursor so that the frame's mouse move brings the pad under
    // the lowest ball, or to the middle without one.
    void Steer()
    {
        const Ball* lowest = nullptr;
        for (const Ball* ball : game->balls)
            if (!lowest || ball->position.y < lowest->position.y)
                lowest = ball;
        const float target = lowest ? lowest->position.x : game->level.width * 0.5f;
        const float dx = (target - game->pad.position.x) / (game->level.width * settings.mouse);
        script.cursor = Vector2(0.5f + std::clamp(dx, -0.5f, 0.5f), 0.5f);
    }
    void Play(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            Steer();
            Frame(kDt);
        }
    }
    void Click()
    {
        script.held.insert(1);
        Play(1);
        script.held.erase(1);
        Play(1);
    }
    // Plays until the condition holds; false after `frames` frames without.
    template <typename Condition>
    bool PlayUntil(Condition condition, int frames)
    {
        for (int i = 0; i < frames && !condition(); ++i) {
            // A ball left waiting on the pad is launched.
            if (game->pad.HoldsBalls() && i % 20 == 19)
                Click();
            else
                Play(1);
        }
        return condition();
    }
    bool Shown(const char* dialog) const { return Find(dialog) && Find(dialog)->IsVisible(); }
};

// The window pixel of a point of the playing field.
std::array<int, 2> OnScreen(const Vector3& p)
{
    const Vector2 w = rnd::OGL::GetInstance().GetCamera()->Project(p);
    return {int(w.x), int(w.y)};
}

// The frame just drawn, read back whole.
class Frame800 {
public:
    Frame800() : m_pixels(size_t(kWidth) * kHeight)
    {
        glFinish();
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
    }
    // The brightest pixel (sum of red, green and blue) within r pixels.
    int Brightest(const std::array<int, 2>& at, int r) const
    {
        int best = 0;
        for (int y = std::max(0, at[1] - r); y <= std::min(kHeight - 1, at[1] + r); ++y)
            for (int x = std::max(0, at[0] - r); x <= std::min(kWidth - 1, at[0] + r); ++x) {
                const Rgba& p = m_pixels[size_t(y) * kWidth + size_t(x)];
                best = std::max(best, p[0] + p[1] + p[2]);
            }
        return best;
    }
    // The share of pixels in the box that are not black.
    double Covered(int x0, int y0, int x1, int y1) const
    {
        int lit = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all) {
                const Rgba& p = m_pixels[size_t(y) * kWidth + size_t(x)];
                lit += p[0] + p[1] + p[2] > 30;
            }
        return all ? double(lit) / all : 0.0;
    }
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

private:
    std::vector<Rgba> m_pixels;
};

TEST_F(PlayingViewPlay, TheFirstLevelPlaysToItsEndAndAClickAfterTheGameOverLeaves)
{
    // The level start: the dialog stays up until the first click.
    Play(30);
    SaveShot("1-level-start");
    EXPECT_TRUE(Shown("levelInfoDlg"));
    EXPECT_EQ(view->GetLevelStartPhase().phase, 1);
    Click();
    EXPECT_EQ(view->GetLevelStartPhase().phase, 0);
    ASSERT_TRUE(PlayUntil([&] { return !game->balls.empty(); }, 60));
    EXPECT_FALSE(Shown("levelInfoDlg"));

    Play(10);
    SaveShot("2-launched");
    Play(80);
    ASSERT_FALSE(game->balls.empty());
    ASSERT_FALSE(game->bricks.empty());
    {
        // The frame shows every standing brick, the ball and the pad
        // brighter than the night sky behind them, and the HUD column.
        const Frame800 frame;
        const int sky = frame.Brightest(OnScreen(Vector3(2.0f, 12.0f, 0.0f)), 3);
        EXPECT_LT(sky, 250);
        for (const Brick* brick : game->bricks) {
            if (brick->dying)
                continue;
            const std::array<int, 2> at = OnScreen(brick->GetPosition());
            EXPECT_GT(frame.Brightest(at, 2), sky + 150) << "brick " << brick->id << " at " << at[0] << " " << at[1];
        }
        const Ball* ball = game->balls.front();
        EXPECT_GT(frame.Brightest(OnScreen(ball->position), 2), 600) << "ball";
        EXPECT_GT(frame.Brightest(OnScreen(game->pad.position), 12), 600) << "pad";
        EXPECT_GT(frame.Covered(645, 0, 800, 600), 0.95) << "HUD column";
        const int status = frame.Brightest({720, 600 - 50}, 20);
        EXPECT_GT(status, 700) << "the score in the status panel";
    }
    SaveShot("3-play");

    // Level 1 is over once its bricks are gone.
    int k = 0;
    for (Brick* brick : game->bricks)
        if (!brick->GetType()->indestructible && !brick->GetType()->isLight)
            brick->StartDeath(0.02f * float(++k));
    ASSERT_TRUE(PlayUntil([&] { return game->levelEnd; }, 600)) << game->bricks.size();
    Play(2);
    SaveShot("4-level-end");
    EXPECT_TRUE(Shown("endLevelDlg"));
    ASSERT_TRUE(PlayUntil([&] { return game->bricks.empty() && game->balls.empty(); }, 600));
    Click();
    Play(2);
    EXPECT_EQ(CountLines("QalGame::InitLevel : data/levels/level02.lvl\r\n"), 1) << LogText();
    EXPECT_FALSE(Shown("endLevelDlg"));
    EXPECT_TRUE(Shown("levelInfoDlg"));
    EXPECT_EQ(view->GetLevelStartPhase().phase, 1);

    // The last life goes.
    game->lives = 0;
    Click();
    ASSERT_TRUE(PlayUntil([&] { return !game->balls.empty(); }, 60));
    game->balls.front()->position.y = -10.0f;
    ASSERT_TRUE(PlayUntil([&] { return game->gameOver; }, 120));
    Play(2);
    SaveShot("5-game-over");
    EXPECT_TRUE(Shown("gameOverDlg"));
    // Clicks wait for the last ball's explosions to end.
    EXPECT_EQ(view->GetLevelStartPhase().phase, 2);
    Click();
    EXPECT_FALSE(view->IsLeaveRequested());
    ASSERT_TRUE(PlayUntil([&] { return view->GetLevelStartPhase().phase == 0; }, 70));
    Click();
    EXPECT_TRUE(view->IsLeaveRequested());
    EXPECT_EQ(CountLines("Could not"), 0) << LogText();
}

} // namespace
