#pragma once

class CommandRegistry;

// The per-vertex commands, computed on the processor each time a list runs
// into shader variables that later commands hand to OpenGL: colour waves,
// vertex and texture-coordinate deformation, texture-coordinate animation
// (scroll, rotate, scale, translate), and per-vertex lighting inputs
// (attenuation coordinates, dot3 colours, cel-shade values). The arithmetic
// is VertexMath's.
class VertexCommands {
public:
    static void Register(CommandRegistry& registry);
};
