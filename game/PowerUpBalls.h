#pragma once
#include "game/BallTypeRecord.h"
#include "game/PowerUp.h"

// New balls: one waiting on the pad (onPad), or four falling from the top.
class BallSpawnerPower : public PowerUp {
public:
    void Apply(Game* game, const Vector3* position) override;

    bool onPad = false;
};

// Every ball in play is doubled, the copy leaving in a random direction at the
// same speed; at most 255 balls in play.
class MultiBallPower : public PowerUp {
public:
    void Apply(Game* game, const Vector3* position) override;
};

// Gives every ball a type record (fire, acid, heavy, normal): the record in
// force and the one the pad restores, and the weaker one taken after a brick.
class BallTypePower : public BallPower {
public:
    void ApplyToBall(Ball* ball) override;

    // Parameters not given by a power are 0 or false.
    int damage = 0;
    int afterDamage = 0;
    bool breaksIndestructible = false;
    bool bounces = false;
    bool explodes = false;
    int type = 0;
    int afterType = 0;
};

// Every ball's size factor for 10 s (kept in 0.5..1.4 by the ball).
class BallSizePower : public BallPower {
public:
    void ApplyToBall(Ball* ball) override;

    float sizeFactor = 0.0f;
};

// Every ball back to normal: crazy ball ends, the level's start speed, the
// normal type record and size 1.
class NormalBallPower : public BallPower {
public:
    NormalBallPower();
    void Apply(Game* game, const Vector3* position) override;
    void ApplyToBall(Ball* ball) override;

    BallTypePower normalType;
};
