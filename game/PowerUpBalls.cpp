/*
 * Makes new balls and changes existing ones when a power is applied. The spawning powers override
 * Apply, take balls from a limited pool and report the new ones through BallCreated. The type and
 * size powers supply just ApplyToBall and let BallPower::Apply visit the balls. NormalBallPower
 * does both: game-wide resets first, then two passes over the balls.
 */
#include "game/PowerUpBalls.h"

#include "core/Random.h"
#include "game/Ball.h"
#include "game/Game.h"
#include "game/Pad.h"

#include <cmath>
#include <vector>

namespace {

// MultiBall stops doubling at this many balls in play.
constexpr size_t MAX_BALLS_IN_PLAY = 255;

} // namespace

void BallSpawnerPower::Apply(Game* game, const Vector3* position)
{
    (void)position;
    if (game->levelEnd)
        return;
    if (onPad && Ball::FreeCount() > 0) {
        Ball* ball = Ball::Create();
        ball->SetPosition(game->pad.position);
        // Reported before the pad has accepted the ball, so a refusal must be matched by
        // BallRemoved before the ball is given back.
        game->BallCreated(ball->id);
        // A pad that already holds five waiting balls refuses this one; it
        // goes back to the pool rather than stay alive in no list.
        if (!game->pad.AttachBall(ball)) {
            game->BallRemoved(ball->id);
            Ball::GiveBack(ball);
        }
        return;
    }
    Random& random = Random::Program();
    for (int i = 0; i < 4; ++i) {
        if (Ball::FreeCount() <= 0)
            continue;
        Ball* ball = Ball::Create();
        float x0 = 0.0f;
        float y0 = 0.0f;
        // Each part lies between -0.5 and 0.5; a pair of zeros has no direction to normalize, so
        // it is drawn again.
        do {
            y0 = float(random.Next() % 101) * 0.01f - 0.5f;
            x0 = float(random.Next() % 101) * 0.01f - 0.5f;
        } while (x0 == 0.0f && y0 == 0.0f);
        ball->SetPosition(Vector3(39.0f, 75.0f, 0.0f));
        Vector3 direction(x0, y0, 0.0f);
        direction.Normalize();
        ball->SetVelocity(direction);
        game->balls.push_back(ball);
        game->BallCreated(ball->id);
    }
}

void MultiBallPower::Apply(Game* game, const Vector3* position)
{
    (void)position;
    Random& random = Random::Program();
    // Copies are gathered here because growing game->balls inside its own loop would invalidate
    // the iteration. With 200 balls in play, at most 55 copies are made.
    std::vector<Ball*> created;
    for (Ball* original : game->balls) {
        if (game->balls.size() + created.size() >= MAX_BALLS_IN_PLAY || Ball::FreeCount() <= 0)
            break;
        Ball* copy = Ball::Create();
        copy->CopyStateFrom(*original);
        const Vector3& v = original->velocity;
        const float speed = v.Length();
        const float angle = float(random.Next() % 99) * 0.01f * 6.28318f;
        copy->velocity = Vector3(std::cos(angle) * speed, std::sin(angle) * speed, v.z * speed);
        created.push_back(copy);
    }
    for (Ball* ball : created) {
        game->balls.push_back(ball);
        game->BallCreated(ball->id);
    }
}

void BallTypePower::ApplyToBall(Ball* ball)
{
    BallTypeRecord record;
    record.type = type;
    record.breaksIndestructible = breaksIndestructible;
    record.damage = damage;
    record.bounces = bounces;
    record.explodes = explodes;
    ball->type = record;
    ball->baseType = record;
    // The follow-up record bounces and neither explodes nor breaks indestructible bricks, whatever
    // the first record does; just its type and damage come from the power.
    BallTypeRecord after;
    after.type = afterType;
    after.breaksIndestructible = false;
    after.damage = afterDamage;
    after.bounces = true;
    after.explodes = false;
    ball->afterType = after;
}

void BallSizePower::ApplyToBall(Ball* ball)
{
    ball->SetSizeFactor(sizeFactor);
    ball->SetSizeTime(10.0f);
}

NormalBallPower::NormalBallPower()
{
    normalType.type = 0;
    normalType.afterType = 0;
    normalType.damage = 1;
    normalType.afterDamage = 1;
    normalType.breaksIndestructible = false;
    normalType.bounces = true;
    normalType.explodes = false;
}

void NormalBallPower::Apply(Game* game, const Vector3* position)
{
    game->SetCrazyBallTime(0.0f);
    game->SetBallSpeed(game->level.normalspeed, 0.0f);
    normalType.Apply(game, position);
    // The qualified call runs the base loop with this class's ApplyToBall, which resets the size;
    // an unqualified Apply would call itself without end.
    BallPower::Apply(game, position);
}

void NormalBallPower::ApplyToBall(Ball* ball)
{
    ball->SetSizeFactor(1.0f);
}
