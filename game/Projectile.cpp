/*
 * Starts the pad's shots, moves them each frame and lets them hit bricks. Fire takes an object
 * from the pool and sets its motion by weapon; Update then advances it until it returns true.
 * Minigun and flame shots share one toggle, so firing either kind changes the side of the next.
 */
#include "game/Projectile.h"

#include "core/Sphere.h"
#include "game/Brick.h"
#include "game/BrickType.h"
#include "game/Game.h"
#include "game/Pad.h"

namespace {

// Flips with every minigun or flame shot, so that the two muzzles alternate.
bool g_alternation = false;

} // namespace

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

bool Projectile::AlternationToggle()
{
    return g_alternation;
}

void Projectile::SetAlternationToggle(bool value)
{
    g_alternation = value;
}

Projectile* Projectile::Fire(const Vector3& startPosition, int weaponType)
{
    Projectile* shot = Create();
    if (!shot)
        return nullptr;
    shot->position = startPosition;
    shot->weapon = weaponType;
    shot->speed = 0.0f;
    switch (weaponType) {
    case PAD_WEAPON_GUN:
        shot->acceleration = 100.0f;
        break;
    case PAD_WEAPON_MINIGUN:
        shot->speed = 150.0f;
        shot->acceleration = 0.0f;
        // The shot takes the value before the flip: from false, the first shot gets false and the
        // second true.
        shot->alternate = g_alternation;
        g_alternation = !g_alternation;
        break;
    case PAD_WEAPON_FLAME:
        shot->speed = 75.0f;
        shot->acceleration = -25.0f;
        shot->alternate = g_alternation;
        g_alternation = !g_alternation;
        break;
    // Any other weapon stays at speed 0, and its first Update reports it finished.
    default:
        break;
    }
    return shot;
}

bool Projectile::Update(float dt, Game* game)
{
    // A kind of shot that hits nothing must not fly for ever.
    if (weapon != PAD_WEAPON_GUN && weapon != PAD_WEAPON_MINIGUN && weapon != PAD_WEAPON_FLAME)
        return true;

    // Speed changes before position: a gun shot with dt 0.1 reaches speed 10 and moves 1 unit in
    // its first step. A flame, from 75 at -25 per second, stops rising after 3 s.
    speed += dt * acceleration;
    position.y += speed * dt;
    if (position.y > game->level.height + 3.0f)
        return true;
    // A flame that turned before leaving the top falls back; once below the
    // field it can reach nothing.
    if (position.y < -3.0f)
        return true;

    for (Brick* brick : game->bricks) {
        const BrickType* type = brick->GetType();
        if (type->isLight)
            continue;
        // The extra 1.0 widens the brick's sphere, so a shot hits slightly before its centre
        // reaches it.
        if (!Sphere(brick->centre, brick->radius + 1.0f).Contains(position))
            continue;
        switch (weapon) {
        case PAD_WEAPON_GUN:
            // This continue belongs to the loop: the shot passes through a brick already exploding
            // and may hit another in the same step.
            if (brick->exploding)
                continue;
            game->Explode(brick->GetPosition(), 8.0f, 0.0f);
            return true;
        case PAD_WEAPON_MINIGUN:
            // Unlike a gun shot, a minigun shot is used up by such a brick, without a second
            // explosion.
            if (brick->exploding || brick->hitPending)
                return true;
            game->Explode(brick->GetPosition(), 0.1f, 0.3f);
            return true;
        case PAD_WEAPON_FLAME:
            if (brick->exploding)
                continue;
            // The flame ends here either way; only one with alternate set causes an explosion.
            if (alternate)
                game->Explode(brick->GetPosition(), 0.1f, 0.0f);
            return true;
        default:
            return true;
        }
    }
    return false;
}
