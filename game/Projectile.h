#pragma once
#include "core/Vector3.h"
#include "game/ModelObject.h"

// One shot of the pad's weapons, flying straight up. Projectiles come from
// the projectile pool (128).
class Projectile : public ModelObject<Projectile> {
public:
    Projectile();
    void Reset() override;

    // 1 gun, 2 minigun, 3 flame.
    int weapon = 0;
    Vector3 position;
    // Upward speed in units per second and its change per second.
    float speed = 0.0f;
    float acceleration = 0.0f;
    // Every other minigun or flame shot.
    bool alternate = true;
};
