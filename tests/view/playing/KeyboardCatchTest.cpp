// Every shipped level, on each difficulty the menu offers, played headless
// with the arrow keys only, as the playing view moves the pad for them: a
// player who presses towards where the falling ball will land and lets go
// once the pad is under it. At the slider's lowest key sensitivity (what
// older settings files hold) and at the default, the keyboard keeps the
// ball in play: no life is lost.
#include "game/Ball.h"
#include "game/Game.h"
#include "game/LogCapture.h"
#include "game/Model.h"
#include "game/Pad.h"
#include "game/QuietGameListener.h"
#include "game/ShippedPlay.h"
#include "game/WorkingFolder.h"
#include "support/TempFolder.h"
#include "view/playing/KeySteering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Long enough for the balls of every level to speed up to what they reach.
constexpr float kPlayTime = 90.0f;
const float kSensitivities[] = {1.0f, KeySteering::kDefaultSensitivity};

struct Case {
    std::string level;
    float difficulty;
    float sensitivity;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.level << " at difficulty " << c.difficulty << ", key sensitivity " << c.sensitivity;
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const std::string& level : ShippedLevels())
        for (float difficulty : kShippedDifficulties)
            for (float sensitivity : kSensitivities)
                cases.push_back({level, difficulty, sensitivity});
    return cases;
}

// Hears the pad's contacts and the last ball of a life falling beside it.
class Watch : public QuietGameListener {
public:
    // Longer than any ball takes to fall from the bricks to the pad.
    static constexpr float kFall = 3.0f;

    int padHits = 0;
    std::vector<std::string> lost;
    const Game* game = nullptr;
    float lastTwoBalls = -kFall;

    // After each frame: when there last were two balls or more in play.
    void Check()
    {
        int inPlay = 0;
        for (const Ball* ball : game->balls)
            inPlay += ball->dying ? 0 : 1;
        if (inPlay > 1)
            lastTwoBalls = game->levelTime;
    }

    bool BallHitPad(int, bool) override
    {
        ++padHits;
        return true;
    }
    // The last ball in play lost beside the pad: a life gone because the
    // keys could not bring the pad under it. A ball of several lost while
    // the pad saves the lowest is a choice the player had to make.
    bool BallLost(int ballId) override
    {
        int others = 0;
        float x = 0.0f, r = 0.0f;
        for (const Ball* ball : game->balls) {
            others += ball->id != ballId && !ball->dying ? 1 : 0;
            if (ball->id == ballId) {
                x = ball->position.x;
                r = ball->GetRadius();
            }
        }
        // Only a ball the pad did not reach in time counts here, and only one
        // that fell alone: of two balls falling far apart one may be lost.
        const float off = x - game->pad.position.x;
        if (others > 0 || std::fabs(off) <= game->pad.GetHalfWidth() + r || game->levelTime - lastTwoBalls < kFall)
            return true;
        std::ostringstream what;
        what << "the last ball at " << game->levelTime << " s, " << off << " from the pad";
        lost.push_back(what.str());
        return true;
    }
};

// The player at the keyboard: follows the lowest ball, pressing towards the
// point where it will meet the pad, and hits it with a spread of points on
// the pad so that it goes on to the bricks.
class KeyboardPlayer {
public:
    explicit KeyboardPlayer(float sensitivity) : m_sensitivity(sensitivity) {}

    void Play(Game& game, int padHits)
    {
        int direction = 0;
        if (const Ball* ball = LowestBall(game)) {
            const float x = LandingX(game, *ball);
            const float spread = float(padHits % 5 - 2) * 0.3f;
            const float off = x - spread * game.pad.GetHalfWidth() - game.pad.position.x;
            if (std::fabs(off) > 0.5f)
                direction = off < 0.0f ? -1 : 1;
            // Reversed controls: the player sees the pad go the other way.
            if (game.pad.controlFactor < 0.0f)
                direction = -direction;
        }
        const float move = m_keys.Step(direction, m_sensitivity, kFrame);
        if (direction != 0)
            game.MovePad(move);
        game.SetInputFlags(GAME_INPUT_LAUNCH | GAME_INPUT_CONTINUE);
    }

private:
    KeySteering m_keys;
    float m_sensitivity;
};

class KeyboardCatch : public ::testing::TestWithParam<Case> {
protected:
    LogCapture log;
    testing_support::TempFolder user{true};
    WorkingFolder here{VORLIX_SOURCE_DIR};
};

TEST_P(KeyboardCatch, NoLifeIsLost)
{
    const Case& c = GetParam();
    ShippedStart start = StartShippedLevel("Keyboard", c.level, c.difficulty);
    ASSERT_NE(start.game, nullptr);
    Model* model = start.model.get();
    Game* game = start.game;
    Watch watch;
    watch.game = game;
    ASSERT_TRUE(model->AttachToGame(&watch));
    KeyboardPlayer player(c.sensitivity);
    while (!game->levelEnd && !game->gameOver && game->levelTime < kPlayTime && watch.lost.empty()) {
        player.Play(*game, watch.padHits);
        model->Update(kFrame);
        watch.Check();
    }
    EXPECT_TRUE(watch.lost.empty()) << watch.lost.front() << " after " << watch.padHits << " catches";
    EXPECT_GT(watch.padHits, 0);
    model->RemoveFromGame(&watch);
}

INSTANTIATE_TEST_SUITE_P(Shipped, KeyboardCatch, ::testing::ValuesIn(Cases()), [](const auto& info) {
    std::string name = info.param.level;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    const float d = info.param.difficulty;
    name += d < 1.0f ? "_easy" : (d > 1.0f ? "_hard" : "_medium");
    return name + (info.param.sensitivity <= 1.0f ? "_slowest_keys" : "_default_keys");
});

} // namespace
