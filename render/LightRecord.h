#pragma once
#include "core/Matrix4.h"
#include "core/Sphere.h"
#include "core/Vector4.h"

#include <cstdint>

// One light as the render path sees it, copied by value: the light node
// submits its record, the render list copies it for the frame and hands
// render items pointers to the copies.
struct LightRecord {
    enum Type : int32_t { Directional = 0, Point = 1, Spot = 2 };

    int32_t type = Directional;
    // The position (centre, world space) and range (radius): the region the
    // light can reach.
    Sphere sphere;
    Vector4 ambient;
    Vector4 diffuse;
    Vector4 specular;
    float attenuation = 0.0f;
    // Spot exponent and cutoff.
    float exponent = 0.0f;
    float cutoff = 0.0f;
    // The world matrix of the node that owns the light (not owned).
    const Matrix4* ownerMatrix = nullptr;
    // Scratch of the light assignment: the distance to the item being lit.
    float distance = 0.0f;

    const Vector3& Position() const { return sphere.centre; }
    float Range() const { return sphere.radius; }
};
