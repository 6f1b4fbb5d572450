/*
 * Adds the texture commands of the shader script language. Each command has a loader, which turns
 * its words into numbers in a command list, and an executor, which reads them back at fixed
 * offsets from pc while an item is drawn. An executor must move pc past its own slot and every
 * stored argument, even when it has nothing to do, or the next command would be read from the
 * wrong place. The OpenGL state set here belongs to the active texture unit, so a command that
 * enables something and the one that disables it must run with the same unit active.
 */
#include "render/TextureCommands.h"

#include "core/Log.h"
#include "core/Tokenizer.h"
#include "render/Camera.h"
#include "render/CommandFamily.h"
#include "render/CommandList.h"
#include "render/ExtensionHandler.h"
#include "render/MeshInstance.h"
#include "render/OGL.h"
#include "render/RenderList.h"
#include "render/ScriptedTextureUnit.h"
#include "render/Shader.h"
#include "render/Texture.h"

#include <GL/glext.h>

#include <cmath>
#include <set>
#include <utility>

namespace {

using W = CommandFamily::Word;

// OpenGL defines the unit constants GL_TEXTURE0 to GL_TEXTURE31, hence units 0 to 31.
constexpr int kTextureUnits = 32;

// Both the loaders and the parameter descriptions in Register use these tables, so a word added
// here is accepted and described at once.
const W kEnvNames[] = {{"texture_env_mode", GL_TEXTURE_ENV_MODE},
                       {"combine_rgb", GL_COMBINE_RGB_ARB},
                       {"combine_a", GL_COMBINE_ALPHA_ARB},
                       {"source0_rgb", GL_SOURCE0_RGB_ARB},
                       {"source1_rgb", GL_SOURCE1_RGB_ARB},
                       {"source2_rgb", GL_SOURCE2_RGB_ARB},
                       {"source0_a", GL_SOURCE0_ALPHA_ARB},
                       {"source1_a", GL_SOURCE1_ALPHA_ARB},
                       {"source2_a", GL_SOURCE2_ALPHA_ARB},
                       {"operand0_rgb", GL_OPERAND0_RGB_ARB},
                       {"operand1_rgb", GL_OPERAND1_RGB_ARB},
                       {"operand2_rgb", GL_OPERAND2_RGB_ARB},
                       {"operand0_a", GL_OPERAND0_ALPHA_ARB},
                       {"operand1_a", GL_OPERAND1_ALPHA_ARB},
                       {"operand2_a", GL_OPERAND2_ALPHA_ARB},
                       {"rgb_scale", GL_RGB_SCALE_ARB},
                       {"a_scale", GL_ALPHA_SCALE}};
// One list serves all the names above: modes, sources, operands, and the scales 1, 2 and 4, which
// stand for themselves. Whether a value suits its name is not checked here; OpenGL ignores a pair
// it does not accept and records an error.
const W kEnvValues[] = {{"modulate", GL_MODULATE},
                        {"decal", GL_DECAL},
                        {"blend", GL_BLEND},
                        {"add", GL_ADD},
                        {"combine", GL_COMBINE_ARB},
                        {"replace", GL_REPLACE},
                        {"add_signed", GL_ADD_SIGNED_ARB},
                        {"interpolate", GL_INTERPOLATE_ARB},
                        {"subtract", GL_SUBTRACT_ARB},
                        {"texture", GL_TEXTURE},
                        {"constant", GL_CONSTANT_ARB},
                        {"primary_color", GL_PRIMARY_COLOR_ARB},
                        {"previous", GL_PREVIOUS_ARB},
                        {"src_color", GL_SRC_COLOR},
                        {"one_minus_src_color", GL_ONE_MINUS_SRC_COLOR},
                        {"src_alpha", GL_SRC_ALPHA},
                        {"one_minus_src_alpha", GL_ONE_MINUS_SRC_ALPHA},
                        {"1", 1},
                        {"2", 2},
                        {"4", 4},
                        {"dot3_rgb", GL_DOT3_RGB_ARB},
                        {"dot3_rgba", GL_DOT3_RGBA_ARB}};
const W kGenModes[] = {{"object_linear", GL_OBJECT_LINEAR}, {"eye_linear", GL_EYE_LINEAR},
                       {"sphere_map", GL_SPHERE_MAP}};

int32_t NextInteger(Tokenizer& tokens) { return CommandFamily::Truncated(tokens.NextFloat()); }

bool LoadAnimateTexture(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    // Stores first index, count and cycle time in that order, which DoAnimateTexture reads at
    // offsets 1 to 3.
    list.AppendInt(NextInteger(tokens));
    list.AppendInt(NextInteger(tokens));
    list.AppendFloat(static_cast<float>(tokens.NextFloat()));
    return true;
}
bool LoadActivateTextureUnit(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    const int32_t unit = NextInteger(tokens);
    // Checked while loading because the executor passes the stored number on as it is.
    if (unit < 0 || unit >= kTextureUnits) {
        Log::Printf("TextureCommands::LoadActivateTextureUnit : texture unit %d out of range", unit);
        return false;
    }
    // Stores the finished OpenGL constant: unit 3 becomes GL_TEXTURE3_ARB.
    list.AppendInt(GL_TEXTURE0_ARB + unit);
    return true;
}
bool LoadSetTextureEnv(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    GLint name = 0, value = 0;
    if (!CommandFamily::Find(kEnvNames, tokens.NextToken(), name))
        return false;
    list.AppendInt(name);
    if (!CommandFamily::Find(kEnvValues, tokens.NextToken(), value))
        return false;
    list.AppendInt(value);
    return true;
}
bool LoadEnableGenTexCoords(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    GLint mode = 0;
    if (!CommandFamily::Find(kGenModes, tokens.NextToken(), mode))
        return false;
    list.AppendInt(mode);
    return true;
}
bool LoadRunTexScript(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    // Unit and script index are stored as read; DoRunTexScript checks them against the shader at
    // each run.
    list.AppendInt(NextInteger(tokens));
    list.AppendInt(NextInteger(tokens));
    return true;
}
bool LoadGetSetTexVariable(Tokenizer& tokens, CommandList& list, Shader* shader, uint32_t)
{
    // Resolves both names to indexes at load time, so that no name is looked up while drawing.
    // Stores four numbers: unit, script symbol, shader symbol and component. Get and Set share
    // this layout and differ only in the direction of the copy.
    const int32_t unitIndex = NextInteger(tokens);
    list.AppendInt(unitIndex);
    const String scriptName = tokens.NextToken();
    // Without a shader or a unit the symbol stays -1 and loading fails, so shader cannot be null
    // further down.
    const ScriptedTextureUnit* unit = shader ? shader->GetScriptUnit(unitIndex) : nullptr;
    const int scriptSymbol = unit ? unit->FindSymbol(scriptName) : -1;
    if (scriptSymbol < 0) {
        Log::Printf("TextureCommands::LoadGetSetTexVariable : UNKNOWN TEXTURE SCRIPT VARIABLE - '%s'",
                    tokens.Token());
        return false;
    }
    list.AppendInt(scriptSymbol);
    const String shaderName = tokens.NextToken();
    int index = -1, component = 0, type = 0, width = 0;
    if (!shader->LookupSymbol(shaderName, index, component, type, width)) {
        Log::Printf("TextureCommands::LoadGetSetTexVariable : UNKNOWN SHADER SCRIPT VARIABLE - '%s'",
                    tokens.Token());
        return false;
    }
    list.AppendInt(index);
    list.AppendInt(component);
    return true;
}

// The variant shader drawing the item, whose lists the indexes address.
const Shader* VariantOf(const MeshInstance* item)
{
    if (!item)
        return nullptr;
    // The variant comes first; the item's own shader serves when no variant is set.
    return item->variant ? item->variant : item->GetShader();
}

void DoBindTexture(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    // Without an item or a texture at that index, the texture bound before stays in place.
    if (const Texture* texture = item ? item->variables.GetTexture(list.IntArg(pc, 1)) : nullptr)
        texture->Bind();
    pc += 2;
}
void DoAnimateTexture(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    const int32_t first = list.IntArg(pc, 1);
    const int32_t count = list.IntArg(pc, 2);
    const float cycle = list.FloatArg(pc, 3);
    // Moves on before the early return, so that a missing item does not upset the commands that
    // follow.
    pc += 4;
    if (!item)
        return;
    // No textures to cycle through, or no time to do it in: the first one stays.
    int32_t k = 0;
    if (count > 0 && cycle > 0.0f) {
        // Each texture is shown for cycle / count. With 4 textures, a cycle of 2 and a total time
        // of 5.3, each gets 0.5, 10 steps have passed, and 10 mod 4 selects first + 2.
        const float shown = std::trunc(RenderList::TotalTime / (cycle / float(count)));
        // A very short cycle can push the quotient to infinity, and converting that to an integer
        // is undefined, so such values fall back to the first texture. The remainder is taken in
        // floating point, so that a large step count is reduced before the conversion.
        k = shown >= 0.0f && std::isfinite(shown) ? int32_t(std::fmod(shown, float(count))) : 0;
    }
    if (const Texture* texture = item->variables.GetTexture(first + k))
        texture->Bind();
}
void DoActivateTextureUnit(CommandList& list, uint32_t& pc, MeshInstance*, uint32_t)
{
    const GLenum unit = GLenum(list.IntArg(pc, 1));
    // The server unit takes bindings and environment, the client unit the texture coordinate
    // arrays. Switching both keeps them on the same unit.
    rnd::ExtensionHandler::glActiveTextureARB(unit);
    rnd::ExtensionHandler::glClientActiveTextureARB(unit);
    pc += 2;
}
void DoSetTextureEnv(CommandList& list, uint32_t& pc, MeshInstance*, uint32_t)
{
    // The constants are far below 2^24, so they pass through float unchanged.
    glTexEnvf(GL_TEXTURE_ENV, GLenum(list.IntArg(pc, 1)), static_cast<GLfloat>(list.IntArg(pc, 2)));
    pc += 3;
}
void DoEnableGenTexCoords(CommandList& list, uint32_t& pc, MeshInstance*, uint32_t)
{
    const GLfloat mode = static_cast<GLfloat>(list.IntArg(pc, 1));
    // Generates S and T only, enough for a 2D texture; DoDisableGenTexCoords switches off the same
    // two.
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glTexGenf(GL_S, GL_TEXTURE_GEN_MODE, mode);
    glTexGenf(GL_T, GL_TEXTURE_GEN_MODE, mode);
    pc += 2;
}
void DoDisableGenTexCoords(CommandList&, uint32_t& pc, MeshInstance*, uint32_t)
{
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    // No arguments are stored, so only the command's own slot is skipped.
    pc += 1;
}
void DoEnableCUBEMap(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    const int32_t index = list.IntArg(pc, 1);
    pc += 2;
    // Reflection vectors come in eye space; the camera's own rotation (the
    // inverse of the view rotation) turns them into the world, where the
    // cube maps of the shader files are laid out.
    glMatrixMode(GL_TEXTURE);
    // Clears any earlier matrix, since glMultMatrixf multiplies onto what is there.
    glLoadIdentity();
    if (const Camera* camera = rnd::OGL::GetInstance().GetCamera()) {
        const float* v = camera->GetViewMatrix().Data();
        // The upper 3 x 3 part is written transposed, v[1] moving to slot 4 and v[4] to slot 1,
        // which inverts a pure rotation. The translation is left out, as reflection vectors are
        // directions.
        const GLfloat rotation[16] = {v[0], v[4], v[8], 0, v[1], v[5], v[9], 0, v[2], v[6], v[10], 0, 0, 0, 0, 1};
        glMultMatrixf(rotation);
    }
    // Matrix calls made after this command would otherwise change the texture matrix.
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_TEXTURE_CUBE_MAP_ARB);
    const Texture* texture = item ? item->variables.GetTexture(index) : nullptr;
    const GLuint name = texture ? texture->TextureName() : 0;
    // glIsTexture also rejects 0 and names that OpenGL does not know as textures.
    if (texture && glIsTexture(name)) {
        // Names the cube map target outright instead of calling Bind, which goes by the texture's
        // stored target.
        glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, name);
    } else {
        // Once per texture, or per missing position of a texture list:
        // this runs every frame.
        bool first = false;
        if (texture) {
            first = texture->FirstCubeMapFailure();
        } else {
            static std::set<std::pair<const void*, int32_t>> s_missing;
            const void* textures = item ? static_cast<const void*>(item->variables.Textures()) : nullptr;
            // insert reports true only when the pair was not yet in the set, so a given list and
            // index count as first once.
            first = s_missing.insert({textures, index}).second;
        }
        if (first) {
            Log::Printf("TextureCommands::DoEnableCUBEMap : Unable to bind texture [%d] (not a texture)", int(name));
            Texture::DumpData();
        }
    }
    // A cube map is looked up by a direction, so R is generated along with S and T.
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP_ARB);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP_ARB);
    glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP_ARB);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_GEN_R);
}
void DoDisableCUBEMap(CommandList&, uint32_t& pc, MeshInstance*, uint32_t)
{
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    glDisable(GL_TEXTURE_CUBE_MAP_ARB);
    // Takes back the camera rotation set by DoEnableCUBEMap; left in place, it would turn the
    // coordinates of whatever this unit draws next.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    pc += 1;
}
ScriptedTextureUnit* UnitOf(const MeshInstance* item, int index)
{
    // Null when there is no item, no shader or no such unit, so callers need only the one test.
    const Shader* variant = VariantOf(item);
    return variant ? variant->GetScriptUnit(index) : nullptr;
}
void DoRunTexScript(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    ScriptedTextureUnit* unit = UnitOf(item, list.IntArg(pc, 1));
    const int script = list.IntArg(pc, 2);
    pc += 3;
    // The script index comes unchecked from the shader text, so it is tested here before
    // RunScript. Upload then receives the script's result.
    if (unit && script >= 0 && script < unit->ScriptCount())
        unit->Upload(unit->RunScript(script));
}
// Copies the first four floats (or as many as both values hold).
void Copy4(const std::vector<float>* from, std::vector<float>* to)
{
    if (!from || !to)
        return;
    // Stops at the shortest of the three limits: copying 3 floats into a value of 4 leaves the
    // fourth as it was.
    for (size_t i = 0; i < 4 && i < from->size() && i < to->size(); ++i)
        (*to)[i] = (*from)[i];
}
void DoSetTexVariable(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    ScriptedTextureUnit* unit = UnitOf(item, list.IntArg(pc, 1));
    // UnitOf gives null for a null item, so a unit found here also means that item can be used.
    // The copy runs from the item's variable into the script's symbol.
    if (unit)
        Copy4(item->variables.GetSymbol(list.IntArg(pc, 3)), unit->SymbolValues(list.IntArg(pc, 2)));
    pc += 5;
}
void DoGetTexVariable(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    ScriptedTextureUnit* unit = UnitOf(item, list.IntArg(pc, 1));
    // The same offsets as in DoSetTexVariable with source and target exchanged: the script's value
    // goes out to the item.
    if (unit)
        Copy4(unit->SymbolValues(list.IntArg(pc, 2)), item->variables.GetSymbol(list.IntArg(pc, 3)));
    pc += 5;
}

} // namespace

bool TextureCommands::LoadInteger(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    // Serves the commands whose only argument is one index, so their executors step on by 2.
    list.AppendInt(NextInteger(tokens));
    return true;
}

void TextureCommands::Register(CommandRegistry& registry)
{
    using CF = CommandFamily;
    // A description lists the parameters in the order the loader reads them; the two must be
    // changed together.
    const std::vector<ParamDesc> texture = {CF::Number("Texture index")};
    const std::vector<ParamDesc> variable = {CF::Number("Texture Script Unit"), CF::Text("Texture Script Variable"),
                                             CF::Text("Variable")};
    registry.Add("BindTexture", LoadInteger, DoBindTexture, texture);
    registry.Add("EnableCUBEMap", LoadInteger, DoEnableCUBEMap, texture);
    registry.Add("AnimateTexture", LoadAnimateTexture, DoAnimateTexture,
                 {CF::Number("Start Texture index"), CF::Number("Number of Textures"), CF::Number("Time of cycle")});
    registry.Add("ActivateTextureUnit", LoadActivateTextureUnit, DoActivateTextureUnit, {CF::Number("Texture unit")});
    registry.Add("SetTextureEnv", LoadSetTextureEnv, DoSetTextureEnv,
                 {CF::Text("Name", kEnvNames), CF::Text("Param", kEnvValues)});
    registry.Add("EnableGenTexCoords", LoadEnableGenTexCoords, DoEnableGenTexCoords, {CF::Text("MODE", kGenModes)});
    // Commands without arguments have no loader, and their executors step on by 1.
    registry.Add("DisableCUBEMap", nullptr, DoDisableCUBEMap);
    registry.Add("DisableGenTexCoords", nullptr, DoDisableGenTexCoords);
    registry.Add("RunTexScript", LoadRunTexScript, DoRunTexScript,
                 {CF::Number("Texture index"), CF::Number("Script index")});
    registry.Add("GetTexVariable", LoadGetSetTexVariable, DoGetTexVariable, variable);
    registry.Add("SetTexVariable", LoadGetSetTexVariable, DoSetTexVariable, variable);
}
