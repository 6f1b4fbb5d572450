#pragma once
#include "core/Vector3.h"

// The record of one ball's contact search in one step. Times are parameters
// along the step: 0 at the previous position, 1 at the new one.
struct BallContact {
    enum Kind { Wall = 0, Brick = 1, Pad = 2, Droid = 3, None = 4 };

    Vector3 normal;
    Vector3 exitNormal;
    // The ball centre at the contact, and where it would leave the obstacle.
    Vector3 point;
    Vector3 exitPoint;
    float time = 1.1f;
    float exitTime = 1.1f;
    bool startedInside = false;
    int kind = None;
};
