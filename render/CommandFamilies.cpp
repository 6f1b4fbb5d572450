#include "render/CommandRegistry.h"

// The seven families of the language, registered in this order. A family
// whose sources are not in the tree yet registers nothing.
#if __has_include("render/OGLStateCommands.h")
#include "render/OGLStateCommands.h"
#define VORLIX_HAS_OGL_STATE_COMMANDS 1
#endif
#if __has_include("render/ArrayCommands.h")
#include "render/ArrayCommands.h"
#define VORLIX_HAS_ARRAY_COMMANDS 1
#endif
#if __has_include("render/VertexCommands.h")
#include "render/VertexCommands.h"
#define VORLIX_HAS_VERTEX_COMMANDS 1
#endif
#if __has_include("render/GLSLCommands.h")
#include "render/GLSLCommands.h"
#define VORLIX_HAS_GLSL_COMMANDS 1
#endif
#if __has_include("render/LightCommands.h")
#include "render/LightCommands.h"
#define VORLIX_HAS_LIGHT_COMMANDS 1
#endif
#if __has_include("render/ShaderVariableCommands.h")
#include "render/ShaderVariableCommands.h"
#define VORLIX_HAS_SHADER_VARIABLE_COMMANDS 1
#endif
#if __has_include("render/TextureCommands.h")
#include "render/TextureCommands.h"
#define VORLIX_HAS_TEXTURE_COMMANDS 1
#endif

void CommandRegistry::RegisterFamilies([[maybe_unused]] CommandRegistry& registry)
{
#ifdef VORLIX_HAS_OGL_STATE_COMMANDS
    OGLStateCommands::Register(registry);
#endif
#ifdef VORLIX_HAS_ARRAY_COMMANDS
    ArrayCommands::Register(registry);
#endif
#ifdef VORLIX_HAS_VERTEX_COMMANDS
    VertexCommands::Register(registry);
#endif
#ifdef VORLIX_HAS_GLSL_COMMANDS
    GLSLCommands::Register(registry);
#endif
#ifdef VORLIX_HAS_LIGHT_COMMANDS
    LightCommands::Register(registry);
#endif
#ifdef VORLIX_HAS_SHADER_VARIABLE_COMMANDS
    ShaderVariableCommands::Register(registry);
#endif
#ifdef VORLIX_HAS_TEXTURE_COMMANDS
    TextureCommands::Register(registry);
#endif
}
