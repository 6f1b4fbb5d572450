#pragma once
#include <cstdint>

// The playing view's three level-start members that the application carries
// across a rebuild of the view: the phase timer (seconds), the start flag and
// the phase.
struct LevelStartPhase {
    float timer = 0.0f;
    int32_t startFlag = 0;
    int32_t phase = 0;
};
