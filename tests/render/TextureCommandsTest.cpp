/*
 * Checks the texture commands of the script language, from source text to OpenGL state. Load tests
 * compare the compiled cells or the log line of a refused source. Script tests run commands
 * against the fixture's recording texture units and need no OpenGL. The TextureGl tests run them
 * in a real context and read the state back, using six textures that the item reaches by their
 * position in a list.
 */
#include "CommandTestSupport.h"

#include "render/RenderList.h"
#include "render/Texture.h"

#include <GL/glext.h>

#include <cstring>

using command_test::CommandTest;
using command_test::Bits;
using command_test::LoadCase;

namespace {

class TextureLoad : public CommandTest, public ::testing::WithParamInterface<LoadCase> {};

// Numbers are cut to integers where a position is wanted, so 2.9 gives 2, while the time of
// AnimateTexture keeps its float bits. Words become their OpenGL enumerants, but the factor of
// rgb_scale stays a plain 2. The variable commands store unit, script variable, shader symbol and
// component, so "0 speed col.y" becomes 0, 1, 0, 1.
TEST_P(TextureLoad, CompilesItsArguments)
{
    ASSERT_TRUE(Compile(list, GetParam().text));
    EXPECT_EQ(Args(list), GetParam().args);
}

// The fixture's units know "tint" (0) and "speed" (1); its variables are
// "col" (0) and "one" (1).
INSTANTIATE_TEST_SUITE_P(
    Commands, TextureLoad,
    ::testing::Values(LoadCase{"BindTexture 2.9", {2}}, LoadCase{"EnableCUBEMap 1", {1}},
                      LoadCase{"AnimateTexture 2 4 1.5", {2, 4, Bits(1.5f)}},
                      LoadCase{"ActivateTextureUnit 1", {GL_TEXTURE1_ARB}},
                      LoadCase{"ActivateTextureUnit 31", {GL_TEXTURE31_ARB}},
                      LoadCase{"SetTextureEnv rgb_scale 2", {GL_RGB_SCALE_ARB, 2}},
                      LoadCase{"SetTextureEnv combine_rgb dot3_rgb", {GL_COMBINE_RGB_ARB, GL_DOT3_RGB_ARB}},
                      LoadCase{"SetTextureEnv a_scale src_color", {GL_ALPHA_SCALE, GL_SRC_COLOR}},
                      LoadCase{"SetTextureEnv texture_env_mode modulate", {GL_TEXTURE_ENV_MODE, GL_MODULATE}},
                      LoadCase{"EnableGenTexCoords sphere_map", {GL_SPHERE_MAP}},
                      LoadCase{"DisableCUBEMap", {}}, LoadCase{"DisableGenTexCoords", {}},
                      LoadCase{"RunTexScript 1 0", {1, 0}},
                      LoadCase{"GetTexVariable 0 speed col.y", {0, 1, 0, 1}},
                      LoadCase{"SetTexVariable 1 tint one", {1, 0, 1, 0}}));

// A source that must be refused. An empty logLine means that it has to fail without logging
// anything.
struct BadCase {
    const char* text;
    const char* logLine;
};

class TextureBadLoad : public CommandTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(TextureBadLoad, FailsWithItsLine)
{
    EXPECT_FALSE(Compile(list, GetParam().text));
    if (*GetParam().logLine)
        EXPECT_TRUE(Logged(GetParam().logLine)) << LogText();
    else
        EXPECT_EQ(LogText(), "");
}

// Parameter names and values match in exact case, and a scale of 3 is refused where 2 is accepted.
// Texture units run from 0 to 31. "tint" is unknown for unit 2 because names are looked up in the
// unit given, and the fixture has them on units 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    Commands, TextureBadLoad,
    ::testing::Values(
        BadCase{"SetTextureEnv Texture_Env_Mode modulate", ""}, BadCase{"SetTextureEnv texture_env_mode Modulate", ""},
        BadCase{"SetTextureEnv rgb_scale 3", ""}, BadCase{"EnableGenTexCoords reflection_map", ""},
        BadCase{"ActivateTextureUnit 32", "TextureCommands::LoadActivateTextureUnit : texture unit 32 out of range"},
        BadCase{"ActivateTextureUnit -1", "TextureCommands::LoadActivateTextureUnit : texture unit -1 out of range"},
        BadCase{"GetTexVariable 0 nothing col",
                "TextureCommands::LoadGetSetTexVariable : UNKNOWN TEXTURE SCRIPT VARIABLE - 'nothing'"},
        BadCase{"SetTexVariable 2 tint col",
                "TextureCommands::LoadGetSetTexVariable : UNKNOWN TEXTURE SCRIPT VARIABLE - 'tint'"},
        BadCase{"GetTexVariable 0 tint nope",
                "TextureCommands::LoadGetSetTexVariable : UNKNOWN SHADER SCRIPT VARIABLE - 'nope'"}));

class TextureScripts : public CommandTest {};

TEST_F(TextureScripts, RunTexScriptRunsAndUploadsOnlyScriptsTheUnitHas)
{
    // Two scripts are numbers 0 and 1, so script 2 is just past the end and unit 7 has none. These
    // commands still compile; the check comes when they run, and such a command is passed over
    // without stopping the list.
    Unit(1).scripts = 2;
    ASSERT_TRUE(Compile(list, "RunTexScript 1 1"));
    ASSERT_TRUE(Compile(list, "RunTexScript 1 2"));
    ASSERT_TRUE(Compile(list, "RunTexScript 7 0"));
    list.Execute(&item);
    EXPECT_EQ(Unit(1).runs, (std::vector<int>{1}));
    EXPECT_EQ(Unit(1).uploads, (std::vector<int>{1}));
    EXPECT_TRUE(Unit(0).runs.empty());
}

// SetTexVariable copies from the shader variable into the texture script, and GetTexVariable
// copies the other way. The operands keep the same order in both.
TEST_F(TextureScripts, SetAndGetCopyFourFloatsBetweenTheVariables)
{
    Run("SetTexVariable 0 speed col");
    EXPECT_EQ(Unit(0).values[1], (std::vector<float>{10, 20, 30, 40}));
    CommandList get;
    ASSERT_TRUE(Compile(get, "GetTexVariable 1 tint col"));
    get.Execute(&item);
    EXPECT_EQ(*Symbols().Values(0), (std::vector<float>{1, 2, 3, 4}));
}

// "one" has room for a single float, so the copy must end after the 5 and not write past the
// vector.
TEST_F(TextureScripts, ACopyIntoAShortVariableStopsAtItsEnd)
{
    Run("GetTexVariable 0 speed one");
    EXPECT_EQ(*Symbols().Values(1), (std::vector<float>{5}));
}

class TextureGl : public command_test::CommandGlTest {
protected:
    void SetUp() override
    {
        command_test::CommandGlTest::SetUp();
        if (IsSkipped())
            return;
        glGenTextures(6, names);
        for (int i = 0; i < 6; ++i) {
            // glGenTextures merely reserves names. Binding a name for the first time makes it a
            // texture, and glIsTexture is false until then.
            glBindTexture(GL_TEXTURE_2D, names[i]);
            textures.emplace_back(Texture::GetOrCreate(("animation" + std::to_string(i)).c_str(), names[i]));
        }
        // Unbinds the last texture, so that a name found by Bound() later was bound by the command
        // under test.
        glBindTexture(GL_TEXTURE_2D, 0);
        // The item is given the address of the vector, so textures that a test appends later can
        // be reached too, the first of them at position 6.
        item.variables.SetTextures(&textures);
    }
    void TearDown() override
    {
        // The textures go while their context is still current.
        textures.clear();
        command_test::CommandGlTest::TearDown();
    }
    // Reads the 2D binding of the texture unit that is active at the time of the call.
    GLint Bound()
    {
        GLint name = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        return name;
    }

    GLuint names[6] = {};
    std::vector<RefPtr<Texture>> textures;
};

// Four textures starting at position 2 share a cycle of 1 second, 0.25 each. At 0.3 the second
// share is running, which is position 3. At 1.1 the cycle has begun again, 0.1 into the first
// share, so position 2. At 3.8 the remainder 0.8 falls in the fourth share, position 5.
TEST_F(TextureGl, AnimateTextureShowsEachTextureForItsShareOfTheCycle)
{
    ASSERT_TRUE(Compile(list, "AnimateTexture 2 4 1"));
    // TotalTime is static and so shared between tests; a test that depends on it has to set it
    // before executing.
    RenderList::TotalTime = 0.3f;
    list.Execute(&item);
    EXPECT_EQ(Bound(), GLint(names[3]));
    RenderList::TotalTime = 1.1f;
    list.Execute(&item);
    EXPECT_EQ(Bound(), GLint(names[2]));
    RenderList::TotalTime = 3.8f;
    list.Execute(&item);
    EXPECT_EQ(Bound(), GLint(names[5]));
}

// Zero textures or a zero cycle time leave nothing to divide by, so the command must fall back to
// the first position.
TEST_F(TextureGl, AnAnimationWithoutTexturesOrTimeShowsItsFirst)
{
    RenderList::TotalTime = 0.7f;
    Run("AnimateTexture 1 0 1");
    EXPECT_EQ(Bound(), GLint(names[1]));
    CommandList noTime;
    ASSERT_TRUE(Compile(noTime, "AnimateTexture 4 2 0"));
    noTime.Execute(&item);
    EXPECT_EQ(Bound(), GLint(names[4]));
}

// Position 9 is past the six textures, so the binding made by the first command must still be
// there.
TEST_F(TextureGl, BindTextureBindsByPositionAndSkipsPositionsBeyondTheList)
{
    Run("BindTexture 4");
    EXPECT_EQ(Bound(), GLint(names[4]));
    CommandList beyond;
    ASSERT_TRUE(Compile(beyond, "BindTexture 9"));
    beyond.Execute(&item);
    EXPECT_EQ(Bound(), GLint(names[4]));
}

// Texture state and texture coordinate arrays have separate unit selectors in OpenGL, and the
// command has to switch both.
TEST_F(TextureGl, ActivateTextureUnitSelectsTextureAndArrayUnit)
{
    Run("ActivateTextureUnit 1");
    GLint active = 0, client = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE_ARB, &client);
    EXPECT_EQ(active, GL_TEXTURE1_ARB);
    EXPECT_EQ(client, GL_TEXTURE1_ARB);
}

TEST_F(TextureGl, SetTextureEnvPassesScalesAndEnumerants)
{
    Run("SetTextureEnv rgb_scale 2");
    CommandList mode;
    ASSERT_TRUE(Compile(mode, "SetTextureEnv texture_env_mode combine"));
    // Added to the same list as the mode, so one Execute applies both settings in order.
    ASSERT_TRUE(Compile(mode, "SetTextureEnv combine_rgb dot3_rgb"));
    mode.Execute(&item);
    GLfloat scale = 0;
    GLint env = 0, combine = 0;
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, &scale);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, &combine);
    EXPECT_EQ(scale, 2.0f);
    EXPECT_EQ(env, GL_COMBINE_ARB);
    EXPECT_EQ(combine, GL_DOT3_RGB_ARB);
    // An enumerant passed through the wrong call, or a value OpenGL refuses, would show up here.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureGl, GenerationSwitchesOnWithItsModeAndOffAgain)
{
    Run("EnableGenTexCoords eye_linear");
    GLint mode = 0;
    glGetTexGeniv(GL_T, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_EYE_LINEAR);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_T));
    CommandList off;
    ASSERT_TRUE(Compile(off, "DisableGenTexCoords"));
    off.Execute(&item);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
}

TEST_F(TextureGl, CubeMapReflectsAndDisableLeavesAnIdentityTextureMatrix)
{
    GLuint cube = 0;
    glGenTextures(1, &cube);
    // The first binding fixes the kind of a texture, so the name has to be bound as a cube map
    // before the command uses it.
    glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, cube);
    textures.emplace_back(Texture::GetOrCreate("cube", cube));
    Run("EnableCUBEMap 6");
    GLint bound = 0, mode = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP_ARB, &bound);
    glGetTexGeniv(GL_R, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(bound, GLint(cube));
    EXPECT_EQ(mode, GL_REFLECTION_MAP_ARB);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_CUBE_MAP_ARB));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_R));
    GLint matrixMode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    // The command works on the texture matrix but has to return to the modelview mode, or later
    // matrix calls would change the wrong matrix.
    EXPECT_EQ(matrixMode, GL_MODELVIEW);

    CommandList off;
    ASSERT_TRUE(Compile(off, "DisableCUBEMap"));
    off.Execute(&item);
    GLfloat m[16];
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    // The diagonal of a 4 by 4 matrix has indices 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_CUBE_MAP_ARB));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_R));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Position 9 has no texture, so the name in the report is 0. Two executions must leave one report,
// or a shader drawn each frame would flood the log. Coordinate generation is switched on all the
// same.
TEST_F(TextureGl, CubeMapOfNoTextureIsReportedOnceAndGenerationStillOn)
{
    ASSERT_TRUE(Compile(list, "EnableCUBEMap 9"));
    list.Execute(&item);
    list.Execute(&item);
    const std::string line = "TextureCommands::DoEnableCUBEMap : Unable to bind texture [0] (not a texture)";
    const std::string log = LogText();
    ASSERT_NE(log.find(line), std::string::npos) << log;
    // The search starts one character after the first match, so any further copy of the line would
    // be found.
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));
}

TEST_F(TextureGl, EachCubeMapThatCannotBeBoundIsReportedOnceItself)
{
    // Two textures whose OpenGL names are no textures, drawn every frame.
    for (GLuint name : {GLuint(40001), GLuint(40002)}) {
        // The test relies on these names being unused in the context, so this is checked before
        // they are wrapped.
        ASSERT_FALSE(glIsTexture(name));
        textures.emplace_back(Texture::GetOrCreate(("no cube " + std::to_string(name)).c_str(), name));
    }
    // The two textures follow the six of the fixture, at positions 6 and 7.
    ASSERT_TRUE(Compile(list, "EnableCUBEMap 6"));
    ASSERT_TRUE(Compile(list, "EnableCUBEMap 7"));
    for (int frame = 0; frame < 3; ++frame)
        list.Execute(&item);
    const std::string log = LogText();
    // Three frames with two bad textures must give two reports, one for each name. A single
    // "already reported" flag would lose the second, and no memory at all would give six.
    for (const char* name : {"40001", "40002"}) {
        const std::string line =
            std::string("TextureCommands::DoEnableCUBEMap : Unable to bind texture [") + name + "] (not a texture)";
        const size_t at = log.find(line);
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.find(line, at + 1), std::string::npos) << log;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
