#pragma once
#include "core/Vector3.h"

// One unbounded edge of a convex outline in the play plane. In an outline the
// direction has z = 0 and length 1; the outward normal is
// (direction.y, -direction.x, 0), and the outline's area is where
// normal . (p - point) is not above 0 for every line.
struct CollisionLine {
    Vector3 point;
    Vector3 direction;

    Vector3 Normal() const { return Vector3(direction.y, -direction.x, 0.0f); }
};
