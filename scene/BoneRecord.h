#pragma once
#include "core/Matrix4.h"
#include "core/RefPtr.h"
#include "scene/BoneTrack.h"

#include <cstdint>
#include <memory>
#include <vector>

// One bone of an animated model as the converter builds it: its key track
// (counted), its child bones (owned), its index in the Milkshape file, its
// parent's index (-1 for a root) and its rest transform relative to the
// parent.
struct BoneRecord {
    RefPtr<BoneTrack> track;
    std::vector<std::unique_ptr<BoneRecord>> children;
    int16_t index = -1;
    int16_t parentIndex = -1;
    Matrix4 rest;
};
