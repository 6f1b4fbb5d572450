#pragma once
#include "core/Vector3.h"
#include "game/BallContact.h"
#include "game/CollisionLine.h"

#include <list>
#include <vector>

class Ball;

// A computer-steered second paddle that floats near the bottom of the field
// while the droid power runs. It chases the lowest ball with a damped spring,
// never faster than that ball, and bobs up and down; balls bounce off it as
// off the pad.
class Droid {
public:
    Droid();
    virtual ~Droid() = default;

    // Follows the lowest ball in play (x 35 at up to 50 per second without
    // one), then rebuilds the outline.
    void Update(float dt, const std::list<Ball*>& balls);
    // The box from x - 4 to x + 4 and y - 4 to y.
    void BuildLines();
    // The pad's test with the droid's outline: a contact replaces the record.
    bool CollideBall(Ball* ball, BallContact& contact) const;
    // Deflects the ball by where it hit, over a half width of 5.
    void BounceBall(Ball* ball, const BallContact& contact) const;

    Vector3 position;
    // Only x changes.
    Vector3 velocity;
    // Seconds the droid has run: its bobbing phase.
    float time = 0.0f;
    std::vector<CollisionLine> lines;
};
