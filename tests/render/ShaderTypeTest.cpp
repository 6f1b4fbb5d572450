/*
 * Checks how a type file picks a shader file by the hardware's capabilities and the enabled
 * preferences. Each TypeCase row becomes one test: the fixture sets up pretended capabilities and
 * clears the preferences, then the test enables the row's names, writes its text to a scratch file
 * and compares what ShaderType::Resolve returns. Both the capabilities and the preferences are
 * shared state outside the tests, so they are put back or cleared afterwards. Separate tests cover
 * the preference list itself and a file that does not exist.
 */
#include "core/Log.h"
#include "render/ExtensionHandler.h"
#include "render/Preferences.h"
#include "render/ShaderType.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Adding "A" again moves it behind "B" instead of listing it twice. Names are compared with their
// letter case, and removing a name that is not there changes nothing.
TEST(PreferencesTest, AddMovesANameToTheEndAndRemoveTakesEveryCopy)
{
    Preferences& prefs = Preferences::Instance();
    // The instance is shared by the tests of this program, so the list is emptied before use and
    // again at the end.
    prefs.Clear();
    prefs.Add("A");
    prefs.Add("B");
    prefs.Add("A");
    EXPECT_EQ(prefs.Names(), (std::vector<String>{"B", "A"}));
    EXPECT_TRUE(prefs.Contains("A"));
    EXPECT_FALSE(prefs.Contains("a"));
    prefs.Remove("A");
    prefs.Remove("missing");
    EXPECT_EQ(prefs.Names(), (std::vector<String>{"B"}));
    prefs.Clear();
}

struct TypeCase {
    // For the reader of the table; the generated test names use the row's number instead.
    const char* label;
    const char* text;
    // Enabled preferences.
    std::vector<const char*> preferences;
    // What Resolve gives; "SELF" stands for the type file's own name.
    const char* resolved;
};

// Hardware with two texture units, dot3 but not combine, vertex buffers and
// GLSL; add and the rest off.
class ShaderTypeResolve : public ::testing::TestWithParam<TypeCase> {
protected:
    void SetUp() override
    {
        // The capabilities are static, so the old ones are kept here and TearDown puts them back
        // for other tests.
        m_saved = rnd::ExtensionHandler::caps;
        rnd::Capabilities& caps = rnd::ExtensionHandler::caps;
        caps = rnd::Capabilities{};
        caps.multitexture = true;
        // The limit for the MULTITEXTURE rows: a block that asks for 2 units passes, one that asks
        // for 4 does not.
        caps.textureUnits = 2;
        caps.textureEnvDot3 = true;
        caps.vertexBufferObject = true;
        caps.glExtensions =
            "GL_ARB_shader_objects GL_ARB_shading_language_100 GL_ARB_vertex_shader GL_ARB_fragment_shader";
        Preferences::Instance().Clear();
    }
    void TearDown() override
    {
        rnd::ExtensionHandler::caps = m_saved;
        Preferences::Instance().Clear();
    }

    rnd::Capabilities m_saved;
    testing_support::TempFolder m_folder;
};

TEST_P(ShaderTypeResolve, PicksTheFileOfTheFirstMatchingBlock)
{
    const TypeCase& c = GetParam();
    // SetUp has just cleared the list, so the row's names are the only ones enabled.
    for (const char* name : c.preferences)
        Preferences::Instance().Add(name);
    const std::string path = m_folder / "model.type";
    testing_support::WriteWholeFile(path, c.text);
    // "SELF" is replaced by the path here because the scratch folder is not known when the table
    // is written.
    const std::string expected = std::string(c.resolved) == "SELF" ? path : c.resolved;
    EXPECT_EQ(ShaderType::Resolve(path.c_str()), String(expected));
}

// The first block that passes decides. With no passing block the answer is the type file's own
// name, but a passing block without FILE gives "". In "preference not listed", the enabled
// USING_VERTEX_BUFFER_OBJECT is missing from the first block's section and present in the
// second's, so both.shader is chosen. The tests are named by number because the labels contain
// spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Files, ShaderTypeResolve,
    ::testing::Values(
        TypeCase{"too few texture units",
                 "SHADER_TYPE_BEGIN CAPABILITIES_BEGIN MULTITEXTURE 4 CAPABILITIES_END FILE four.shader "
                 "SHADER_TYPE_END\nSHADER_TYPE_BEGIN FILE plain.shader SHADER_TYPE_END",
                 {}, "plain.shader"},
        TypeCase{"a unit count beyond any hardware",
                 "SHADER_TYPE_BEGIN CAPABILITIES_BEGIN MULTITEXTURE 99999999999 CAPABILITIES_END FILE many.shader "
                 "SHADER_TYPE_END",
                 {}, "SELF"},
        TypeCase{"enough units and dot3, keywords in any case",
                 "shader_type_begin capabilities_begin multitexture 2 texture_dot_3 glsl vertex_buffer_object "
                 "capabilities_end file two.shader shader_type_end",
                 {}, "two.shader"},
        TypeCase{"missing combine fails the block but it is read to its end",
                 "SHADER_TYPE_BEGIN CAPABILITIES_BEGIN TEXTURE_COMBINE CAPABILITIES_END FILE c.shader "
                 "SHADER_TYPE_END SHADER_TYPE_BEGIN CAPABILITIES_BEGIN TEXTURE_ADD CAPABILITIES_END FILE a.shader "
                 "SHADER_TYPE_END SHADER_TYPE_BEGIN FILE last.shader SHADER_TYPE_END",
                 {}, "last.shader"},
        TypeCase{"preference not listed",
                 "SHADER_TYPE_BEGIN PREFERENCES_BEGIN NOT_USING_VERTEX_BUFFER_OBJECT PREFERENCES_END FILE "
                 "arrays.shader SHADER_TYPE_END SHADER_TYPE_BEGIN PREFERENCES_BEGIN NOT_USING_VERTEX_BUFFER_OBJECT "
                 "USING_VERTEX_BUFFER_OBJECT PREFERENCES_END FILE both.shader SHADER_TYPE_END",
                 {"USING_VERTEX_BUFFER_OBJECT"}, "both.shader"},
        TypeCase{"a block without preferences matches any",
                 "SHADER_TYPE_BEGIN FILE any.shader SHADER_TYPE_END", {"USING_VERTEX_BUFFER_OBJECT"},
                 "any.shader"},
        TypeCase{"preference names are exact",
                 "SHADER_TYPE_BEGIN PREFERENCES_BEGIN using_vertex_buffer_object PREFERENCES_END FILE low.shader "
                 "SHADER_TYPE_END",
                 {"USING_VERTEX_BUFFER_OBJECT"}, "SELF"},
        TypeCase{"no preference enabled passes every section",
                 "SHADER_TYPE_BEGIN PREFERENCES_BEGIN X PREFERENCES_END FILE x.shader SHADER_TYPE_END", {},
                 "x.shader"},
        TypeCase{"an unknown capability never matches, even with a FILE after it",
                 "SHADER_TYPE_BEGIN CAPABILITIES_BEGIN CUBE_MAP CAPABILITIES_END FILE cube.shader SHADER_TYPE_END",
                 {}, "SELF"},
        TypeCase{"the last FILE of a block counts",
                 "SHADER_TYPE_BEGIN FILE first.shader FILE second.shader SHADER_TYPE_END", {}, "second.shader"},
        TypeCase{"a matching block without FILE gives an empty name", "SHADER_TYPE_BEGIN SHADER_TYPE_END", {},
                 ""},
        TypeCase{"the text ends inside a preferences section",
                 "SHADER_TYPE_BEGIN PREFERENCES_BEGIN A B", {}, "SELF"},
        TypeCase{"the text ends inside a capabilities section", "SHADER_TYPE_BEGIN CAPABILITIES_BEGIN", {},
                 "SELF"},
        TypeCase{"a plain shader file resolves to itself",
                 "SHADER_BEGIN PASS SKY { { } { } { } { } } SHADER_END", {}, "SELF"},
        TypeCase{"an empty file resolves to itself", "", {}, "SELF"}),
    [](const ::testing::TestParamInfo<TypeCase>& info) { return std::to_string(info.index); });

// An unreadable file gives an empty name, unlike a readable one without a matching block, which
// gives its own name.
TEST(ShaderTypeMissing, AFileThatCannotBeReadResolvesToNothing)
{
    testing_support::TempFolder folder;
    EXPECT_EQ(ShaderType::Resolve((folder / "absent.type").c_str()), String());
}

} // namespace
