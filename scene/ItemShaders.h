#pragma once
#include "core/String.h"

#include <memory>
#include <vector>

class MeshInstance;

// Gives item i the shader named by piece i (cycled) of a ":"-separated
// list, under the vertex-buffer preference of the item's mesh. False after
// "<owner>::SetShader : ..." in the log when the list names no shader or a
// shader does not load; the items before that one keep their new shaders.
bool SetItemShaders(const std::vector<std::unique_ptr<MeshInstance>>& items, const String& shaderList,
                    const char* owner);
