#pragma once
#include <cstdint>

class CommandList;
class CommandRegistry;
class Shader;
class Tokenizer;

// The GLSL commands: switch a program of the shader on and off, set float
// uniforms from numbers or script variables, bind a texture to a sampler.
// Uniform locations are resolved when the shader compiles.
class GLSLCommands {
public:
    static void Register(CommandRegistry& registry);

    static bool LoadSetGLSL(Tokenizer& tokens, CommandList& list, Shader* shader, uint32_t user);
    static bool LoadBindTexture(Tokenizer& tokens, CommandList& list, Shader* shader, uint32_t user);
    static bool LoadGLSLGLSetParameterfVariable(Tokenizer& tokens, CommandList& list, Shader* shader,
                                                uint32_t user);
};
