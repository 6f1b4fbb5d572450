#pragma once
#include "core/Matrix4.h"
#include "core/String.h"

class Brick;

// What the editor needs to make a brick again as it was: the values a level
// file keeps of it.
struct BrickSnapshot {
    int typeId = 0;
    int group = 0;
    String dropItem;
    // The brick's transform, and the rest placement to which
    // ResetBrickTransforms returns it.
    Matrix4 transform;
    Matrix4 restPlacement;
    float explosionRadius = 0.0f;

    static BrickSnapshot Of(const Brick& brick);
};
