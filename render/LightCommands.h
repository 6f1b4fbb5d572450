#pragma once
#include <cstdint>

class CommandList;
class CommandRegistry;
class Shader;
class Tokenizer;

// The fixed-function lighting commands: configure and enable one OpenGL
// light per light of the item, switch lights off, take a light's colour as
// the current colour, material colours, shininess and two-sided lighting.
class LightCommands {
public:
    static void Register(CommandRegistry& registry);

    // Four numbers written 0 to 255, stored as floats times 1/255. Never fails.
    static bool LoadColor(Tokenizer& tokens, CommandList& list, Shader* shader, uint32_t user);
    // One word: 1 for exactly "yes", else 0. Never fails.
    static bool LoadYesNo(Tokenizer& tokens, CommandList& list, Shader* shader, uint32_t user);
};
