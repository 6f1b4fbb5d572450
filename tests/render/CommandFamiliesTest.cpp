/*
 * Compares entries of the process-wide command table with a hand-written sample of what they
 * should hold, then counts the table to notice commands added or lost outside the sample. Making a
 * CommandList is what fills the table, so a list is made before anything is looked up.
 */
#include "render/CommandList.h"
#include "render/CommandRegistry.h"

#include <gtest/gtest.h>

namespace {

struct Entry {
    const char* name;
    uint32_t user;
    std::vector<std::pair<const char*, int>> params; // name, numeric flag
    size_t firstWords;                               // allowed words of the first parameter
};

class FamilyRegistration : public ::testing::TestWithParam<Entry> {
protected:
    // The list itself is dropped at once; the entries stay, since they belong to the registry.
    void SetUp() override { CommandList fill; }
};

TEST_P(FamilyRegistration, CarriesItsUserWordAndDescriptions)
{
    const CommandDesc* desc = CommandRegistry::Instance().Find(GetParam().name);
    ASSERT_TRUE(desc) << GetParam().name;
    EXPECT_TRUE(desc->run);
    EXPECT_EQ(desc->user, GetParam().user);
    // This has to stop the test on a mismatch, because the loop indexes the expected parameters by
    // the registered count.
    ASSERT_EQ(desc->params.size(), GetParam().params.size());
    for (size_t i = 0; i < desc->params.size(); ++i) {
        EXPECT_EQ(desc->params[i].name, GetParam().params[i].first) << i;
        EXPECT_EQ(desc->params[i].numeric, GetParam().params[i].second) << i;
    }
    // Commands such as Draw take no parameters, so there is no first one to look at and firstWords
    // goes unused.
    if (!desc->params.empty()) {
        EXPECT_EQ(desc->params[0].words.size(), GetParam().firstWords);
    }
}

// Names must match to the character, so the trailing space in "FUNCTION " and the bracket in "Z)"
// are part of the expected text. For SetGLSL1f and SetGLSL4f the user word is the number of values
// after the shader index, 1 and 4. A last number of 0 means the first parameter has no list of
// allowed words.
INSTANTIATE_TEST_SUITE_P(
    Commands, FamilyRegistration,
    ::testing::Values(
        Entry{"Blend", 0, {{"srcMode", 0}, {"dstMode", 0}}, 9},
        Entry{"Enable", 0, {{"state", 0}}, 6},
        Entry{"SetFogColor", 0, {{"R", 1}, {"G", 1}, {"B", 1}, {"A", 1}}, 0},
        Entry{"ColorMask", 0, {{"R", 0}, {"G", 0}, {"B", 0}, {"A", 0}}, 2},
        Entry{"SetAlphaFunc", 0, {{"DepthFunc", 0}}, 8}, Entry{"DepthWrite", 0, {{"MODE", 0}}, 2},
        Entry{"SetStaticColorFromVariable", 0, {{"Variable", 0}}, 0}, Entry{"Draw", 0, {}, 0},
        Entry{"SetBufferedColorArray", 0, {{"Source Array", 0}}, 0}, Entry{"UnbindBuffer", 0, {}, 0},
        Entry{"ColorWave", 0, {{"FUNCTION ", 0}, {"COLOR (R/G/B/A/RGB/RGBA)", 0}, {"Amplitude", 1}, {"Phase", 1},
                               {"Freq", 1}}, 6},
        Entry{"Deform3f", 0, {{"FUNCTION ", 0}, {"X", 1}, {"Y", 1}, {"Z)", 1}, {"Source Array ", 0}, {"Dest Array", 0},
                              {"Amplitude", 1}, {"Phase", 1}, {"Freq", 1}}, 6},
        Entry{"Translate2f", 0, {{"Source Array ", 0}, {"Dest Array", 0}, {"X Trans", 1}, {"Y Trans", 1}}, 0},
        Entry{"SetAttenuation", 0, {{"Source Array", 0}, {"Dest uv", 0}, {"Dest w array?", 0}, {"Light", 1}}, 0},
        Entry{"SetCelShadeWorldSpace", 0, {{"Light", 1}, {"Source Array (coordinates)", 0},
                                           {"Source Array (normals)", 0}, {"Dest Array (W)", 0}}, 0},
        Entry{"SetGLSL1f", 1, {{"GLSL shader index", 1}, {"X", 1}}, 0},
        Entry{"SetGLSL4f", 4, {{"GLSL shader index", 1}, {"X", 1}, {"Y", 1}, {"Z", 1}, {"W", 1}}, 0},
        Entry{"SetGLSLVar4f", 0, {{"GLSL shader index", 1}, {"Parameter sampler name", 0}, {"Variable name", 0}}, 0},
        Entry{"TwoSidedLighting", 0, {{"yes|no", 0}}, 0}, Entry{"MaterialShininess", 0, {{"Factor", 1}}, 0},
        Entry{"SetVariable", 0, {{"Variable", 0}, {"Data (May be more than 1 parameter)", 0}}, 0},
        Entry{"SetTextureEnv", 0, {{"Name", 0}, {"Param", 0}}, 17},
        Entry{"GetTexVariable", 0, {{"Texture Script Unit", 1}, {"Texture Script Variable", 0}, {"Variable", 0}}, 0},
        Entry{"DisableCUBEMap", 0, {}, 0}));

TEST(FamilyRegistrationCount, AllEightyThreeCommandsOfTheSevenFamilies)
{
    CommandList fill;
    // Other tests of this program register probe commands of their own, all
    // named "Test...", in the same process-wide table.
    size_t families = 0;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    for (const auto& entry : CommandRegistry::Instance().Entries())
        if (entry.first.Std().rfind("Test", 0) != 0)
            ++families;
    // The terms are the sizes of the families and add up to 83; a command added to a family needs
    // its term raised.
    EXPECT_EQ(families, 22u + 20u + 12u + 8u + 9u + 1u + 11u);
    const CommandDesc* env = CommandRegistry::Instance().Find("SetTextureEnv");
    ASSERT_TRUE(env);
    // The table above checks the words of first parameters only, so the second list of
    // SetTextureEnv is checked here.
    EXPECT_EQ(env->params[1].words.size(), 22u);
}

} // namespace
