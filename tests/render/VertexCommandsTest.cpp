/*
 * Checks the commands that compute vertex data: how their text compiles into argument cells, which
 * texts are refused, and what a run writes. The load tests compare the compiled cells or expect a
 * failed Compile. The run tests prepare an item with a two-vertex mesh and one light, execute the
 * commands, and read the item's variable arrays. The numbered Aux names in a command count from 1
 * while the array getters count from 0, so v2fAux3 is read with GetVector2fArray(2).
 */
#include "CommandTestSupport.h"

#include "render/LightRecord.h"
#include "render/Mesh.h"
#include "render/RenderList.h"

#include <cmath>
#include <cstring>

using command_test::CommandTest;
using command_test::Bits;
using command_test::LoadCase;

namespace {

class VertexLoad : public CommandTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(VertexLoad, CompilesItsArguments)
{
    ASSERT_TRUE(Compile(list, GetParam().text));
    // Cells hold whole numbers; a float argument is expected as its bit pattern.
    EXPECT_EQ(Args(list), GetParam().args);
}

// The cells show the coding. Wave names match in any case, but channel letters do not. The channel
// cell is a mask: G is 4, RGB 14 and RGBA 15. An array's cell depends on its kind: 5 is
// mesh.coords for three-component sources but mesh.textureCoords2 for two-component ones.
INSTANTIATE_TEST_SUITE_P(
    Commands, VertexLoad,
    ::testing::Values(
        LoadCase{"ColorWave SAWTOOTH G 10 0.5 0", {2, 4, Bits(10), Bits(0.5f), 0}},
        LoadCase{"ColorWave square RGBA 1 2 3", {1, 15, Bits(1), Bits(2), Bits(3)}},
        LoadCase{"ColorWave COS RGB 1 2 3", {0, 14, Bits(1), Bits(2), Bits(3)}},
        // An unknown channel keeps its cell and changes no channel.
        LoadCase{"ColorWave NOISE rgb 1 2 3", {5, 0, Bits(1), Bits(2), Bits(3)}},
        LoadCase{"Deform3f TRIANGLE 0 0 1 mesh.coords v3fAux1 2 0 1",
                 {3, 0, 0, Bits(1), 5, 0, Bits(2), 0, Bits(1)}},
        LoadCase{"Deform2f InverseSawtooth 1 0 mesh.textureCoords1 v2fAux1 1 0 0",
                 {4, Bits(1), 0, 4, 0, Bits(1), 0, 0}},
        LoadCase{"Scroll2f mesh.textureCoords1 v2fAux2 0.5 1", {4, 1, Bits(0.5f), Bits(1)}},
        LoadCase{"Rotate2f v2fAux1 v2fAux1 2", {0, 0, Bits(2)}},
        LoadCase{"Scale2f mesh.textureCoords2 v2fAux3 2 3", {5, 2, Bits(2), Bits(3)}},
        LoadCase{"Translate2f v2fAux4 v2fAux4 1 1", {3, 3, Bits(1), Bits(1)}},
        LoadCase{"SetAttenuation mesh.coords v2fAux1 fAux2 1", {5, 0, 1, 1}},
        LoadCase{"SetDot3Colors 0 v4cAux2", {0, 1}}, LoadCase{"SetSpecularDot3Colors 2 color", {2, 0}},
        LoadCase{"SetCelShadeObjSpace 0 mesh.coords mesh.normals fAux1", {0, 5, 6, 0}},
        LoadCase{"SetCelShadeWorldSpace 1 mesh.worldCoords mesh.worldNormals fAux2", {1, 9, 10, 1}}));

class VertexBadLoad : public CommandTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(VertexBadLoad, FailsWithoutALine)
{
    EXPECT_FALSE(Compile(list, GetParam()));
    // A refused command leaves the log empty; the return value is the only sign.
    EXPECT_EQ(LogText(), "");
}

// Each text names an array of the wrong kind for its place, except the Scale2f one, whose v2faux1
// differs only in case: array names, unlike wave names, are matched exactly.
INSTANTIATE_TEST_SUITE_P(Commands, VertexBadLoad,
                         ::testing::Values("Deform3f SIN 0 0 1 mesh.textureCoords1 v3fAux1 1 0 1",
                                           "Deform2f SIN 0 1 mesh.coords v2fAux1 1 0 1",
                                           "Scroll2f mesh.coords v2fAux1 1 1", "Rotate2f v2fAux1 fAux1 1",
                                           "Scale2f v2faux1 v2fAux1 1 1",
                                           "SetAttenuation mesh.coords fAux1 fAux2 0",
                                           "SetDot3Colors 0 mesh.coords",
                                           "SetCelShadeObjSpace 0 mesh.coords mesh.normals v2fAux1"));

class VertexRun : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        // The clock is static, so a time set by an earlier test would otherwise move the waves and
        // scrolls here.
        RenderList::TotalTime = 0.0f;
        mesh.positions = {{0, 0, 0}, {10, 0, 0}};
        mesh.normals = {{0, 0, 1}, {0, 0, 1}};
        mesh.texCoords[0] = {{1, 0.5f}, {0, 0}};
        item.SetMesh(&mesh);
        // The light stands 10 above the first vertex with a radius of 10, which keeps the expected
        // numbers simple.
        light.sphere = Sphere(Vector3(0, 0, 10), 10);
        lights = {&light};
        item.variables.BindLights(&lights);
    }
    Mesh mesh;
    LightRecord light;
    std::vector<LightRecord*> lights;
};

TEST_F(VertexRun, ColorWaveAddsToTheStaticColourOnEveryRun)
{
    item.variables.StaticColor() = ColorRGBA{250, 100, 0, 0};
    ASSERT_TRUE(Compile(list, "ColorWave SAWTOOTH G 10 0.5 0"));
    list.Execute(&item);
    list.Execute(&item);
    // The sawtooth at 0.5 is 0.5, so each run adds 10 * 0.5 = 5, and two runs take green from 100
    // to 110.
    EXPECT_EQ(item.variables.StaticColor(), (ColorRGBA{250, 110, 0, 0}));
    CommandList square;
    ASSERT_TRUE(Compile(square, "ColorWave SQUARE R 10 1.2 0"));
    square.Execute(&item);
    // The square wave adds its full 10: 250 + 10 = 260, which wraps in the byte to 4 instead of
    // stopping at 255.
    EXPECT_EQ(item.variables.StaticColor().r, 4);
}

TEST_F(VertexRun, RotateAtAQuarterTurnAndTheClockDrivesIt)
{
    // At speed 1 the angle equals the time, here a quarter turn.
    RenderList::TotalTime = float(M_PI / 2);
    Run("Rotate2f mesh.textureCoords1 v2fAux1 1");
    const auto& out = *item.variables.GetVector2fArray(0);
    ASSERT_EQ(out.size(), 2u);
    // The turn is about (0.5, 0.5): the point (1, 0.5) is half a unit to the right of it and ends
    // half a unit above, at (0.5, 1).
    EXPECT_NEAR(out[0].x, 0.5f, 1e-6);
    EXPECT_NEAR(out[0].y, 1.0f, 1e-6);
}

TEST_F(VertexRun, DeformWritesTheTargetAndCommandsRunInSequence)
{
    RenderList::TotalTime = 2.0f;
    for (const char* text : {"Deform3f SQUARE 0 0 1 mesh.coords v3fAux1 3 0 0.5", "Scroll2f mesh.textureCoords1 v2fAux2 1 0",
                             "Translate2f v2fAux2 v2fAux3 0 1"})
        ASSERT_TRUE(Compile(list, text));
    list.Execute(&item);
    const auto& deformed = *item.variables.GetVector3fArray(0);
    ASSERT_EQ(deformed.size(), 2u);
    // x = 0.5 * 2 + |p|: 1 (odd: 1) and 11 (odd: 1).
    EXPECT_EQ(deformed[0], Vector3(0, 0, 3));
    EXPECT_EQ(deformed[1], Vector3(10, 0, 3));
    // Scrolling by 1 per second for 2 seconds takes (1, 0.5) to (3, 0.5), and the translation then
    // adds 1 to y without regard to time. It reads what the scroll wrote, so the order of the
    // commands matters.
    EXPECT_EQ((*item.variables.GetVector2fArray(2))[0], Vector2(3, 1.5f));
}

TEST_F(VertexRun, AttenuationIsInTheItemsObjectSpace)
{
    Matrix4 world; // moved by (0, 0, 10): the light sits at the object's origin
    world.m[14] = 10;
    item.worldMatrix = &world;
    Run("SetAttenuation mesh.coords v2fAux1 fAux1 0");
    const auto& uv = *item.variables.GetVector2fArray(0);
    const auto& w = *item.variables.GetFloatArray(0);
    ASSERT_EQ(uv.size(), 2u);
    // A vertex at the light's position gives 0.5 in each coordinate. The second vertex is one
    // radius away along x, which gives 0.5 + 10 / (2 * 10) = 1.
    EXPECT_EQ(uv[0], Vector2(0.5f, 0.5f));
    EXPECT_EQ(w[0], 0.5f);
    EXPECT_EQ(uv[1], Vector2(1.0f, 0.5f));
}

TEST_F(VertexRun, ASkinnedItemIsInTheSpaceOfItsFirstBone)
{
    Matrix4 world, bone;
    world.m[14] = 50;
    bone.m[14] = 10;
    item.worldMatrix = &world;
    const std::vector<const Matrix4*> bones = {&bone};
    item.bones = &bones;
    Run("SetAttenuation mesh.coords v2fAux1 fAux1 0");
    // With the bone's offset of 10 the light falls on the first vertex and gives 0.5. The world
    // matrix's 50 would leave it 40 away along z.
    EXPECT_EQ((*item.variables.GetFloatArray(0))[0], 0.5f);
}

TEST_F(VertexRun, Dot3AndCelShadeFaceTheLight)
{
    // The tangent frame equals the object's axes, so the light direction keeps its components when
    // it is brought into that frame.
    mesh.tangents = {{1, 0, 0}, {1, 0, 0}};
    mesh.binormals = {{0, 1, 0}, {0, 1, 0}};
    for (const char* text : {"SetDot3Colors 0 v4cAux2", "SetCelShadeObjSpace 0 mesh.coords mesh.normals fAux2"})
        ASSERT_TRUE(Compile(list, text));
    list.Execute(&item);
    const auto& colors = *item.variables.GetColorArray(1);
    ASSERT_EQ(colors.size(), 2u);
    // The direction is (0, 0, 1); a component of 0 is stored as 127 and one of 1 as 255.
    EXPECT_EQ(colors[0], (ColorRGBA{127, 127, 255, 255}));
    const auto& w = *item.variables.GetFloatArray(1);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0], 1.0f);
    // From the second vertex the light lies at (-10, 0, 10), whose length is the root of 200, so
    // the cosine against the normal is 10 / sqrt(200), about 0.707.
    EXPECT_NEAR(w[1], 10 / std::sqrt(200.0f), 1e-6);
}

TEST_F(VertexRun, SpecularDot3WithoutACameraStillGivesFullAlpha)
{
    Run("SetSpecularDot3Colors 0 v4cAux3");
    const auto& colors = *item.variables.GetColorArray(2);
    ASSERT_EQ(colors.size(), 2u);
    // Only alpha is compared, because the case is about the command still filling one colour per
    // vertex when the item has no camera.
    EXPECT_EQ(colors[0].a, 255);
    EXPECT_EQ(colors[1].a, 255);
}

TEST_F(VertexRun, ALightTheItemLacksLeavesTheTargetsAsTheyWere)
{
    // Filled beforehand so that both an overwrite and a clearing would show.
    item.variables.GetFloatArray(1)->assign({9, 9});
    // The item has a single light at index 0, so 3, 1 and -1 all miss. The commands still compile,
    // since the index is checked against the item's lights when they run.
    for (const char* text : {"SetCelShadeObjSpace 3 mesh.coords mesh.normals fAux2", "SetDot3Colors 1 v4cAux2",
                             "SetAttenuation mesh.coords v2fAux1 fAux2 -1"})
        ASSERT_TRUE(Compile(list, text));
    list.Execute(&item);
    EXPECT_EQ(*item.variables.GetFloatArray(1), (std::vector<float>{9, 9}));
    EXPECT_TRUE(item.variables.GetColorArray(1)->empty());
}

TEST_F(VertexRun, WorldSpaceCelShadeTakesTheLightUnmoved)
{
    Matrix4 world;
    world.m[12] = 100;
    item.worldMatrix = &world;
    std::vector<Vector3> positions = {{0, 0, 0}}, normals = {{0, 0, 1}};
    // Supplies the arrays behind mesh.worldCoords and mesh.worldNormals. They hold one vertex, so
    // one result is expected although the mesh has two.
    item.variables.BindSkinnedArrays(&positions, &normals);
    Run("SetCelShadeWorldSpace 0 mesh.worldCoords mesh.worldNormals fAux1");
    // The light is straight above the vertex, giving a cosine of 1. Taken into object space it
    // would move to x = -100 and the cosine would drop to about 0.1.
    EXPECT_EQ(*item.variables.GetFloatArray(0), (std::vector<float>{1.0f}));
}

} // namespace
