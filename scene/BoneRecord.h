#pragma once
#include "core/Matrix4.h"

#include <cstdint>
#include <memory>
#include <vector>

class BoneTrack;

// One bone of an animated model as the converter builds it: its key track,
// its child bones (owned), its index in the Milkshape file, its parent's
// index (-1 for a root) and its rest transform relative to the parent.
struct BoneRecord {
    BoneTrack* track = nullptr;
    std::vector<std::unique_ptr<BoneRecord>> children;
    int16_t index = -1;
    int16_t parentIndex = -1;
    Matrix4 rest;
};
