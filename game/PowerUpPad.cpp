#include "game/PowerUpPad.h"

#include "game/Game.h"
#include "game/Pad.h"

void PadPower::Apply(Game* game, const Vector3* position)
{
    (void)position;
    Pad& pad = game->pad;
    pad.SetWidth(pad.halfWidth + widthChange);
    if (reset) {
        if (!pad.magnetHeld.empty())
            pad.Launch(game);
        // A ball still waiting on the pad stays there: taking it away would
        // leave the field empty and cost a life.
        pad.ResetKeepingBalls();
    }
    if (magnet)
        pad.StartMagnet();
    if (gravity)
        pad.StartGravity(GRAVITY_BEAM_ENERGY);
    if (ammunition > 0) {
        pad.SetWeapon(ammunition, weapon, fireInterval);
        pad.StopGravity();
    }
}
