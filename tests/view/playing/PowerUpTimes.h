#pragma once
#include "game/Ball.h"
#include "game/Game.h"

// No timed power-up runs: no time left on any, normal time and speed, the
// ball at its own size.
inline void EndEveryPowerUp(Game& game, Ball& ball)
{
    game.pad.magnetTime = 0.0f;
    game.droidTime = game.crazyBallTime = game.timeScaleTime = game.speedPowerTime = 0.0f;
    game.timeScale = 1.0f;
    game.ballSpeed = game.normalBallSpeed = game.level.normalspeed;
    ball.SetSizeFactor(1.0f);
    ball.SetSizeTime(0.0f);
}
