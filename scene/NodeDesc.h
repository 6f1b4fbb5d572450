#pragma once
#include "core/String.h"

#include <memory>
#include <utility>
#include <vector>

// One parsed block of a hierarchy file; lives only while the file loads.
struct NodeDesc {
    std::vector<std::unique_ptr<NodeDesc>> children;
    String name;
    String type;
    String file;
    String shader;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float rotation[3] = {0.0f, 0.0f, 0.0f};
    float scale = 1.0f;
    // Read and kept, not used when the node is built.
    std::vector<std::pair<String, String>> data;
    // Nodes from files are never culled by size unless they ask to be.
    float detailThreshold = 0.0f;
    bool rangeOn = false;
    float minDistance = 0.0f;
    float maxDistance = 10000.0f;
};
