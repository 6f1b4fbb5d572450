#pragma once
#include "core/Vector3.h"

// A point and a direction: where two planes meet, or a ray given by its
// start and heading.
struct Line {
    Vector3 point;
    Vector3 direction;
};
