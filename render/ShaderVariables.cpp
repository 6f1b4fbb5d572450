/*
 * Resolves variable names to a group and slot, and slots to the data of the item being drawn.
 * Names are looked up in one fixed table; at draw time the slots hold addresses, so binding a mesh
 * copies no arrays. Light colours are the exception: their slots are worked out from the bound
 * light list on each read. The slot numbers in the name table must agree with those written out in
 * Init, Reset, BindMesh and BindSkinnedArrays.
 */
#include "render/ShaderVariables.h"

#include "render/LightRecord.h"
#include "render/Mesh.h"
#include "render/ScriptedTextures.h"

#include <cstring>

namespace {

// A slot must stay below its group's entry in kSlots, since the array getters index without a
// check: "mesh.worldNormals" uses 10, the last of V3f's 11.
struct VariableName {
    const char* name;
    int group;
    int slot;
};

// Searched in this order; the first exact match counts.
const VariableName kNames[] = {
    {"v4fAux1", V4f, 0},
    {"v4fAux2", V4f, 1},
    {"light0.diffuse", V4f, 2},
    {"light0.specular", V4f, 3},
    {"light1.diffuse", V4f, 4},
    {"light1.specular", V4f, 5},
    {"light2.diffuse", V4f, 6},
    {"light2.specular", V4f, 7},
    {"light3.diffuse", V4f, 8},
    {"light3.specular", V4f, 9},
    {"light4.diffuse", V4f, 10},
    {"light4.specular", V4f, 11},
    {"light5.diffuse", V4f, 12},
    {"light5.specular", V4f, 13},
    {"light6.diffuse", V4f, 14},
    {"light6.specular", V4f, 15},
    {"light7.diffuse", V4f, 16},
    {"light7.specular", V4f, 17},
    {"light8.diffuse", V4f, 18},
    {"light8.specular", V4f, 19},
    {"v3fAux1", V3f, 0},
    {"v3faux2", V3f, 1},
    {"v3faux3", V3f, 2},
    {"v3faux4", V3f, 3},
    {"v3faux5", V3f, 4},
    {"mesh.coords", V3f, 5},
    {"mesh.normals", V3f, 6},
    {"mesh.tangents", V3f, 7},
    {"mesh.binormals", V3f, 8},
    {"mesh.worldCoords", V3f, 9},
    {"mesh.worldNormals", V3f, 10},
    {"v2fAux1", V2f, 0},
    {"v2fAux2", V2f, 1},
    {"v2fAux3", V2f, 2},
    {"v2fAux4", V2f, 3},
    {"mesh.textureCoords1", V2f, 4},
    {"mesh.textureCoords2", V2f, 5},
    {"mesh.textureCoords3", V2f, 6},
    {"mesh.textureCoords4", V2f, 7},
    {"mesh.textureCoords5", V2f, 8},
    {"mesh.textureCoords6", V2f, 9},
    {"mesh.textureCoords7", V2f, 10},
    {"mesh.textureCoords8", V2f, 11},
    {"fAux1", F, 0},
    {"fAux2", F, 1},
    {"color", V4c, 0},
    {"v4cAux1", V4c, 0},
    {"v4cAux2", V4c, 1},
    {"v4cAux3", V4c, 2},
    {"mesh.colors", V4c, 3},
};

// Letter case counts: "v3faux2" is found, "v3fAux2" is not. Two names may share a slot, as "color"
// and "v4cAux1" do, and then reach the same array.
const VariableName* Lookup(const String& name)
{
    for (const VariableName& entry : kNames)
        if (name == entry.name)
            return &entry;
    return nullptr;
}

// Makes any index harmless to the getters: with three entries, 0 to 2 give the entry, while -1, 3
// or an unbound list give null.
template <class T>
T* At(const std::vector<T*>* list, int i)
{
    if (!list || i < 0 || std::size_t(i) >= list->size())
        return nullptr;
    return (*list)[std::size_t(i)];
}

// The same for counted entries; the pointer is borrowed, and the reference stays with the list.
template <class T>
T* At(const std::vector<RefPtr<T>>* list, int i)
{
    if (!list || i < 0 || std::size_t(i) >= list->size())
        return nullptr;
    return (*list)[std::size_t(i)].Get();
}

} // namespace

ShaderVariables::ShaderVariables()
{
    // Must come first: Reset writes to slots that do not exist until Init has sized the tables.
    Init();
    Reset();
}

void ShaderVariables::Init()
{
    m_v4f.resize(kSlots[V4f], nullptr);
    m_v3f.resize(kSlots[V3f], nullptr);
    m_v2f.resize(kSlots[V2f], nullptr);
    m_f.resize(kSlots[F], nullptr);
    m_v4c.resize(kSlots[V4c], nullptr);
    // An array that already has one colour is left alone, so calling Init on a copy keeps the
    // copied colour. StaticColor relies on that element being there.
    if (m_auxV4c[0].size() != 1) {
        // The static colour starts white, so an item drawn before any colour
        // command shows its texture unchanged.
        m_auxV4c[0].assign(1, ColorRGBA{255, 255, 255, 255});
    }
    // Aux slots are overwritten even when filled, because after a copy they lead into the other
    // object and would dangle once it is gone.
    for (int i = 0; i < 2; ++i)
        m_v4f[i] = &m_auxV4f[i];
    for (int i = 0; i < 5; ++i)
        m_v3f[i] = &m_auxV3f[i];
    for (int i = 0; i < 4; ++i)
        m_v2f[i] = &m_auxV2f[i];
    for (int i = 0; i < 2; ++i)
        m_f[i] = &m_auxF[i];
    for (int i = 0; i < 3; ++i)
        m_v4c[i] = &m_auxV4c[i];
}

void ShaderVariables::Reset()
{
    // Slots 9 and 10 are passed over, so the skinned arrays must live until BindSkinnedArrays
    // replaces them.
    for (int i = 5; i <= 8; ++i)
        m_v3f[i] = nullptr;
    for (int i = 4; i < 12; ++i)
        m_v2f[i] = nullptr;
    m_v4c[3] = nullptr;
    m_programs = nullptr;
    symbols = nullptr;
    m_mesh = nullptr;
    m_textures = nullptr;
    m_lights = nullptr;
}

void ShaderVariables::BindMesh(Mesh* mesh)
{
    m_mesh = mesh;
    // Without this the slots would go on pointing into the mesh bound before.
    if (!mesh) {
        for (int i = 5; i <= 8; ++i)
            m_v3f[i] = nullptr;
        for (int i = 4; i < 12; ++i)
            m_v2f[i] = nullptr;
        m_v4c[3] = nullptr;
        return;
    }
    // The slots hold the addresses of the mesh's vectors, not of their elements: a vector may grow
    // while bound, but the mesh must outlive the binding.
    m_v3f[5] = &mesh->positions;
    m_v3f[6] = &mesh->normals;
    m_v3f[7] = &mesh->tangents;
    m_v3f[8] = &mesh->binormals;
    // Slots 4 to 11 leave room for eight sets; more would run past V2f's 12 slots.
    for (int i = 0; i < Mesh::kTexCoordSets; ++i)
        m_v2f[4 + i] = &mesh->texCoords[i];
    m_v4c[3] = &mesh->colors;
}

void ShaderVariables::BindLights(const std::vector<LightRecord*>* lights)
{
    // The light colour slots are read through the list (GetVector4f), so
    // binding stays one store for every item of a batch.
    m_lights = lights;
}

Vector4* ShaderVariables::GetVector4f(int i) const
{
    if (i < kFirstLightSlot)
        return m_v4f[std::size_t(i)];
    // Each light takes two slots, diffuse then specular: slot 7 gives (7 - 2) / 2 = light 2 with
    // remainder 1, its specular colour, as the name table has it.
    const int light = (i - kFirstLightSlot) / 2;
    LightRecord* record = light < kMaxLights ? At(m_lights, light) : nullptr;
    if (!record)
        return nullptr;
    return (i - kFirstLightSlot) % 2 == 0 ? &record->diffuse : &record->specular;
}

void ShaderVariables::BindSkinnedArrays(Vector3Array* positions, Vector3Array* normals)
{
    m_v3f[9] = positions;
    m_v3f[10] = normals;
}

int ShaderVariables::GroupOf(const String& name)
{
    const VariableName* entry = Lookup(name);
    return entry ? entry->group : -1;
}

int ShaderVariables::IndexOf(const String& name)
{
    const VariableName* entry = Lookup(name);
    return entry ? entry->slot : -1;
}

Texture* ShaderVariables::GetTexture(int i) const
{
    return At(m_textures, i);
}

LightRecord* ShaderVariables::GetLight(int i) const
{
    return At(m_lights, i);
}

GLSLShader* ShaderVariables::GetGLSLProgram(int i) const
{
    return At(m_programs, i);
}

std::vector<float>* ShaderVariables::GetSymbol(int i) const
{
    // DoSetVariable takes a null target as nothing to write.
    return symbols ? symbols->Values(i) : nullptr;
}
