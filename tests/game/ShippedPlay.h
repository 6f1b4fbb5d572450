#pragma once
// What the headless players of the shipped levels share: the levels of the
// shipped list with the difficulties the menu offers, and where a falling
// ball will meet the pad. The including test target defines
// VORLIX_SOURCE_DIR.
#include "core/Random.h"
#include "game/Ball.h"
#include "game/Game.h"
#include "game/Model.h"
#include "game/Pad.h"
#include "support/TempFolder.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// The difficulties the menu offers.
inline constexpr float kShippedDifficulties[] = {0.75f, 1.0f, 1.5f};

// The level names of the shipped list, in playing order.
inline std::vector<std::string> ShippedLevels()
{
    const std::string list = testing_support::ReadWholeFile(std::string(VORLIX_SOURCE_DIR) + "/data/Levels.xml");
    std::vector<std::string> names;
    const std::string key = "name=\"";
    for (size_t at = list.find(key); at != std::string::npos; at = list.find(key, at + 1)) {
        const size_t start = at + key.size();
        names.push_back(list.substr(start, list.find('"', start) - start));
    }
    return names;
}

// A shipped level started for a fresh profile of that name, at that
// difficulty, with the program's random numbers restarted so that every run
// plays the same; the game is null when the level does not start.
struct ShippedStart {
    std::unique_ptr<Model> model;
    Game* game = nullptr;
};

inline ShippedStart StartShippedLevel(const char* player, const std::string& level, float difficulty)
{
    Random::Program().Restart(1);
    ShippedStart start;
    start.model = Model::Create();
    start.model->AddProfile(player);
    start.game = start.model->CreateGame(level.c_str());
    if (start.game)
        start.game->difficulty = difficulty;
    return start;
}

// The ball a player watches: the lowest of those falling, or the lowest of
// all when none falls; null when no ball is in play.
inline const Ball* LowestBall(const Game& game)
{
    const Ball* lowest = nullptr;
    for (const Ball* ball : game.balls) {
        if (ball->dying)
            continue;
        const bool falling = ball->velocity.y < 0.0f;
        const bool lowestFalling = lowest && lowest->velocity.y < 0.0f;
        if (!lowest || (falling && !lowestFalling) ||
            (falling == lowestFalling && ball->position.y < lowest->position.y))
            lowest = ball;
    }
    return lowest;
}

// The x the ball reaches between the side walls.
inline float FoldBetweenWalls(float x, float lo, float hi)
{
    const float span = hi - lo;
    if (span <= 0.0f)
        return lo;
    float u = std::fmod(x - lo, 2.0f * span);
    if (u < 0.0f)
        u += 2.0f * span;
    return lo + (u > span ? 2.0f * span - u : u);
}

// Where the ball meets the pad's height, bouncing off the side walls on its
// way; where it is now while it is not falling towards the pad.
inline float LandingX(const Game& game, const Ball& ball)
{
    const float r = ball.GetRadius();
    const float contactY = game.pad.position.y + r;
    if (ball.velocity.y < 0.0f && ball.position.y > contactY) {
        const float t = (ball.position.y - contactY) / -ball.velocity.y;
        return FoldBetweenWalls(ball.position.x + ball.velocity.x * t, r + 0.5f, game.level.width - r - 0.5f);
    }
    return ball.position.x;
}
