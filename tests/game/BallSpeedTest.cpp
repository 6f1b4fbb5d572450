// The ball's speed over a long level read from its file: it grows with the
// level's acceleration only while a ball is in play, and never beyond the
// level's maximum speed (scaled by the difficulty, as every ball speed is).
#include "LogCapture.h"
#include "WorkingFolder.h"
#include "game/Ball.h"
#include "game/Game.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kNormalSpeed = 30.0f;
constexpr float kMaxSpeed = 60.0f;
// Fast enough to reach the maximum within seconds.
constexpr float kAcceleration = 5.0f;
// Long enough that the speed would be far past the maximum without its cap.
constexpr float kLongLevel = 120.0f;

// A level without gravity, so that a ball moves exactly at the game's ball
// speed, and with one plain brick in the top corner that no ball here
// reaches, so that the level never ends.
class BallSpeed : public ::testing::Test {
protected:
    BallSpeed()
    {
        std::filesystem::create_directories("data/levels");
        std::filesystem::copy_file(std::string(VORLIX_SOURCE_DIR) + "/data/gamedescription.game",
                                   "data/gamedescription.game");
        testing_support::WriteWholeFile(
            "data/levels/long.lvl",
            "<xml><level normalspeed=" + std::to_string(kNormalSpeed) + " maxspeed=" + std::to_string(kMaxSpeed) +
                " acceleration=" + std::to_string(kAcceleration) +
                " gravity=0><bricks>"
                "<brick type=0 x=56 y=71 z=0 r00=1 r11=1 r22=1 group=0 />"
                "</bricks></level></xml>");
        game = Game::Create("data/gamedescription.game", "data/levels/long.lvl", nullptr);
    }

    // The speed the ball moved at in the last frame.
    static float SpeedOf(const Ball& ball) { return ball.velocity.Length(); }

    LogCapture log;
    testing_support::TempFolder work;
    WorkingFolder here{work.Path()};
    std::unique_ptr<Game> game;
};

class BallSpeedOnDifficulty : public BallSpeed, public ::testing::WithParamInterface<float> {};

TEST_P(BallSpeedOnDifficulty, ABallInALongLevelNeverExceedsTheMaximumSpeed)
{
    ASSERT_NE(game, nullptr);
    game->difficulty = GetParam();
    game->SetInputFlags(GAME_INPUT_LAUNCH);
    game->Update(kFrame);
    ASSERT_EQ(game->balls.size(), 1u);
    // Straight up and down between the top wall and a barrier that lasts,
    // away from the pad and the brick: every bounce keeps the speed.
    Ball* ball = game->balls.front();
    ball->SetPosition(Vector3(40.0f, 30.0f, 0.0f));
    ball->SetVelocity(Vector3(0.0f, 1.0f, 0.0f));
    game->barrierCount = 1 << 30;

    const float limit = GetParam() * kMaxSpeed;
    float fastest = 0.0f;
    for (float t = 0.0f; t < kLongLevel; t += kFrame) {
        game->Update(kFrame);
        ASSERT_EQ(game->balls.size(), 1u) << "lost at " << t << " s";
        fastest = std::max(fastest, SpeedOf(*ball));
    }
    EXPECT_LE(fastest, limit * 1.0001f);
    // It got there: the level's acceleration ran all the time.
    EXPECT_GE(SpeedOf(*ball), limit * 0.9999f);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, BallSpeedOnDifficulty, ::testing::Values(0.75f, 1.0f, 1.5f));

TEST_F(BallSpeed, NoBallInPlayMeansNoAcceleration)
{
    ASSERT_NE(game, nullptr);
    // The ball waits on the pad for most of a minute: the level's clock runs,
    // but with no ball in play the speed must not grow.
    for (float t = 0.0f; t < 50.0f; t += kFrame)
        game->Update(kFrame);
    ASSERT_TRUE(game->balls.empty());
    ASSERT_EQ(game->pad.waiting.size(), 1u);

    game->SetInputFlags(GAME_INPUT_LAUNCH);
    game->Update(kFrame);
    ASSERT_EQ(game->balls.size(), 1u);
    // Launched at the normal speed, grown by this one frame in play.
    EXPECT_NEAR(SpeedOf(*game->balls.front()), kNormalSpeed + kFrame * kAcceleration, 1e-3f);
}

} // namespace
