#pragma once
#include "core/String.h"

#include <memory>

// What a mesh configuration file (".mcfg") asks of one converted mesh:
// MESH_CONFIG_BEGIN [SHADER name] [COMPUTE_TRIANGLE_STRIPS] [CREATE_VBO]
// [CREATE_DISPLAYLIST] MESH_CONFIG_END, the entries in any order and number.
struct MeshConfig {
    // The parsed file; null, without a log line, when it is missing or
    // malformed (any other token, or the end before MESH_CONFIG_END).
    static std::unique_ptr<MeshConfig> Load(const String& fileName);

    bool createDisplayList = false;
    bool createVertexBuffer = false;
    bool computeTriangleStrips = false;
    // Read, not used by the conversion.
    String shader;
};
