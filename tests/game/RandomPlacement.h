#pragma once
#include "core/Matrix4.h"

#include <cmath>
#include <random>

// A brick placement anywhere over the field: a turn about z, a tilt about x
// of at most maxTilt of the turn's range, a scale from minScale to 1.6, so
// that outlines come in every shape the projection makes.
inline Matrix4 RandomPlacement(std::mt19937& random, float minScale, float maxTilt)
{
    std::uniform_real_distribution<float> x(2.0f, 60.0f), y(15.0f, 72.0f), z(-6.0f, 6.0f), turn(-3.2f, 3.2f),
        scale(minScale, 1.6f);
    const float a = turn(random), b = turn(random) * maxTilt, s = scale(random);
    const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    Matrix4 m;
    m.SetIdentity();
    m.m[0] = ca * s;
    m.m[1] = sa * s;
    m.m[4] = -sa * cb * s;
    m.m[5] = ca * cb * s;
    m.m[6] = sb * s;
    m.m[8] = sa * sb * s;
    m.m[9] = -ca * sb * s;
    m.m[10] = cb * s;
    m.m[12] = x(random);
    m.m[13] = y(random);
    m.m[14] = z(random);
    return m;
}
