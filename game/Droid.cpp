/*
 * Steers a floating paddle towards the lowest ball and deflects balls that land on it. Update
 * moves the droid and rebuilds the outline in lines; CollideBall tests a ball against that
 * outline, and BounceBall makes the bounce depend on where the ball hit. Update has to run first,
 * as lines starts out empty and follows position only through BuildLines.
 */
#include "game/Droid.h"

#include "game/Ball.h"
#include "game/FallingBallContact.h"

#include <cmath>

Droid::Droid() : position(0.0f, 5.0f, 0.0f), velocity(0.0f, 0.0f, 0.0f) {}

void Droid::Update(float dt, const std::list<Ball*>& balls)
{
    time += dt;

    // Chase the lowest ball, never faster than it; with none, drift home.
    float targetX = 35.0f;
    float maxSpeed = 50.0f;
    float lowest = 10000.0f;
    for (const Ball* ball : balls) {
        if (ball->position.y < lowest) {
            lowest = ball->position.y;
            targetX = ball->position.x;
            maxSpeed = ball->velocity.Length();
        }
    }

    // A spring on the position a little ahead, which damps the chase.
    const Vector3 predicted = position + velocity * (dt * 5.0f);
    // With the target 2 to the right of the predicted x and dt 0.01, the velocity gains 2 * 200 *
    // 0.01 = 4.
    velocity.x += (targetX - predicted.x) * 200.0f * dt;
    if (velocity.x > maxSpeed)
        velocity.x = maxSpeed;
    else if (velocity.x < -maxSpeed)
        velocity.x = -maxSpeed;

    position += velocity * dt;
    position.y = 5.0f + std::sin(5.0f * time);
    BuildLines();
}

void Droid::BuildLines()
{
    const float x = position.x;
    const float y = position.y;
    const float z = position.z;
    lines.resize(4);
    lines[0].point = Vector3(x, y, z);
    lines[0].direction = Vector3(-1.0f, 0.0f, 0.0f);
    lines[1].point = Vector3(x, y - 4.0f, z);
    lines[1].direction = Vector3(1.0f, 0.0f, 0.0f);
    lines[2].point = Vector3(x - 4.0f, y, z);
    lines[2].direction = Vector3(0.0f, -1.0f, 0.0f);
    lines[3].point = Vector3(x + 4.0f, y, z);
    lines[3].direction = Vector3(0.0f, 1.0f, 0.0f);
}

bool Droid::CollideBall(Ball* ball, BallContact& contact) const
{
    return CollideFallingBall(lines, *ball, contact);
}

void Droid::BounceBall(Ball* ball, const BallContact& contact) const
{
    float rel = (ball->position.x - position.x) / (ball->GetRadius() + 5.0f);
    if (rel > 1.0f)
        rel = 1.0f;
    if (rel < -1.0f)
        rel = -1.0f;
    // Squared with its sign kept, so the normal is almost upright near the middle: an offset of 3
    // with radius 1 gives rel 0.5 and k 0.1625, while the edge gives 0.65.
    const float k = rel < 0.0f ? -0.65f * rel * rel : 0.65f * rel * rel;
    BallContact exit;
    exit.normal = Vector3(k, 1.0f, 0.0f);
    exit.normal.Normalize();
    exit.point = ball->position;
    exit.time = contact.time;
    ball->BounceOffPad(exit);
}
