/*
 * Adds a caught power's amounts to the game's counters and timers, or inverts the pad's control;
 * the position is ignored.
 */
#include "game/PowerUpGameEffects.h"

#include "game/Game.h"
#include "game/Pad.h"

void GameEffectPower::Apply(Game* game, const Vector3* position)
{
    (void)position;
    game->lives += lives;
    game->score += score;
    // Skipped at 0, because the call would ask for the normal speed for 10 s.
    if (speedChange != 0.0f)
        game->SetBallSpeed(game->GetNormalBallSpeed() + speedChange, 10.0f);
    game->barrierCount += barrier;
    game->SetCrazyBallTime(game->GetCrazyBallTime() + crazyTime);
    game->SetTimeScale(timeScale);
    game->SetDroidTime(game->GetDroidTime() + droidTime);
}

void InvertControlPower::Apply(Game* game, const Vector3* position)
{
    (void)position;
    game->pad.InvertControl();
}
