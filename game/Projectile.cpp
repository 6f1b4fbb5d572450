#include "game/Projectile.h"

Projectile::Projectile()
{
    position = Vector3(0.0f, 0.0f, 0.0f);
    speed = 0.0f;
    acceleration = 0.0f;
    alternate = true;
}

void Projectile::Reset()
{
    position = Vector3(0.0f, 0.0f, 0.0f);
    speed = 0.0f;
}
