#pragma once
#include "game/PowerUp.h"

// Changes to the pad: its width, a reset to the normal pad, the magnet, the
// gravity beam or a weapon. A weapon and the gravity beam exclude each other.
class PadPower : public PowerUp {
public:
    void Apply(Game* game, const Vector3* position) override;

    // Added to the half width (kept in 2.25..5.75).
    float widthChange = 0.0f;
    int ammunition = 0;
    int weapon = 0;
    bool magnet = false;
    bool gravity = false;
    float fireInterval = 0.0f;
    // Back to the normal pad; balls held by the magnet are launched first.
    bool reset = false;
};

// The gravity beam's energy when the power is caught.
constexpr float GRAVITY_BEAM_ENERGY = 12000.0f;
