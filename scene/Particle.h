#pragma once
#include "core/Vector3.h"
#include "render/ColorRGBA.h"

// One particle of an emitter's pool.
struct Particle {
    float life = 0.0f;
    float age = 0.0f;
    ColorRGBA startColour;
    ColorRGBA colour;
    ColorRGBA endColour;
    Vector3 position;
    Vector3 velocity;
    Vector3 acceleration;
    float mass = 1.0f;
    float radius = 0.0f;
    float startRadius = 0.0f;
    float endRadius = 0.0f;
    // Radians per second.
    float rotation = 0.0f;
};
