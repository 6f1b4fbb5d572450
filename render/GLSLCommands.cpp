/*
 * Turns the GLSL script commands into words of a command list and executes them later. The loaders
 * append their arguments in a fixed order, and the matching Do functions read them back by offset
 * from pc and then move pc past the whole command, so the two sides must change together. Names of
 * uniforms and variables are looked up while loading; execution works with the stored numbers.
 * OpenGL sets uniforms on the program in use, so EnableGLSL has to run before the commands that
 * set them.
 */
#include "render/GLSLCommands.h"

#include "core/Log.h"
#include "core/Tokenizer.h"
#include "render/CommandFamily.h"
#include "render/CommandList.h"
#include "render/ExtensionHandler.h"
#include "render/GLSLShader.h"
#include "render/MeshInstance.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "render/TextureCommands.h"

namespace {

constexpr int kTextureUnits = 32;

using rnd::ExtensionHandler;

int32_t NextInteger(Tokenizer& tokens) { return CommandFamily::Truncated(tokens.NextFloat()); }

// The program index, then the location of the uniform named next in that
// program of the shader (-1, which OpenGL ignores, when either is missing).
void AppendProgramAndLocation(Tokenizer& tokens, CommandList& list, Shader* shader)
{
    const int32_t program = NextInteger(tokens);
    // Takes offset 1 of the command, which puts the location at offset 2, where the executors read
    // it.
    list.AppendInt(program);
    // Read before the shader is checked, so that a missing program still leaves the tokenizer at
    // the next argument.
    const String name = tokens.NextToken();
    const GLSLShader* glsl = shader ? shader->GetGLSLProgram(program) : nullptr;
    GLint location = -1;
    if (glsl && glsl->Program() != 0)
        location = ExtensionHandler::glGetUniformLocationARB(glsl->Program(), name.c_str());
    list.AppendInt(location);
}

// Picks the OpenGL call by the number of floats; v must hold at least count of them. A count of 0
// or above 4 sends nothing.
void Uniform(GLint location, const float* v, uint32_t count)
{
    switch (count) {
    case 1:
        ExtensionHandler::glUniform1fARB(location, v[0]);
        break;
    case 2:
        ExtensionHandler::glUniform2fARB(location, v[0], v[1]);
        break;
    case 3:
        ExtensionHandler::glUniform3fARB(location, v[0], v[1], v[2]);
        break;
    case 4:
        ExtensionHandler::glUniform4fARB(location, v[0], v[1], v[2], v[3]);
        break;
    default:
        break;
    }
}

const GLSLShader* ProgramOf(const MeshInstance* item, int index)
{
    return item ? item->variables.GetGLSLProgram(index) : nullptr;
}

void DoEnableGLSL(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    if (const GLSLShader* program = ProgramOf(item, list.IntArg(pc, 1)))
        program->Enable();
    pc += 2;
}
void DoDisableGLSL(CommandList&, uint32_t& pc, MeshInstance*, uint32_t)
{
    GLSLShader::Disable();
    pc += 2;
}
// For SetGLSL3f user is 3: the location is at offset 2, the values are at 3, 4 and 5, and pc moves
// on by 6.
void DoSetGLSL(CommandList& list, uint32_t& pc, MeshInstance*, uint32_t user)
{
    const uint32_t count = user >= 1 && user <= 4 ? user : 0;
    float v[4] = {};
    for (uint32_t i = 0; i < count; ++i)
        v[i] = list.FloatArg(pc, 3 + i);
    Uniform(list.IntArg(pc, 2), v, count);
    pc += 3 + count;
}
void DoBindTexture(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    const GLint location = list.IntArg(pc, 2);
    const int32_t unit = list.IntArg(pc, 3);
    const int32_t texture = list.IntArg(pc, 4);
    pc += 5;
    // The unit is selected before Bind because OpenGL binds a texture to the active unit. Nothing
    // here switches back to the previous unit.
    ExtensionHandler::glActiveTextureARB(GLenum(GL_TEXTURE0_ARB + unit));
    ExtensionHandler::glClientActiveTextureARB(GLenum(GL_TEXTURE0_ARB + unit));
    if (const Texture* t = item ? item->variables.GetTexture(texture) : nullptr)
        t->Bind();
    // A sampler uniform takes the plain unit number, so unit 2 is passed as 2 and not as
    // GL_TEXTURE2_ARB.
    ExtensionHandler::glUniform1iARB(location, unit);
}
void DoSetGLSLVar4f(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    const GLint location = list.IntArg(pc, 2);
    const std::vector<float>* value = item ? item->variables.GetSymbol(list.IntArg(pc, 3)) : nullptr;
    // Moved on before the early return, so that a missing or empty variable still skips all five
    // words.
    pc += 5;
    if (!value || value->empty())
        return;
    // Four floats, as the name says; a shorter value passes what it has.
    const uint32_t count = value->size() < 4 ? uint32_t(value->size()) : 4;
    Uniform(location, value->data(), count);
}

} // namespace

bool GLSLCommands::LoadSetGLSL(Tokenizer& tokens, CommandList& list, Shader* shader, uint32_t user)
{
    AppendProgramAndLocation(tokens, list, shader);
    for (uint32_t i = 0; i < user && i < 4; ++i)
        list.AppendFloat(static_cast<float>(tokens.NextFloat()));
    return true;
}

bool GLSLCommands::LoadBindTexture(Tokenizer& tokens, CommandList& list, Shader* shader, uint32_t)
{
    AppendProgramAndLocation(tokens, list, shader);
    const int32_t unit = NextInteger(tokens);
    // Accepts 0 to 31. DoBindTexture relies on this check when it adds the unit to
    // GL_TEXTURE0_ARB.
    if (unit < 0 || unit >= kTextureUnits) {
        Log::Printf("GLSLCommands::LoadBindTexture : texture unit %d out of range", unit);
        return false;
    }
    list.AppendInt(unit);
    list.AppendInt(NextInteger(tokens));
    return true;
}

bool GLSLCommands::LoadGLSLGLSetParameterfVariable(Tokenizer& tokens, CommandList& list, Shader* shader, uint32_t)
{
    AppendProgramAndLocation(tokens, list, shader);
    const String name = tokens.NextToken();
    int index = -1, component = 0, type = 0, width = 0;
    // The name becomes an index here, so execution needs no lookup by name; an unknown name fails
    // the load.
    if (!shader || !shader->LookupSymbol(name, index, component, type, width)) {
        Log::Printf("GLSLCommands::LoadGLSLGLSetParameterfVariable : UNKNOWN VARIABLE - '%s'", name.c_str());
        return false;
    }
    list.AppendInt(index);
    list.AppendInt(component);
    return true;
}

void GLSLCommands::Register(CommandRegistry& registry)
{
    using CF = CommandFamily;
    const std::vector<ParamDesc> index = {CF::Number("GLSL shader index")};
    registry.Add("EnableGLSL", TextureCommands::LoadInteger, DoEnableGLSL, index);
    registry.Add("DisableGLSL", TextureCommands::LoadInteger, DoDisableGLSL, index);
    const char* const names[] = {"SetGLSL1f", "SetGLSL2f", "SetGLSL3f", "SetGLSL4f"};
    const char* const axes[] = {"X", "Y", "Z", "W"};
    for (uint32_t n = 1; n <= 4; ++n) {
        std::vector<ParamDesc> params = index;
        for (uint32_t i = 0; i < n; ++i)
            params.push_back(CF::Number(axes[i]));
        registry.Add(names[n - 1], LoadSetGLSL, DoSetGLSL, params);
        // The user word tells the shared loader and executor how many floats follow, so it must
        // equal the number of axis parameters: 2 for SetGLSL2f, with X and Y.
        registry.SetUserWord(names[n - 1], n);
    }
    registry.Add("glslBindTexture", LoadBindTexture, DoBindTexture,
                 {CF::Number("GLSL shader index"), CF::Text("Texture sampler name"), CF::Number("Texture unit"),
                  CF::Number("Texture index")});
    registry.Add("SetGLSLVar4f", LoadGLSLGLSetParameterfVariable, DoSetGLSLVar4f,
                 {CF::Number("GLSL shader index"), CF::Text("Parameter sampler name"), CF::Text("Variable name")});
}
