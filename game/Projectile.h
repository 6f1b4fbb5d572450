#pragma once
#include "core/Vector3.h"
#include "game/ModelObject.h"

class Game;

// One shot of the pad's weapons, flying straight up: a gun bullet that starts
// at rest and speeds up, a minigun bullet at a constant speed, or a flame that
// starts fast and slows down. Projectiles come from the projectile pool (128).
class Projectile : public ModelObject<Projectile> {
public:
    Projectile();
    void Reset() override;

    // Takes a projectile from the pool and starts it at position. Null when
    // the pool has no free projectile.
    static Projectile* Fire(const Vector3& position, int weapon);
    // Moves it by dt (the game passes dt times its time scale) and lets it
    // hit the first brick it reaches; true when it is finished.
    bool Update(float dt, Game* game);

    // Every minigun or flame shot takes the program-wide toggle and flips it;
    // a new program starts with false. Tests set it to see a fresh run.
    static bool AlternationToggle();
    static void SetAlternationToggle(bool value);

    // 1 gun, 2 minigun, 3 flame.
    int weapon = 0;
    Vector3 position;
    // Upward speed in units per second and its change per second.
    float speed = 0.0f;
    float acceleration = 0.0f;
    // Every other minigun or flame shot; flames without it do no damage.
    bool alternate = true;
};
