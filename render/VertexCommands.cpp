/*
 * Script commands that compute an item's colours, positions, texture coordinates and light terms
 * vertex by vertex through VertexMath. Register pairs each command name with a Load function,
 * which turns the script's words into integer and float cells, and a Do function, which later
 * reads those cells for one mesh item. The two halves agree only through cell positions: arguments
 * start at pc + 1, so a cell added in a loader must also move the indices and the final pc step of
 * its Do function. That step is taken even when the item, light or array is absent, because the
 * next command is found by it.
 */
#include "render/VertexCommands.h"

#include "core/Tokenizer.h"
#include "render/Camera.h"
#include "render/CommandFamily.h"
#include "render/CommandList.h"
#include "render/LightRecord.h"
#include "render/Mesh.h"
#include "render/MeshInstance.h"
#include "render/OGL.h"
#include "render/RenderList.h"
#include "render/ShaderVariables.h"
#include "render/VertexMath.h"

#include <cstring>

namespace {

using CF = CommandFamily;

float Now() { return RenderList::TotalTime; }
float NextNumber(Tokenizer& tokens) { return static_cast<float>(tokens.NextFloat()); }
int32_t NextInteger(Tokenizer& tokens) { return CF::Truncated(tokens.NextFloat()); }

// A variable name of the group; its slot is appended.
bool AppendVariable(Tokenizer& tokens, CommandList& list, int group)
{
    // The name must belong to the wanted group, since the Do functions use the stored slot with
    // that group's getter and cannot tell groups apart any more. A refused name is already
    // consumed but adds no cell.
    const String name = tokens.NextToken();
    if (ShaderVariables::GroupOf(name) != group || ShaderVariables::IndexOf(name) < 0)
        return false;
    list.AppendInt(ShaderVariables::IndexOf(name));
    return true;
}

// Upper-cased and compared with the function names; anything else is SIN.
void AppendFunction(Tokenizer& tokens, CommandList& list)
{
    // The position in this table is the number stored and later passed to VertexMath, so the order
    // has to match the function numbers there. For example, "sawtooth" becomes SAWTOOTH and is
    // stored as 2.
    static const char* const kFunctions[] = {"SIN", "SQUARE", "SAWTOOTH", "TRIANGLE", "INVERSESAWTOOTH", "NOISE"};
    String word = tokens.NextToken();
    word.ToUpper();
    int32_t function = VertexMath::Sin;
    for (int32_t i = 0; i < 6; ++i)
        if (std::strcmp(word.c_str(), kFunctions[i]) == 0)
            function = i;
    list.AppendInt(function);
}

// Each channel has one bit, and the groups are sums of them: RGB is 8 + 4 + 2 = 14, and adding A
// gives 15.
const CF::Word kChannels[] = {{"R", 8}, {"G", 4}, {"B", 2}, {"A", 1}, {"RGB", 14}, {"RGBA", 15}};

// Writes function, channel mask, amplitude, phase and frequency as cells 1 to 5, and accepts
// whatever it reads.
bool LoadColorWave(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    AppendFunction(tokens, list);
    // An unknown channel still takes its cell: no channel changes.
    GLint mask = 0;
    CF::Find(kChannels, tokens.NextToken(), mask);
    list.AppendInt(mask);
    for (int i = 0; i < 3; ++i)
        list.AppendFloat(NextNumber(tokens));
    return true;
}
// The cell positions depend on Axes. With three axes they are function 1, axes 2 to 4, source 5,
// target 6 and wave numbers 7 to 9; with two axes everything from the source on moves down by one.
template <int Group, int Axes>
bool LoadDeform(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    AppendFunction(tokens, list);
    for (int i = 0; i < Axes; ++i)
        list.AppendFloat(NextNumber(tokens));
    if (!AppendVariable(tokens, list, Group) || !AppendVariable(tokens, list, Group))
        return false;
    for (int i = 0; i < 3; ++i)
        list.AppendFloat(NextNumber(tokens));
    return true;
}
// Writes source, target and then one or two numbers, so cells 1 to 3 or 1 to 4 are filled.
template <int Numbers>
bool LoadTexCoords(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    if (!AppendVariable(tokens, list, V2f) || !AppendVariable(tokens, list, V2f))
        return false;
    for (int i = 0; i < Numbers; ++i)
        list.AppendFloat(NextNumber(tokens));
    return true;
}
// The groups follow the use in DoSetAttenuation: positions are read, while a two-component and a
// one-component array receive the result. The light number comes last here, but first in the dot3
// and cel shading loaders.
bool LoadAttenuation(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    if (!AppendVariable(tokens, list, V3f) || !AppendVariable(tokens, list, V2f) || !AppendVariable(tokens, list, F))
        return false;
    list.AppendInt(NextInteger(tokens));
    return true;
}
bool LoadDot3(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    list.AppendInt(NextInteger(tokens));
    return AppendVariable(tokens, list, V4c);
}
// The && chain appends the slots strictly in script order and stops at the first refused name.
bool LoadCelShade(Tokenizer& tokens, CommandList& list, Shader*, uint32_t)
{
    list.AppendInt(NextInteger(tokens));
    return AppendVariable(tokens, list, V3f) && AppendVariable(tokens, list, V3f) && AppendVariable(tokens, list, F);
}

void DoColorWave(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    if (item) {
        // The wave's argument is phase plus frequency times time: phase 0.25 and frequency 2 at
        // time 3 give 6.25. The amplitude in cell 3 then scales the wave's value.
        const float x = list.FloatArg(pc, 4) + list.FloatArg(pc, 5) * Now();
        const float w = list.FloatArg(pc, 3) * VertexMath::Wave(list.IntArg(pc, 1), x, true);
        // The result goes to the item's static colour, not to a per-vertex array, and the mask in
        // cell 2 selects the channels.
        VertexMath::ColorWave(item->variables.StaticColor(), list.IntArg(pc, 2), w);
    }
    // One cell for the command itself plus five arguments.
    pc += 6;
}
void DoDeform3f(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    // Slots are resolved anew on each run against the item's own variables, so one command list
    // can serve different items. An item lacking either array is left unchanged.
    const ShaderVariables::Vector3Array* src = item ? item->variables.GetVector3fArray(list.IntArg(pc, 5)) : nullptr;
    ShaderVariables::Vector3Array* dst = item ? item->variables.GetVector3fArray(list.IntArg(pc, 6)) : nullptr;
    if (src && dst)
        VertexMath::Deform3(*src, *dst, list.IntArg(pc, 1),
                            Vector3(list.FloatArg(pc, 2), list.FloatArg(pc, 3), list.FloatArg(pc, 4)),
                            list.FloatArg(pc, 7), list.FloatArg(pc, 8), list.FloatArg(pc, 9), Now());
    pc += 10;
}
// Same scheme as DoDeform3f with one axis less, so the source sits in cell 4 and the step is 9.
void DoDeform2f(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    const ShaderVariables::Vector2Array* src = item ? item->variables.GetVector2fArray(list.IntArg(pc, 4)) : nullptr;
    ShaderVariables::Vector2Array* dst = item ? item->variables.GetVector2fArray(list.IntArg(pc, 5)) : nullptr;
    if (src && dst)
        VertexMath::Deform2(*src, *dst, list.IntArg(pc, 1), Vector2(list.FloatArg(pc, 2), list.FloatArg(pc, 3)),
                            list.FloatArg(pc, 6), list.FloatArg(pc, 7), list.FloatArg(pc, 8), Now());
    pc += 9;
}

enum class TexCoordOp { Scroll, Rotate, Scale, Translate };

// One body serves the four commands, with Op fixed for each instance. Cell 3 exists for all of
// them, but Rotate has no cell 4: reading it there would pick up a cell of the following command,
// so it is fetched only in the other branches.
template <TexCoordOp Op>
void DoTexCoords(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    const ShaderVariables::Vector2Array* src = item ? item->variables.GetVector2fArray(list.IntArg(pc, 1)) : nullptr;
    ShaderVariables::Vector2Array* dst = item ? item->variables.GetVector2fArray(list.IntArg(pc, 2)) : nullptr;
    const float a = list.FloatArg(pc, 3);
    if (src && dst) {
        if (Op == TexCoordOp::Rotate)
            VertexMath::Rotate(*src, *dst, a, Now());
        else if (Op == TexCoordOp::Scroll)
            VertexMath::Scroll(*src, *dst, a, list.FloatArg(pc, 4), Now());
        else if (Op == TexCoordOp::Scale)
            VertexMath::Scale(*src, *dst, a, list.FloatArg(pc, 4));
        else
            VertexMath::Translate(*src, *dst, a, list.FloatArg(pc, 4));
    }
    // Must match the loader: LoadTexCoords<1> writes three arguments and LoadTexCoords<2> four,
    // plus the command's own cell.
    pc += Op == TexCoordOp::Rotate ? 4 : 5;
}

// The light's world position brought into the item's object space by the
// item's world matrix (for skinned items the first bone matrix).
Vector3 IntoObjectSpace(const MeshInstance& item, Vector3 point)
{
    // The first bone replaces the world matrix only if the bone list exists, is not empty and its
    // first entry is not null. With no matrix at all the point comes back unchanged. It is passed
    // by value, so the light's or camera's own position is not touched.
    const Matrix4* world = item.worldMatrix;
    if (item.bones && !item.bones->empty() && item.bones->front())
        world = item.bones->front();
    if (world)
        point.InverseTransform(*world);
    return point;
}

// A null item or a negative light number gives null. A non-null result therefore proves that the
// item exists, which the callers rely on when they use it without another test.
const LightRecord* LightOf(const MeshInstance* item, int32_t n)
{
    return item && n >= 0 ? item->variables.GetLight(n) : nullptr;
}

// Lights the item does not have leave the targets as they were.
void DoSetAttenuation(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    const LightRecord* light = LightOf(item, list.IntArg(pc, 4));
    if (light) {
        const ShaderVariables::Vector3Array* src = item->variables.GetVector3fArray(list.IntArg(pc, 1));
        ShaderVariables::Vector2Array* uv = item->variables.GetVector2fArray(list.IntArg(pc, 2));
        ShaderVariables::FloatArray* w = item->variables.GetFloatArray(list.IntArg(pc, 3));
        // All three arrays are needed; if one is missing, neither target is written.
        if (src && uv && w)
            VertexMath::Attenuation(*src, IntoObjectSpace(*item, light->Position()), light->Range(), *uv, *w);
    }
    pc += 5;
}
// Computes one colour per vertex from the mesh's own positions and tangent basis, and writes them
// to the item's colour array named in cell 2.
template <bool Specular>
void DoDot3(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    const LightRecord* light = LightOf(item, list.IntArg(pc, 1));
    const Mesh* mesh = item ? item->GetMesh() : nullptr;
    ShaderVariables::ColorArray* colors = item ? item->variables.GetColorArray(list.IntArg(pc, 2)) : nullptr;
    if (light && mesh && colors) {
        // The mesh arrays are in object space, so the light, and for the specular form the eye,
        // are brought there first. The specular form takes the eye where the diffuse one takes the
        // light's range.
        const Vector3 l = IntoObjectSpace(*item, light->Position());
        if (Specular) {
            const Camera* camera = rnd::OGL::GetInstance().GetCamera();
            // Without a camera a default Vector3 stands in for the eye position, and it goes
            // through the same transform.
            const Vector3 eye = IntoObjectSpace(*item, camera ? camera->GetPosition() : Vector3());
            VertexMath::SpecularDot3Colors(mesh->positions, mesh->normals, mesh->tangents, mesh->binormals, l, eye,
                                           *colors);
        } else {
            VertexMath::Dot3Colors(mesh->positions, mesh->normals, mesh->tangents, mesh->binormals, l,
                                   light->Range(), *colors);
        }
    }
    pc += 3;
}
// ObjectSpace decides only whether the light is moved into the item's space. In the other form its
// world position is used as it is, so the source arrays have to hold world-space data for the two
// to agree.
template <bool ObjectSpace>
void DoCelShade(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    const LightRecord* light = LightOf(item, list.IntArg(pc, 1));
    if (light) {
        const ShaderVariables::Vector3Array* positions = item->variables.GetVector3fArray(list.IntArg(pc, 2));
        const ShaderVariables::Vector3Array* normals = item->variables.GetVector3fArray(list.IntArg(pc, 3));
        ShaderVariables::FloatArray* w = item->variables.GetFloatArray(list.IntArg(pc, 4));
        if (positions && normals && w)
            VertexMath::CelShade(*positions, *normals,
                                 ObjectSpace ? IntoObjectSpace(*item, light->Position()) : light->Position(), *w);
    }
    pc += 5;
}

} // namespace

void VertexCommands::Register(CommandRegistry& registry)
{
    // The parameter descriptions list the words in the order the loaders read them. These function
    // names repeat the table in AppendFunction, so a new function has to be added in both.
    const ParamDesc function =
        CF::Text("FUNCTION ", {"SIN", "SQUARE", "SAWTOOTH", "TRIANGLE", "INVERSESAWTOOTH", "NOISE"});
    const ParamDesc source = CF::Text("Source Array ");
    const ParamDesc target = CF::Text("Dest Array");
    const ParamDesc wave[] = {CF::Number("Amplitude"), CF::Number("Phase"), CF::Number("Freq")};
    const std::vector<ParamDesc> celShade = {CF::Number("Light"), CF::Text("Source Array (coordinates)"),
                                             CF::Text("Source Array (normals)"), CF::Text("Dest Array (W)")};
    const std::vector<ParamDesc> dot3 = {CF::Number("Light"), CF::Text("Source Array")};

    registry.Add("SetAttenuation", LoadAttenuation, DoSetAttenuation,
                 {CF::Text("Source Array"), CF::Text("Dest uv"), CF::Text("Dest w array?"), CF::Number("Light")});
    registry.Add("SetDot3Colors", LoadDot3, DoDot3<false>, dot3);
    registry.Add("SetSpecularDot3Colors", LoadDot3, DoDot3<true>, dot3);
    registry.Add("SetCelShadeObjSpace", LoadCelShade, DoCelShade<true>, celShade);
    registry.Add("SetCelShadeWorldSpace", LoadCelShade, DoCelShade<false>, celShade);
    registry.Add("Scroll2f", LoadTexCoords<2>, DoTexCoords<TexCoordOp::Scroll>,
                 {source, target, CF::Number("XFreq"), CF::Number("YFreq")});
    // Takes a single number, hence the loader instance with 1; it has to stay paired with the
    // shorter step for Rotate in DoTexCoords.
    registry.Add("Rotate2f", LoadTexCoords<1>, DoTexCoords<TexCoordOp::Rotate>, {source, target, CF::Number("speed")});
    registry.Add("Scale2f", LoadTexCoords<2>, DoTexCoords<TexCoordOp::Scale>,
                 {source, target, CF::Number("XScale"), CF::Number("YScale")});
    registry.Add("Translate2f", LoadTexCoords<2>, DoTexCoords<TexCoordOp::Translate>,
                 {source, target, CF::Number("X Trans"), CF::Number("Y Trans")});
    registry.Add("ColorWave", LoadColorWave, DoColorWave,
                 {function, CF::Text("COLOR (R/G/B/A/RGB/RGBA)", kChannels), wave[0], wave[1], wave[2]});
    // The template arguments fix the variable group and the number of axes, and both must fit the
    // getters and cell positions in DoDeform3f.
    registry.Add("Deform3f", LoadDeform<V3f, 3>, DoDeform3f,
                 {function, CF::Number("X"), CF::Number("Y"), CF::Number("Z)"), source, target, wave[0], wave[1],
                  wave[2]});
    registry.Add("Deform2f", LoadDeform<V2f, 2>, DoDeform2f,
                 {function, CF::Number("X"), CF::Number("Y"), source, target, wave[0], wave[1], wave[2]});
}
