/*
 * Applies a ball power by walking the game's list and the pad's two, leaving the change itself to
 * ApplyToBall.
 */
#include "game/PowerUp.h"

#include "game/Ball.h"
#include "game/Game.h"
#include "game/Pad.h"

void BallPower::Apply(Game* game, const Vector3* position)
{
    (void)position;
    for (Ball* ball : game->balls)
        ApplyToBall(ball);
    for (const MagnetHold& hold : game->pad.magnetHeld)
        ApplyToBall(hold.ball);
    for (Ball* ball : game->pad.waiting)
        ApplyToBall(ball);
}
