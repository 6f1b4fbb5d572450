/*
 * Checks how ShaderVariables turns a name into a group and slot, and what each slot points at
 * after meshes, lights, skinned arrays or a symbol table are bound. Most checks compare addresses
 * instead of values, which shows that a slot refers to the caller's own storage and not to a copy.
 * Bound objects belong to the test and must outlive their use through the slots. Further tests
 * follow what Reset, Init, rebinding and copying do to those pointers.
 */
#include "render/LightRecord.h"
#include "render/Mesh.h"
#include "render/ScriptSymbolTable.h"
#include "render/ShaderVariables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A name with the group and slot expected for it; -1 in both means that the name is not a
// variable.
struct NameCase {
    const char* name;
    int group;
    int slot;
};

class VariableNames : public ::testing::TestWithParam<NameCase> {};

// Group and slot come from two separate lookups, so each name goes through both, and an unknown
// name must fail in both.
TEST_P(VariableNames, NameGivesItsGroupAndSlot)
{
    EXPECT_EQ(ShaderVariables::GroupOf(GetParam().name), GetParam().group);
    EXPECT_EQ(ShaderVariables::IndexOf(GetParam().name), GetParam().slot);
}

// Light n has its diffuse colour in slot 2 + 2n and its specular colour in 3 + 2n, so
// light8.specular is 3 + 16 = 19. Texture coordinate set n is in slot 3 + n, which puts set 8 in
// 11. "color" and "v4cAux1" are two names for one slot, and "v3faux2" is known with its small "a"
// only.
INSTANTIATE_TEST_SUITE_P(
    Table, VariableNames,
    ::testing::Values(NameCase{"v4fAux1", V4f, 0}, NameCase{"light0.diffuse", V4f, 2},
                      NameCase{"light8.specular", V4f, 19}, NameCase{"v3fAux1", V3f, 0},
                      NameCase{"v3faux2", V3f, 1}, NameCase{"mesh.coords", V3f, 5},
                      NameCase{"mesh.worldNormals", V3f, 10}, NameCase{"mesh.textureCoords1", V2f, 4},
                      NameCase{"mesh.textureCoords8", V2f, 11}, NameCase{"fAux2", F, 1}, NameCase{"color", V4c, 0},
                      NameCase{"v4cAux1", V4c, 0}, NameCase{"mesh.colors", V4c, 3},
                      // Exact case: these are no variables.
                      NameCase{"v3fAux2", -1, -1}, NameCase{"Color", -1, -1}, NameCase{"mesh.Coords", -1, -1},
                      NameCase{"light9.diffuse", -1, -1}, NameCase{"mesh.textureCoords9", -1, -1},
                      NameCase{"", -1, -1}));

std::vector<LightRecord> Lights(int n)
{
    std::vector<LightRecord> lights(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        lights[size_t(i)].diffuse.Set(float(i), 0, 0, 1);
        lights[size_t(i)].specular.Set(0, float(i), 0, 1);
    }
    return lights;
}

// The pointers lead into the given vector, so it must not be resized or destroyed while they are
// in use. The non-const reference keeps a temporary from being passed.
std::vector<LightRecord*> Pointers(std::vector<LightRecord>& lights)
{
    std::vector<LightRecord*> pointers;
    for (auto& light : lights)
        pointers.push_back(&light);
    return pointers;
}

TEST(ShaderVariablesBinding, MeshSlotsPointAtTheMeshArraysAndResetUnbindsAllButTheWorldArrays)
{
    Mesh mesh;
    ShaderVariables vars;
    std::vector<Vector3> worldPositions, worldNormals;
    vars.BindMesh(&mesh);
    // The world arrays are bound apart from the mesh, and that is why they can survive the Reset
    // below.
    vars.BindSkinnedArrays(&worldPositions, &worldNormals);
    EXPECT_EQ(vars.GetMesh(), &mesh);
    EXPECT_EQ(vars.GetVector3fArray(5), &mesh.positions);
    EXPECT_EQ(vars.GetVector3fArray(8), &mesh.binormals);
    EXPECT_EQ(vars.GetVector2fArray(4), &mesh.texCoords[0]);
    EXPECT_EQ(vars.GetVector2fArray(11), &mesh.texCoords[7]);
    EXPECT_EQ(vars.GetColorArray(3), &mesh.colors);

    // Reset clears the mesh and its slots. Slots 9 and 10 keep pointing at the world arrays, so
    // whoever bound those must keep them alive beyond a Reset.
    vars.Reset();
    EXPECT_EQ(vars.GetMesh(), nullptr);
    EXPECT_EQ(vars.GetVector3fArray(5), nullptr);
    EXPECT_EQ(vars.GetVector2fArray(11), nullptr);
    EXPECT_EQ(vars.GetColorArray(3), nullptr);
    EXPECT_EQ(vars.GetVector3fArray(9), &worldPositions);
    EXPECT_EQ(vars.GetVector3fArray(10), &worldNormals);
    // Aux slots always have their storage.
    EXPECT_NE(vars.GetVector3fArray(0), nullptr);
    EXPECT_NE(vars.GetVector4f(1), nullptr);
    EXPECT_NE(vars.GetFloatArray(1), nullptr);
    EXPECT_NE(vars.GetColorArray(2), nullptr);
}

// Three lights fill slots 2 to 7, so 8 to 19 must be null. GetLight answers null for an index
// below zero or past the list.
TEST(ShaderVariablesBinding, ThreeLightsBindSixColoursAndLeaveTheOthersUnbound)
{
    std::vector<LightRecord> lights = Lights(3);
    std::vector<LightRecord*> list = Pointers(lights);
    ShaderVariables vars;
    vars.BindLights(&list);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(vars.GetVector4f(2 + 2 * i), &lights[size_t(i)].diffuse);
        EXPECT_EQ(vars.GetVector4f(3 + 2 * i), &lights[size_t(i)].specular);
        EXPECT_EQ(vars.GetLight(i), &lights[size_t(i)]);
    }
    for (int slot = 8; slot < 20; ++slot)
        EXPECT_EQ(vars.GetVector4f(slot), nullptr) << slot;
    EXPECT_EQ(vars.GetLight(3), nullptr);
    EXPECT_EQ(vars.GetLight(-1), nullptr);
}

// How many lights are bound first and how many afterwards, on the same object.
struct RebindCase {
    int before;
    int after; // -1: a null list
};

class LightRebinding : public ::testing::TestWithParam<RebindCase> {};

TEST_P(LightRebinding, SlotsPastTheNewLightsAreUnbound)
{
    std::vector<LightRecord> earlier = Lights(GetParam().before);
    std::vector<LightRecord*> earlierList = Pointers(earlier);
    // A null list is given as -1, which cannot be a vector size, so it becomes zero records here.
    std::vector<LightRecord> now = Lights(GetParam().after < 0 ? 0 : GetParam().after);
    std::vector<LightRecord*> nowList = Pointers(now);
    ShaderVariables vars;
    // Both sets of records live until the end of the test, so a slot left over from the first
    // binding shows up as a wrong address or as a missing null.
    vars.BindLights(&earlierList);
    vars.BindLights(GetParam().after < 0 ? nullptr : &nowList);
    // The colours of at most kMaxLights lights have slots. For the case 9 to 4, lights 0 to 3 must
    // point at the new records and the slots of the remaining lights must be null again.
    const int bound = GetParam().after < 0 ? 0 : std::min(GetParam().after, ShaderVariables::kMaxLights);
    for (int i = 0; i < ShaderVariables::kMaxLights; ++i) {
        const Vector4* diffuse = i < bound ? &now[size_t(i)].diffuse : nullptr;
        const Vector4* specular = i < bound ? &now[size_t(i)].specular : nullptr;
        EXPECT_EQ(vars.GetVector4f(2 + 2 * i), diffuse) << i;
        EXPECT_EQ(vars.GetVector4f(3 + 2 * i), specular) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LightRebinding,
                         ::testing::Values(RebindCase{2, 1}, RebindCase{3, 0}, RebindCase{9, 4}, RebindCase{12, 8},
                                           RebindCase{5, -1}, RebindCase{1, 3}));

// The ninth light takes the last pair, 2 + 2 * 8 = 18 and 19. GetLight is not limited by the slots
// and still reaches light 11 through the list.
TEST(ShaderVariablesBinding, MoreLightsThanSlotsBindOnlyNine)
{
    std::vector<LightRecord> lights = Lights(12);
    std::vector<LightRecord*> list = Pointers(lights);
    ShaderVariables vars;
    vars.BindLights(&list);
    EXPECT_EQ(vars.GetVector4f(18), &lights[8].diffuse);
    EXPECT_EQ(vars.GetVector4f(19), &lights[8].specular);
    EXPECT_EQ(vars.GetLight(11), &lights[11]);
}

TEST(ShaderVariablesBinding, ACopyWritesIntoItsSourceUntilInit)
{
    Mesh mesh;
    ShaderVariables source;
    source.BindMesh(&mesh);
    // Copying takes over the slot pointers, so the copy's aux slots still lead into the storage of
    // the source, which must therefore outlive it until Init is called.
    ShaderVariables copy(source);
    EXPECT_EQ(copy.GetFloatArray(0), source.GetFloatArray(0));
    // Init points the aux slots at the copy's own storage and leaves the mesh and its slots bound.
    copy.Init();
    EXPECT_NE(copy.GetFloatArray(0), source.GetFloatArray(0));
    EXPECT_NE(copy.GetVector4f(0), source.GetVector4f(0));
    EXPECT_NE(copy.GetColorArray(0), source.GetColorArray(0));
    EXPECT_EQ(copy.GetVector3fArray(5), &mesh.positions);
    EXPECT_EQ(copy.GetMesh(), &mesh);
}

TEST(ShaderVariablesBinding, TheStaticColourIsOneWhiteColourAfterInit)
{
    ShaderVariables vars;
    ASSERT_EQ(vars.GetColorArray(0)->size(), 1u);
    EXPECT_EQ(vars.StaticColor(), (ColorRGBA{255, 255, 255, 255}));
    vars.StaticColor() = ColorRGBA{1, 2, 3, 4};
    // A repeated Init does not return the colour to white; what was written before it stays.
    vars.Init();
    EXPECT_EQ(vars.StaticColor(), (ColorRGBA{1, 2, 3, 4}));
}

// A table of one four-float symbol.
class OneSymbol : public ScriptSymbolTable {
public:
    // The caller gets a new object with its own copy of the values and has to delete it.
    ScriptSymbolTable* Share() const override { return new OneSymbol(*this); }
    int InsertSymbol(const String&, const String&, const float*) override { return 0; }
    bool Lookup(const String&, int&, int&, int&, int&) const override { return false; }
    // Index 0 is the one symbol; other indices give null, which GetSymbol is expected to pass on.
    std::vector<float>* Values(int index) override { return index == 0 ? &values : nullptr; }
    int Count() const override { return 1; }
    std::vector<float> values{1, 2, 3, 4};
};

TEST(ShaderVariablesBinding, SymbolsComeFromTheBoundTableOnly)
{
    ShaderVariables vars;
    EXPECT_EQ(vars.GetSymbol(0), nullptr);
    OneSymbol table;
    vars.symbols = &table;
    EXPECT_EQ(vars.GetSymbol(0), &table.values);
    EXPECT_EQ(vars.GetSymbol(1), nullptr);
    // Reset drops the pointer to the table. The table itself belongs to the test and stays intact.
    vars.Reset();
    EXPECT_EQ(vars.GetSymbol(0), nullptr);
}

} // namespace
