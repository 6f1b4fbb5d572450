#pragma once
#include <cstdint>

class CommandList;
class CommandRegistry;
class Shader;
class Tokenizer;

// The texture commands: bind textures, flip-book animation, texture units,
// the texture environment (combiners, dot3), texture-coordinate generation
// and cube-map reflection, and texture scripts at draw time (re-run and
// upload, copy values between the shader's and a script's variables).
// Textures and script units are addressed by their position in the lists
// of the shader being drawn.
class TextureCommands {
public:
    static void Register(CommandRegistry& registry);

    // One number truncated to an integer, one cell; shared with the state,
    // light and GLSL commands. Never fails.
    static bool LoadInteger(Tokenizer& tokens, CommandList& list, Shader* shader, uint32_t user);
};
