#pragma once
#include "game/PowerUp.h"

// Changes to the game's counters and timers. Only the members other than 0
// act; electro is carried but never applied.
class GameEffectPower : public PowerUp {
public:
    void Apply(Game* game, const Vector3* position) override;

    int lives = 0;
    int electro = 0;
    int score = 0;
    // The ball speed becomes the normal ball speed plus this for 10 s.
    float speedChange = 0.0f;
    // Bounces off the bottom barrier.
    int barrier = 0;
    // Added to the crazy-ball time (at most 10).
    float crazyTime = 0.0f;
    // Slow motion or overdrive for 20 s; 0 leaves the scale alone.
    float timeScale = 0.0f;
    // Added to the droid's time (at most 20).
    float droidTime = 0.0f;
};

// The pad's control is inverted for 5 s.
class InvertControlPower : public PowerUp {
public:
    void Apply(Game* game, const Vector3* position) override;
};
