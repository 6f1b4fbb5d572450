/*
 * Supplies shader command lists with the commands for blending, depth, culling, fog, static colour
 * and drawing. A Load function turns words of the shader text into arguments in a CommandList; the
 * matching Do function later reads them by position from pc and acts on them. Both must agree on
 * the number, order and type of the arguments, and Do moves pc past the command and its arguments,
 * even when it has nothing to draw or change. The static colour travels through the item's
 * variables, from the commands that set it to the one that hands it to OpenGL. Register joins
 * names, functions and parameter descriptions.
 */
#include "render/OGLStateCommands.h"

#include "core/Log.h"
#include "core/Tokenizer.h"
#include "render/ArrayCommands.h"
#include "render/Blending.h"
#include "render/CommandFamily.h"
#include "render/CommandList.h"
#include "render/LightCommands.h"
#include "render/Mesh.h"
#include "render/MeshInstance.h"
#include "render/OwnerDrawable.h"
#include "render/Shader.h"
#include "render/VertexBuffer.h"

#include <GL/glext.h>

#include <cstdint>

namespace {

using W = CommandFamily::Word;

// The two blend tables differ on purpose of use: dst_color and src_alpha_saturate are accepted
// only as a source, src_color only as a destination, so a word in the wrong place fails the load.
const W kBlendSource[] = {{"zero", GL_ZERO},
                          {"one", GL_ONE},
                          {"dst_color", GL_DST_COLOR},
                          {"one_minus_dst_color", GL_ONE_MINUS_DST_COLOR},
                          {"src_alpha", GL_SRC_ALPHA},
                          {"one_minus_src_alpha", GL_ONE_MINUS_SRC_ALPHA},
                          {"dst_alpha", GL_DST_ALPHA},
                          {"one_minus_dst_alpha", GL_ONE_MINUS_DST_ALPHA},
                          {"src_alpha_saturate", GL_SRC_ALPHA_SATURATE}};
const W kBlendDestination[] = {{"zero", GL_ZERO},
                               {"one", GL_ONE},
                               {"src_color", GL_SRC_COLOR},
                               {"one_minus_src_color", GL_ONE_MINUS_SRC_COLOR},
                               {"src_alpha", GL_SRC_ALPHA},
                               {"one_minus_src_alpha", GL_ONE_MINUS_SRC_ALPHA},
                               {"dst_alpha", GL_DST_ALPHA},
                               {"one_minus_dst_alpha", GL_ONE_MINUS_DST_ALPHA}};
const W kCapability[] = {{"cull", GL_CULL_FACE},   {"texture2d", GL_TEXTURE_2D},  {"lighting", GL_LIGHTING},
                         {"texture1d", GL_TEXTURE_1D}, {"fog", GL_FOG},           {"alpha_test", GL_ALPHA_TEST},
                         {"depth_test", GL_DEPTH_TEST}};
// Serves both the depth and the alpha test, which take the same comparisons.
const W kComparison[] = {{"never", GL_NEVER},     {"less", GL_LESS},         {"equal", GL_EQUAL},
                         {"lequal", GL_LEQUAL},   {"greater", GL_GREATER},   {"notequal", GL_NOTEQUAL},
                         {"gequal", GL_GEQUAL},   {"always", GL_ALWAYS}};
const W kPolygonFace[] = {{"front", GL_FRONT}, {"back", GL_BACK}, {"front_and_back", GL_FRONT_AND_BACK}};
const W kCullFace[] = {{"front", GL_FRONT}, {"back", GL_BACK}};
const W kPolygonMode[] = {{"point", GL_POINT}, {"line", GL_LINE}, {"fill", GL_FILL}};
const W kFogMode[] = {{"linear", GL_LINEAR}, {"exp", GL_EXP}, {"exp2", GL_EXP2}};

// Reads the next word and appends its value from the table.
template <size_t N>
bool AppendWord(Tokenizer& tokens, CommandList& list, const W (&table)[N])
{
    GLint value = 0;
    // A word missing from the table appends nothing, and the false result ends the load.
    if (!CommandFamily::Find(table, tokens.NextToken(), value))
        return false;
    list.AppendInt(value);
    return true;
}

int32_t Truncated(double v) { return CommandFamily::Truncated(v); }

bool LoadBlend(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    // The source goes in first, since DoBlend reads it as argument 1 and the destination as
    // argument 2. An unknown second word returns false with the source already appended.
    return AppendWord(tokens, list, kBlendSource) && AppendWord(tokens, list, kBlendDestination);
}
bool LoadCapability(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    return AppendWord(tokens, list, kCapability);
}
bool LoadStaticColor(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    // Red, green, blue and alpha on a scale of 0 to 255, unlike the fog colour, whose arguments
    // are read back as floats.
    for (int i = 0; i < 4; ++i)
        list.AppendByte(Truncated(tokens.NextFloat()));
    return true;
}
bool LoadColorMask(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    // One word for each channel, in the order glColorMask takes them. Any word other than true or
    // false fails the load, with the channels before it already appended.
    for (int i = 0; i < 4; ++i) {
        tokens.NextToken();
        if (tokens.TokenIs("true"))
            list.AppendByte(1);
        else if (tokens.TokenIs("false"))
            list.AppendByte(0);
        else
            return false;
    }
    return true;
}
bool LoadComparison(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    return AppendWord(tokens, list, kComparison);
}
bool LoadAlphaFunc(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    if (!AppendWord(tokens, list, kComparison))
        return false;
    // The reference value that alpha is compared with; OpenGL clamps it to the range 0 to 1.
    list.AppendFloat(static_cast<float>(tokens.NextFloat()));
    return true;
}
bool LoadPolygonMode(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    return AppendWord(tokens, list, kPolygonFace) && AppendWord(tokens, list, kPolygonMode);
}
bool LoadFloat(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    list.AppendFloat(static_cast<float>(tokens.NextFloat()));
    return true;
}
bool LoadCullFace(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    return AppendWord(tokens, list, kCullFace);
}
bool LoadSetFogMode(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    GLint mode = 0;
    // Looked up here rather than through AppendWord so that the unknown word can be named in the
    // log.
    if (!CommandFamily::Find(kFogMode, tokens.NextToken(), mode)) {
        Log::Printf("OGLStateCommands::LoadSetFogMode : unknown mode '%s'", tokens.Token());
        return false;
    }
    list.AppendInt(mode);
    return true;
}
bool LoadDepthWrite(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    tokens.NextToken();
    // Any word other than yes counts as no, so this load does not fail on a misspelt word as
    // LoadColorMask does.
    list.AppendByte(tokens.TokenIs("yes") ? 1 : 0);
    return true;
}
bool LoadInteger(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    // The number is read as floating point and then cut to an integer, so the text may also hold a
    // fraction.
    list.AppendInt(Truncated(tokens.NextFloat()));
    return true;
}
bool LoadSetStaticColorFromVariable(Tokenizer& tokens, CommandList& list, Shader* shader, uint32_t)
{
    const String name = tokens.NextToken();
    int index = -1, component = 0, type = 0, width = 0;
    // The name is resolved once, at load, and the list keeps the index; the value behind it is
    // fetched when the command runs. Without a shader there is nothing to resolve the name
    // against, so that fails as well.
    if (!shader || !shader->LookupSymbol(name, index, component, type, width)) {
        Log::Printf("OGLStateCommands::LoadSetStaticColorFromVariable : UNKNOWN VARIABLE - '%s'", name.c_str());
        return false;
    }
    list.AppendInt(index);
    list.AppendInt(component);
    return true;
}

void DoBlend(CommandList& list, uint32_t& pc, MeshInstance*, uint32_t)
{
    Blending::SetFunction(GLenum(list.IntArg(pc, 1)), GLenum(list.IntArg(pc, 2)));
    pc += 3;
}
void DoEnable(CommandList& list, uint32_t& pc, MeshInstance*, uint32_t)
{
    // OpenGL keeps the state after this item is drawn, so a later item that needs it off depends
    // on a Disable or on other code to reset it.
    glEnable(GLenum(list.IntArg(pc, 1)));
    pc += 2;
}
void DoDisable(CommandList& list, uint32_t& pc, MeshInstance*, uint32_t)
{
    glDisable(GLenum(list.IntArg(pc, 1)));
    pc += 2;
}
void DoSetStaticColor(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    // Changes only the colour stored with the item. OpenGL sees it when EnableStaticColor runs, so
    // that command has to come later in the list.
    if (item) {
        ColorRGBA& c = item->variables.StaticColor();
        c.r = uint8_t(list.UIntArg(pc, 1));
        c.g = uint8_t(list.UIntArg(pc, 2));
        c.b = uint8_t(list.UIntArg(pc, 3));
        c.a = uint8_t(list.UIntArg(pc, 4));
    }
    // Outside the test, so that a run without an item still lands on the next command and not on a
    // colour argument.
    pc += 5;
}
void DoSetFogColor(CommandList& list, uint32_t& pc, MeshInstance*, uint32_t)
{
    const GLfloat color[4] = {list.FloatArg(pc, 1), list.FloatArg(pc, 2), list.FloatArg(pc, 3),
                              list.FloatArg(pc, 4)};
    glFogfv(GL_FOG_COLOR, color);
    pc += 5;
}
void DoEnableStaticColor(CommandList&, uint32_t& pc, MeshInstance* item, uint32_t)
{
    if (item) {
        const ColorRGBA& c = item->variables.StaticColor();
        const GLubyte bytes[4] = {c.r, c.g, c.b, c.a};
        // Makes the stored colour OpenGL's current colour; unsigned bytes are scaled, so 255
        // becomes 1.0.
        glColor4ubv(bytes);
    }
    pc += 1;
}
void DoEnableDepthMask(CommandList&, uint32_t& pc, MeshInstance*, uint32_t)
{
    glDepthMask(GL_TRUE);
    pc += 1;
}
void DoDisableDepthMask(CommandList&, uint32_t& pc, MeshInstance*, uint32_t)
{
    // While the mask is off, glClear leaves the depth buffer alone too, so it has to be on again
    // before a frame is cleared.
    glDepthMask(GL_FALSE);
    pc += 1;
}
bool HasIndices(const Mesh& mesh)
{
    for (const IndexGroup& group : mesh.groups)
        if (!group.indices.empty())
            return true;
    return false;
}

// Indices beyond an enabled array would make OpenGL read past it: such a
// mesh is not drawn, and said so once.
bool ArraysHoldTheMesh(const Mesh& mesh, const char* command)
{
    // With no indices there is no highest one to test, and no vertex will be read.
    if (!HasIndices(mesh))
        return true;
    // Vertices count from 0, so a highest index of 99 needs arrays of 100 entries. The result
    // names an array that is shorter, or is null when none is.
    const size_t highest = mesh.HighestIndex();
    const char* array = ArrayCommands::ShortClientArray(highest + 1);
    if (!array)
        return true;
    // FirstDrop gates this message and the one in DoBufferDraw, so that a mesh refused in every
    // frame does not fill the log.
    if (mesh.FirstDrop())
        Log::Printf("OGLStateCommands::%s : mesh %d not drawn, index %d is past the end of the %s", command,
                    int(mesh.GetId()), int(highest), array);
    return false;
}

void DoDraw(CommandList&, uint32_t& pc, MeshInstance* item, uint32_t)
{
    // Moved on before the early returns, so that a mesh that is not drawn still leaves pc at the
    // next command.
    pc += 1;
    const Mesh* mesh = item ? item->GetMesh() : nullptr;
    if (!mesh || !ArraysHoldTheMesh(*mesh, "DoDraw"))
        return;
    // The indices are passed as a client address, which OpenGL takes as one only while no element
    // buffer is bound; with one bound it would read the address as an offset into that buffer.
    for (const IndexGroup& group : mesh->groups)
        if (!group.indices.empty())
            glDrawElements(group.mode, GLsizei(group.indices.size()), GL_UNSIGNED_SHORT, group.indices.data());
}
// Draws from the mesh's own element buffer, which must already be bound when this runs: the
// command checks the binding but does not make it.
void DoBufferDraw(CommandList&, uint32_t& pc, MeshInstance* item, uint32_t)
{
    pc += 1;
    const Mesh* mesh = item ? item->GetMesh() : nullptr;
    if (!mesh)
        return;
    // A mesh without a vertex buffer has no element buffer to draw from:
    // drawing with offsets would read client memory at those addresses.
    // Nor would it with another element buffer bound than the mesh's.
    const VertexBuffer* buffer = mesh->GetVertexBuffer();
    const GLuint elements = ArrayCommands::BoundElementBuffer();
    if (!buffer || elements == 0 || elements != buffer->GetElementBufferId()) {
        if (mesh->FirstDrop())
            Log::Printf("OGLStateCommands::DoBufferDraw : mesh %d not drawn, %s", int(mesh->GetId()),
                        buffer ? "its element buffer is not bound" : "it has no vertex buffer");
        return;
    }
    if (!ArraysHoldTheMesh(*mesh, "DoBufferDraw"))
        return;
    for (size_t k = 0; k < mesh->groups.size(); ++k) {
        // With an element buffer bound, the pointer argument is a byte offset into it. The index k
        // pairs a group of the mesh with an offset of the buffer, so both must keep their groups
        // in the same order.
        const uintptr_t offset = uintptr_t(buffer->GetGroupOffset(int(k)));
        glDrawElements(mesh->groups[k].mode, GLsizei(mesh->groups[k].indices.size()), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(offset));
    }
}
void DoDrawDisplayList(CommandList&, uint32_t& pc, MeshInstance* item, uint32_t)
{
    const Mesh* mesh = item ? item->GetMesh() : nullptr;
    // Zero is never the name of a display list, so it stands for none. The arrays are not checked
    // here because a list holds the vertex data it was compiled with, whatever arrays are enabled
    // now.
    if (mesh && mesh->GetDisplayList() != 0)
        glCallList(mesh->GetDisplayList());
    pc += 1;
}
void DoColorMask(CommandList& list, uint32_t& pc, MeshInstance*, uint32_t)
{
    glColorMask(GLboolean(list.UIntArg(pc, 1)), GLboolean(list.UIntArg(pc, 2)), GLboolean(list.UIntArg(pc, 3)),
                GLboolean(list.UIntArg(pc, 4)));
    pc += 5;
}
void DoDepthFunc(CommandList& list, uint32_t& pc, MeshInstance*, uint32_t)
{
    glDepthFunc(GLenum(list.IntArg(pc, 1)));
    pc += 2;
}
void DoSetAlphaFunc(CommandList& list, uint32_t& pc, MeshInstance*, uint32_t)
{
    glAlphaFunc(GLenum(list.IntArg(pc, 1)), list.FloatArg(pc, 2));
    pc += 3;
}
void DoPolygonMode(CommandList& list, uint32_t& pc, MeshInstance*, uint32_t)
{
    glPolygonMode(GLenum(list.IntArg(pc, 1)), GLenum(list.IntArg(pc, 2)));
    pc += 3;
}
void DoLineWidth(CommandList& list, uint32_t& pc, MeshInstance*, uint32_t)
{
    // The loader checks no range; OpenGL refuses a width of 0 or less and keeps the one it had.
    glLineWidth(list.FloatArg(pc, 1));
    pc += 2;
}
void DoCullFace(CommandList& list, uint32_t& pc, MeshInstance*, uint32_t)
{
    // Chooses the side only; faces are dropped while the cull capability is enabled.
    glCullFace(GLenum(list.IntArg(pc, 1)));
    pc += 2;
}
void DoSetFogMode(CommandList& list, uint32_t& pc, MeshInstance*, uint32_t)
{
    glFogi(GL_FOG_MODE, list.IntArg(pc, 1));
    pc += 2;
}
void DoSetFogDensity(CommandList& list, uint32_t& pc, MeshInstance*, uint32_t)
{
    // Counts in the exp and exp2 modes; linear fog goes by its start and end distances instead.
    glFogf(GL_FOG_DENSITY, list.FloatArg(pc, 1));
    pc += 2;
}
void DoDepthWrite(CommandList& list, uint32_t& pc, MeshInstance*, uint32_t)
{
    // Sets the same OpenGL state as EnableDepthMask and DisableDepthMask, so whichever of the
    // three ran last decides.
    glDepthMask(GLboolean(list.UIntArg(pc, 1)));
    pc += 2;
}
void DoOwnerDraw(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    const int number = list.IntArg(pc, 1);
    // The argument is read and pc moved on before the owner is called, so the step through the
    // list is the same with or without an owner.
    pc += 2;
    if (item && item->owner)
        item->owner->OwnerDraw(number);
}
void DoSetStaticColorFromVariable(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    // Fetched at each run, so the colour follows the variable's present value. Without an item or
    // a value the stored colour stays as it was.
    const std::vector<float>* value = item ? item->variables.GetSymbol(list.IntArg(pc, 1)) : nullptr;
    if (value) {
        // A variable of fewer than four floats sets only the bytes it has.
        uint8_t* bytes[4];
        ColorRGBA& c = item->variables.StaticColor();
        // Taking each field's address keeps the order red, green, blue, alpha whatever the layout
        // of ColorRGBA.
        bytes[0] = &c.r;
        bytes[1] = &c.g;
        bytes[2] = &c.b;
        bytes[3] = &c.a;
        // Values are on the 0 to 255 scale and wrap instead of being clamped: 300 is 0x12C and
        // leaves 0x2C, or 44, while -1 gives 255. A variable holding 300 and 64 sets red to 44 and
        // green to 64, and leaves blue and alpha alone.
        for (size_t i = 0; i < 4 && i < value->size(); ++i)
            *bytes[i] = uint8_t(uint32_t(Truncated((*value)[i])) & 0xFFu);
    }
    // Steps over the command and the two integers its loader appended, the index and the
    // component.
    pc += 3;
}

} // namespace

void OGLStateCommands::Register(CommandRegistry& registry)
{
    using CF = CommandFamily;
    // Described from the tables the loader searches, so a word added to a table is accepted and
    // listed together.
    const std::vector<ParamDesc> blend = {CF::Text("srcMode", kBlendSource), CF::Text("dstMode", kBlendDestination)};
    const std::vector<ParamDesc> state = {
        CF::Text("state", {"cull, texture2d", "lighting", "texture1d", "fog", "alpha_test", "depth_test"})};
    const std::vector<ParamDesc> rgba = {CF::Number("R"), CF::Number("G"), CF::Number("B"), CF::Number("A")};
    const std::vector<ParamDesc> none;
    const std::initializer_list<const char*> boolean = {"true", "false"};
    const std::vector<ParamDesc> mask = {CF::Text("R", boolean), CF::Text("G", boolean), CF::Text("B", boolean),
                                         CF::Text("A", boolean)};
    const std::vector<ParamDesc> depthFunc = {CF::Text("DepthFunc", kComparison)};

    registry.Add("Blend", LoadBlend, DoBlend, blend);
    registry.Add("Enable", LoadCapability, DoEnable, state);
    registry.Add("Disable", LoadCapability, DoDisable, state);
    registry.Add("SetStaticColor", LoadStaticColor, DoSetStaticColor, rgba);
    // Borrows the loader of the light commands; it has to append four floats, because
    // DoSetFogColor reads four and moves pc by five.
    registry.Add("SetFogColor", LightCommands::LoadColor, DoSetFogColor, rgba);
    // A null loader marks a command without arguments, whose Do function moves pc by one.
    registry.Add("EnableStaticColor", nullptr, DoEnableStaticColor, none);
    registry.Add("EnableDepthMask", nullptr, DoEnableDepthMask, none);
    registry.Add("DisableDepthMask", nullptr, DoDisableDepthMask, none);
    registry.Add("Draw", nullptr, DoDraw, none);
    registry.Add("BufferDraw", nullptr, DoBufferDraw, none);
    registry.Add("DrawDisplayList", nullptr, DoDrawDisplayList, none);
    registry.Add("ColorMask", LoadColorMask, DoColorMask, mask);
    registry.Add("DepthFunc", LoadComparison, DoDepthFunc, depthFunc);
    registry.Add("SetAlphaFunc", LoadAlphaFunc, DoSetAlphaFunc, depthFunc);
    registry.Add("PolygonMode", LoadPolygonMode, DoPolygonMode,
                 {CF::Text("Face", kPolygonFace), CF::Text("Mode", kPolygonMode)});
    // LoadFloat also serves SetFogDensity: commands can share a loader when their arguments have
    // the same form, as Enable and Disable do.
    registry.Add("LineWidth", LoadFloat, DoLineWidth, {CF::Number("Width")});
    registry.Add("CullFace", LoadCullFace, DoCullFace, {CF::Text("FACE", kCullFace)});
    registry.Add("SetFogMode", LoadSetFogMode, DoSetFogMode, {CF::Text("MODE", kFogMode)});
    registry.Add("SetFogDensity", LoadFloat, DoSetFogDensity, {CF::Number("Density")});
    registry.Add("DepthWrite", LoadDepthWrite, DoDepthWrite, {CF::Text("MODE", {"yes", "no"})});
    registry.Add("OwnerDraw", LoadInteger, DoOwnerDraw, {CF::Number("Owner")});
    registry.Add("SetStaticColorFromVariable", LoadSetStaticColorFromVariable, DoSetStaticColorFromVariable,
                 {CF::Text("Variable")});
}
