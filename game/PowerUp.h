#pragma once
#include "core/Vector3.h"

class Ball;
class Game;

// What a caught drop item does to the game, its balls or the pad. Made by
// PowerUpFactory for a power id and owned by the drop item that carries it.
class PowerUp {
public:
    PowerUp() = default;
    virtual ~PowerUp() = default;
    PowerUp(const PowerUp&) = delete;
    PowerUp& operator=(const PowerUp&) = delete;

    // position is where the item was caught.
    virtual void Apply(Game* game, const Vector3* position) = 0;
};

// A power that acts on every ball: those in play, then the magnet-held ones,
// then the ones waiting on the pad.
class BallPower : public PowerUp {
public:
    void Apply(Game* game, const Vector3* position) override;
    virtual void ApplyToBall(Ball* ball) = 0;
};
