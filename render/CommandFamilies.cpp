/*
 * Fills the command table with one Register call per family; as CommandRegistry::Add keeps the
 * first entry under a name, an earlier family wins over a later one that adds the same name.
 */
#include "render/ArrayCommands.h"
#include "render/CommandRegistry.h"
#include "render/GLSLCommands.h"
#include "render/LightCommands.h"
#include "render/OGLStateCommands.h"
#include "render/ShaderVariableCommands.h"
#include "render/TextureCommands.h"
#include "render/VertexCommands.h"

// The seven families of the language, always registered in this order.
void CommandRegistry::RegisterFamilies(CommandRegistry& registry)
{
    OGLStateCommands::Register(registry);
    ArrayCommands::Register(registry);
    VertexCommands::Register(registry);
    GLSLCommands::Register(registry);
    LightCommands::Register(registry);
    ShaderVariableCommands::Register(registry);
    TextureCommands::Register(registry);
}
