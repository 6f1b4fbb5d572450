#pragma once
#include <cstdint>

class CommandRegistry;

// The fixed-function state commands of the shader language: blending,
// capabilities, depth, colour mask, alpha test, polygon mode, line width,
// culling, fog, the item's static colour, and the draw calls that draw an
// item's mesh (client arrays, vertex buffer, display list) or hand drawing
// to the item's owner. Registered first of all families.
class OGLStateCommands {
public:
    static void Register(CommandRegistry& registry);
};
