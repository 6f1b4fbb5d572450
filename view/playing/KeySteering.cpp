#include "view/playing/KeySteering.h"

#include <algorithm>
#include <cmath>

namespace {

// The slider's ends, and the top speeds they give: the slowest one still
// outruns every shipped level's ball on the hardest difficulty.
constexpr float kLowestSensitivity = 1.0f;
constexpr float kHighestSensitivity = 21.0f;
constexpr float kSlowestTopSpeed = 2.0f;
constexpr float kTopSpeedPerStep = 0.15f;

// The distance, in top-speed seconds, that a key held for t seconds has moved.
float Covered(float t)
{
    const float ramp = KeySteering::kRampTime;
    return t < ramp ? t * t / (2.0f * ramp) : t - ramp * 0.5f;
}

} // namespace

float KeySteering::TopSpeed(float sensitivity)
{
    // NaN compares false both ways: it plays as the lowest setting.
    const float s = sensitivity > kLowestSensitivity ? std::min(sensitivity, kHighestSensitivity)
                                                     : kLowestSensitivity;
    return kSlowestTopSpeed + (s - kLowestSensitivity) * kTopSpeedPerStep;
}

float KeySteering::Step(int direction, float sensitivity, float dt)
{
    direction = direction > 0 ? 1 : (direction < 0 ? -1 : 0);
    if (direction != m_direction) {
        m_direction = direction;
        m_heldTime = 0.0f;
    }
    if (direction == 0 || !(dt > 0.0f) || !std::isfinite(dt))
        return 0.0f;
    const float moved = Covered(m_heldTime + dt) - Covered(m_heldTime);
    // Past the ramp the time held no longer matters: it stops growing.
    m_heldTime = std::min(m_heldTime + dt, kRampTime);
    return float(direction) * TopSpeed(sensitivity) * moved;
}
