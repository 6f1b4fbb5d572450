/*
 * Checks the light and material commands on two levels: the argument words they compile to, and
 * the OpenGL state they leave when run. The second level binds two light records to an item; the
 * number in a command picks both the record in that list and the OpenGL light to set. The fixture
 * is built anew for each test, so a test may change its records.
 */
#include "CommandTestSupport.h"

#include "render/Camera.h"
#include "render/LightRecord.h"
#include "render/OGL.h"

#include <cmath>
#include <cstring>

using command_test::CommandTest;
using command_test::Bits;
using command_test::LoadCase;

namespace {

class LightLoad : public CommandTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LightLoad, CompilesItsArguments)
{
    ASSERT_TRUE(Compile(list, GetParam().text));
    EXPECT_EQ(Args(list), GetParam().args);
}

// Whole-number arguments lose their fraction: 12.7 compiles to 12. Colour parts are scaled by
// 1/255 and kept as the bits of a float, so 255 becomes the bits of 1.0f, and the zeros of
// MaterialEmission stay plain zeros. The switch is matched by case: "yes" gives 1, "Yes" gives 0.
INSTANTIATE_TEST_SUITE_P(
    Commands, LightLoad,
    ::testing::Values(LoadCase{"EnableLight 2", {2}}, LoadCase{"DisableLight 0", {0}},
                      LoadCase{"EnableStaticLightColor 1", {1}}, LoadCase{"MaterialShininess 12.7", {12}},
                      LoadCase{"MaterialDiffuse 255 128 0 255",
                               {Bits(1.0f), Bits(128 * (1.0f / 255.0f)), Bits(0.0f), Bits(1.0f)}},
                      LoadCase{"MaterialEmission 0 0 0 0", {0, 0, 0, 0}}, LoadCase{"TwoSidedLighting yes", {1}},
                      LoadCase{"TwoSidedLighting Yes", {0}}, LoadCase{"TwoSidedLighting maybe", {0}}));

class LightGl : public command_test::CommandGlTest {
protected:
    void SetUp() override
    {
        command_test::CommandGlTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // before going on.
        if (IsSkipped())
            return;
        point.type = LightRecord::Point;
        point.attenuation = 0.25f;
        point.diffuse = Vector4(0.5f, 0.25f, 1.0f, 1.0f);
        point.ambient = Vector4(0.1f, 0.1f, 0.1f, 1.0f);
        point.ownerMatrix = &pointOwner;
        directional.type = LightRecord::Directional;
        // A quarter turn about x: the owner's z axis is the world's -y.
        directionalOwner.m[5] = 0;
        directionalOwner.m[6] = 1;
        directionalOwner.m[9] = -1;
        directionalOwner.m[10] = 0;
        directional.ownerMatrix = &directionalOwner;
        // The order gives the numbers: 0 is the point light, 1 the directional one. The list and
        // the owner matrices are handed over by address, so they are members and last as long as
        // the test.
        lights = {&point, &directional};
        item.variables.BindLights(&lights);
    }
    std::vector<float> Get(GLenum light, GLenum what, int n)
    {
        // OpenGL writes one to four floats depending on what is asked, so there is room for four
        // before the cut to n.
        std::vector<float> v(4, 0.0f);
        glGetLightfv(light, what, v.data());
        v.resize(size_t(n));
        return v;
    }

    LightRecord point, directional;
    Matrix4 pointOwner, directionalOwner;
    std::vector<LightRecord*> lights;
};

TEST_F(LightGl, APointLightFallsOffWithTheSquareOnlyAndIsEnabled)
{
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 3.0f);
    Run("EnableLight 0");
    EXPECT_EQ(Get(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 1), (std::vector<float>{0}));
    EXPECT_EQ(Get(GL_LIGHT0, GL_LINEAR_ATTENUATION, 1), (std::vector<float>{0}));
    // The record's attenuation is the factor of the squared distance: at distance 4 the light is
    // divided by 0.25 * 16 = 4.
    EXPECT_EQ(Get(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 1), (std::vector<float>{0.25f}));
    EXPECT_EQ(Get(GL_LIGHT0, GL_DIFFUSE, 4), (std::vector<float>{0.5f, 0.25f, 1.0f, 1.0f}));
    // A w of 1 makes the light positional; 0 would make it directional.
    EXPECT_EQ(Get(GL_LIGHT0, GL_POSITION, 4)[3], 1.0f);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(LightGl, ADirectionalLightShinesAlongItsOwnersNegativeZ)
{
    Run("EnableLight 1");
    // OpenGL keeps the position in eye space: view times owner times (0, 0, 1, 0).
    const Matrix4& view = rnd::OGL::GetInstance().GetCamera()->GetViewMatrix();
    // The third column of the owner matrix is its z axis in the world, here (0, -1, 0).
    const float world[3] = {directionalOwner.m[8], directionalOwner.m[9], directionalOwner.m[10]};
    const std::vector<float> position = Get(GL_LIGHT1, GL_POSITION, 4);
    for (int r = 0; r < 3; ++r)
        EXPECT_NEAR(position[size_t(r)], view.m[r] * world[0] + view.m[4 + r] * world[1] + view.m[8 + r] * world[2],
                    1e-5);
    EXPECT_EQ(position[3], 0.0f);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    // A depth of 1 shows that no matrix was left pushed.
    GLint matrixDepth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &matrixDepth);
    EXPECT_EQ(matrixDepth, 1);
}

TEST_F(LightGl, ASpotLightGetsExponentCutoffAndDirectionButNoAttenuation)
{
    point.type = LightRecord::Spot;
    point.exponent = 4;
    point.cutoff = 30;
    // A spot light leaves this value alone, so the 3 must still be there afterwards.
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 3.0f);
    Run("EnableLight 0");
    EXPECT_EQ(Get(GL_LIGHT0, GL_SPOT_EXPONENT, 1), (std::vector<float>{4}));
    EXPECT_EQ(Get(GL_LIGHT0, GL_SPOT_CUTOFF, 1), (std::vector<float>{30}));
    EXPECT_EQ(Get(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 1), (std::vector<float>{3}));
    EXPECT_EQ(Get(GL_LIGHT0, GL_POSITION, 4)[3], 1.0f);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
}

TEST_F(LightGl, ALightTheItemLacksStaysOff)
{
    Run("EnableLight 2");
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
    CommandList beyond;
    // OpenGL promises only eight lights, 0 to 7, and naming one it lacks raises an error; both
    // commands must pass over 9 without one.
    ASSERT_TRUE(Compile(beyond, "EnableLight 9"));
    ASSERT_TRUE(Compile(beyond, "DisableLight 9"));
    beyond.Execute(&item);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(LightGl, DisableLightAndStaticLightColor)
{
    Run("EnableLight 0");
    CommandList next;
    ASSERT_TRUE(Compile(next, "DisableLight 0"));
    ASSERT_TRUE(Compile(next, "EnableStaticLightColor 0"));
    next.Execute(&item);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    float color[4] = {};
    // The static colour is the light's diffuse, set as the current colour.
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_EQ(std::vector<float>(color, color + 4), (std::vector<float>{0.5f, 0.25f, 1.0f, 1.0f}));
}

TEST_F(LightGl, MaterialsShininessAndTwoSidedLighting)
{
    for (const char* text : {"MaterialDiffuse 255 128 0 255", "MaterialSpecular 0 255 0 51",
                             "MaterialShininess 12.7", "TwoSidedLighting yes"})
        ASSERT_TRUE(Compile(list, text));
    list.Execute(&item);
    float diffuse[4] = {}, specular[4] = {}, shininess = 0;
    // Diffuse is read from the back face and specular from the front. The bytes arrive as 128 /
    // 255 = 0.50196 and 51 / 255 = 0.2.
    glGetMaterialfv(GL_BACK, GL_DIFFUSE, diffuse);
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_NEAR(diffuse[1], 0.50196f, 1e-4);
    EXPECT_EQ(diffuse[0], 1.0f);
    EXPECT_NEAR(specular[3], 0.2f, 1e-6);
    EXPECT_EQ(shininess, 12.0f);
    GLint twoSided = 0;
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSided);
    EXPECT_EQ(twoSided, 1);
}

} // namespace
