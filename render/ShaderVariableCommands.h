#pragma once
#include <cstdint>

class CommandList;
class CommandRegistry;
class Shader;
class Tokenizer;

// "SetVariable": writes into one of the shader's script variables the eye
// position, the direction towards or the position of one of the item's
// lights, four numbers, one of the item's auxiliary vectors, a four-float
// shader variable or another script variable.
class ShaderVariableCommands {
public:
    // Source kinds, as compiled.
    enum Source { Vector4Variable = 0, EyePos = 1, LightVector = 2, LightPos = 3, Floats = 4, Symbol = 5,
                  AuxVector = 6 };

    static void Register(CommandRegistry& registry);
    static bool LoadSetVariable(Tokenizer& tokens, CommandList& list, Shader* shader, uint32_t user);
};
