/*
 * Checks how extension names are matched and how Init turns a driver's strings and function
 * lookups into capability flags and callable entry points. A scripted driver in g_driver answers
 * through the functions handed to SetSource, so a test fills g_driver first and then calls Init.
 * The handler's state is static and outlives a test, which is why the fixture clears it before and
 * after each one. What Init and the entry points log is read back from a file in a temporary
 * folder.
 */
#include "core/Log.h"
#include "platform/LastError.h"
#include "render/ExtensionHandler.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <sstream>
#include <string>

namespace {

using rnd::ExtensionHandler;

// Either pointer may be null; the expected answer is then false, not a crash.
struct HasCase {
    const char* list;
    const char* name;
    bool found;
};

class HasExtensionTest : public ::testing::TestWithParam<HasCase> {};

TEST_P(HasExtensionTest, FindsWholeNamesOnly)
{
    EXPECT_EQ(ExtensionHandler::HasExtension(GetParam().list, GetParam().name), GetParam().found);
}

// The first case needs the search to go on after a false hit: the name occurs as the start of a
// longer one before it occurs whole. The next two fail on a longer tail and on a letter in front.
// "GL_A GL_B" is in its list letter for letter, yet a name with a space in it is not one
// extension, so it is not found.
INSTANTIATE_TEST_SUITE_P(Cases, HasExtensionTest,
    ::testing::Values(HasCase{"GL_ARB_multitexture_foo GL_ARB_multitexture", "GL_ARB_multitexture", true},
                      HasCase{"GL_ARB_multitexture_foo", "GL_ARB_multitexture", false},
                      HasCase{"XGL_ARB_multitexture GL_EXT_abgr", "GL_ARB_multitexture", false},
                      HasCase{"GL_EXT_abgr GL_ARB_multitexture ", "GL_ARB_multitexture", true},
                      HasCase{"GL_ARB_multitexture", "GL_ARB_multitexture", true},
                      HasCase{"GL_A GL_B", "GL_A GL_B", false},
                      HasCase{"", "GL_A", false},
                      HasCase{nullptr, "GL_A", false},
                      HasCase{"GL_A", nullptr, false}));

// A scripted driver: its extension string, what resolves, how many units.
struct FakeDriver {
    std::string extensions;
    std::string wglExtensions;
    // When false, the lookup of wglGetExtensionsStringARB gives null without setting the last
    // error, unlike a name put in missing.
    bool hasWgl = true;
    std::set<std::string> missing;
    GLint units = 4;
};
// Global because the fake functions have GL's own signatures, which leave no room to pass in a
// test's state.
FakeDriver g_driver;

const GLubyte* FakeGetString(GLenum name)
{
    // An empty script gives a null string, so a test that sets no extensions runs Init against a
    // driver without a list.
    if (name != GL_EXTENSIONS || g_driver.extensions.empty())
        return nullptr;
    return reinterpret_cast<const GLubyte*>(g_driver.extensions.c_str());
}

void FakeGetIntegerv(GLenum name, GLint* value)
{
    if (name == GL_MAX_TEXTURE_UNITS_ARB)
        *value = g_driver.units;
}

const char* FakeWglString(void*)
{
    // The pointer leads into g_driver's own string, so it holds only until that string is next
    // changed.
    return g_driver.wglExtensions.c_str();
}

int FakeChoose(void*, const int*, const float*, unsigned, int*, unsigned*)
{
    // An unusual result, so that a test can tell that a call through the handler's pointer arrived
    // here.
    return 7;
}

// Stands for the entry points whose address alone matters. Its type does not match theirs, so it
// must not be called through such a pointer.
void FakeFunction() {}

void* FakeLookup(const char* name)
{
    // A failed lookup sets the last error, as the real one does.
    if (g_driver.missing.count(name)) {
        // The text set here must come out in the log line for the failed lookup, after the ENOSYS
        // number in parentheses.
        platform::LastError::SetWithText(ENOSYS, "no such function");
        return nullptr;
    }
    if (std::strcmp(name, "wglGetExtensionsStringARB") == 0)
        return g_driver.hasWgl ? reinterpret_cast<void*>(&FakeWglString) : nullptr;
    if (std::strcmp(name, "wglChoosePixelFormatARB") == 0)
        return reinterpret_cast<void*>(&FakeChoose);
    return reinterpret_cast<void*>(&FakeFunction);
}

class ExtensionInitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::Create((m_user / "Vorlix.log").c_str());
        g_driver = FakeDriver{};
        // Init does not clear wglMultisample once it is set, so without this reset the flag would
        // carry over from one test to the next.
        ExtensionHandler::caps = rnd::Capabilities{};
        ExtensionHandler::ResetEntryPoints();
        ExtensionHandler::SetSource({&FakeGetString, &FakeGetIntegerv, &FakeLookup});
    }
    void TearDown() override
    {
        // Puts the real driver source back, so that later tests in this process do not look up
        // functions in the fake.
        ExtensionHandler::SetSource(ExtensionHandler::DriverSource());
        ExtensionHandler::ResetEntryPoints();
        ExtensionHandler::caps = rnd::Capabilities{};
    }
    std::string LogText() const { return testing_support::ReadWholeFile(m_user / "Vorlix.log"); }

    testing_support::TempFolder m_user{true};
};

TEST_F(ExtensionInitTest, FlagsFollowTheStringsAndTheResolvedEntryPoints)
{
    g_driver.extensions = "GL_EXT_separate_specular_color GL_ARB_multitexture GL_EXT_texture_env_dot3 "
                          "GL_ARB_vertex_buffer_object GL_SGIS_generate_mipmap";
    g_driver.wglExtensions = "WGL_ARB_extensions_string GL_EXT_rescale_normal";
    // The buffer object extension is listed, but with this one name unresolved its flag must stay
    // false.
    g_driver.missing = {"glGetBufferPointervARB"};
    ExtensionHandler::Init();
    const rnd::Capabilities& caps = ExtensionHandler::caps;
    EXPECT_TRUE(caps.separateSpecularColor);
    EXPECT_TRUE(caps.rescaleNormal); // found in the WGL string
    EXPECT_TRUE(caps.multitexture);
    // The number comes from FakeGetIntegerv, which passes on the units field's default of 4.
    EXPECT_EQ(caps.textureUnits, 4);
    EXPECT_TRUE(caps.textureEnvDot3); // the EXT name stands in for the ARB one
    EXPECT_FALSE(caps.textureEnvAdd);
    EXPECT_FALSE(caps.textureEnvCombine);
    // Listed, but one of its eleven entry points is missing.
    EXPECT_FALSE(caps.vertexBufferObject);
    EXPECT_TRUE(caps.generateMipmap);
    EXPECT_FALSE(caps.wglMultisample);
    EXPECT_EQ(ExtensionHandler::glActiveTextureARB, reinterpret_cast<PFNGLACTIVETEXTUREARBPROC>(&FakeFunction));
}

TEST_F(ExtensionInitTest, AnUnresolvedEntryPointLogsAndYieldsZero)
{
    g_driver.extensions = "GL_ARB_shader_objects GL_ARB_vertex_shader";
    // Both names belong to listed extensions, so Init looks them up, fails and logs each one.
    g_driver.missing = {"glCreateProgramObjectARB", "glUniform4fARB"};
    ExtensionHandler::Init();
    EXPECT_EQ(ExtensionHandler::glCreateProgramObjectARB(), 0u);
    EXPECT_EQ(ExtensionHandler::glMapBufferARB(GL_ARRAY_BUFFER_ARB, GL_READ_ONLY_ARB), nullptr);
    ExtensionHandler::glUniform4fARB(1, 1.0f, 2.0f, 3.0f, 4.0f);
    const std::string log = LogText();
    size_t calls = 0;
    for (size_t at = log.find("rnd::ExtensionHandler :  An unsupported extension-function was called...\r\n");
         at != std::string::npos; at = log.find("rnd::ExtensionHandler :  An unsupported", at + 1))
        ++calls;
    // One line for each of the three calls above: two failed lookups and one function whose
    // extension is not listed.
    EXPECT_EQ(calls, 3u);
    // Each failed lookup is described, named as the call it stands for.
    EXPECT_NE(log.find("wglGetProcAddress(\"glCreateProgramObjectARB\") : (" + std::to_string(ENOSYS) +
                       ") no such function\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("wglGetProcAddress(\"glUniform4fARB\") : ("), std::string::npos);
    EXPECT_EQ(log.find("wglGetProcAddress(\"glCompileShaderARB\")"), std::string::npos);
}

TEST_F(ExtensionInitTest, WglMultisampleOnceFoundStaysSet)
{
    g_driver.extensions = "GL_ARB_multisample";
    g_driver.wglExtensions = "WGL_ARB_extensions_string WGL_ARB_multisample";
    ExtensionHandler::Init();
    EXPECT_TRUE(ExtensionHandler::caps.wglMultisample);
    EXPECT_EQ(ExtensionHandler::wglChoosePixelFormatARB(nullptr, nullptr, nullptr, 0, nullptr, nullptr), 7);
    // The second Init finds no window system string at all. The string pointer goes back to null,
    // while the flag keeps its value from the first Init.
    g_driver.hasWgl = false;
    ExtensionHandler::Init();
    EXPECT_EQ(ExtensionHandler::caps.wglExtensions, nullptr);
    EXPECT_TRUE(ExtensionHandler::caps.wglMultisample);
}

struct GlslCase {
    const char* gl;
    const char* wgl;
    bool supported;
};

class GlslSupportTest : public ExtensionInitTest, public ::testing::WithParamInterface<GlslCase> {};

TEST_P(GlslSupportTest, NeedsAllFourInEitherString)
{
    g_driver.extensions = GetParam().gl;
    g_driver.wglExtensions = GetParam().wgl;
    ExtensionHandler::Init();
    EXPECT_EQ(ExtensionHandler::IsGLSLSupported(), GetParam().supported);
}

// The last case splits the four names two and two between the strings, so each name may come from
// either one. The middle case lacks just the fragment shader name and must fail.
INSTANTIATE_TEST_SUITE_P(Cases, GlslSupportTest,
    ::testing::Values(
        GlslCase{"GL_ARB_shader_objects GL_ARB_shading_language_100 GL_ARB_vertex_shader GL_ARB_fragment_shader", "", true},
        GlslCase{"GL_ARB_shader_objects GL_ARB_shading_language_100 GL_ARB_vertex_shader", "", false},
        GlslCase{"GL_ARB_shader_objects GL_ARB_shading_language_100", "GL_ARB_vertex_shader GL_ARB_fragment_shader", true}));

TEST_F(ExtensionInitTest, EachExtensionListIsLoggedWholeInOneLineOncePerList)
{
    // Longer than a log line may be (Mesa's is over 11,000 characters).
    std::string list;
    // Each entry has 24 characters of prefix, one to three digits and a space: 900 x 25 + 2590
    // digits = 25,090 characters.
    for (int i = 0; i < 900; ++i)
        list += "GL_EXT_extension_number_" + std::to_string(i) + " ";
    ASSERT_GT(list.size(), 20000u);
    g_driver.extensions = list;
    // Lists no other case gives: the process keeps the last lists logged,
    // whatever case ran before.
    g_driver.wglExtensions = "WGL_ARB_extensions_string WGL_EXT_listed_by_this_case_alone";
    // A new context with the same lists, as a start-up makes: logged once.
    ExtensionHandler::Init();
    ExtensionHandler::Init();

    std::istringstream in(LogText());
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) {
        // Log lines end in CR LF and getline removes the LF alone, so the CR must go before whole
        // lines can be compared.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Extension strings: " + list), 1) << LogText().substr(0, 300);
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "Window system extension strings (from GLX): WGL_ARB_extensions_string "
                         "WGL_EXT_listed_by_this_case_alone"),
              1);
    // No line may consist of a single name, as it would if the list were split up for logging.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "GL_EXT_extension_number_1"), 0);
    EXPECT_EQ(LogText().find("WGl"), std::string::npos);

    // Another driver's list is logged in its turn.
    g_driver.extensions = "GL_ARB_multitexture";
    ExtensionHandler::Init();
    EXPECT_NE(LogText().find("Extension strings: GL_ARB_multitexture\r\n"), std::string::npos);
}

} // namespace
