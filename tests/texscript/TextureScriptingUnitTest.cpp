/*
 * Runs texture scripts and the built-in picture generators against a live OpenGL context and
 * compares the textures byte for byte with canvases. The usual path writes a script into a scratch
 * folder, adds it to a unit, runs it by index and uploads the symbol index that the run returns.
 * The static creators take a word and an argument instead and give back a bare texture name.
 * Failures are checked twice, by a result of -1 and, where one is expected, by the exact text in
 * the log. Each test opens and closes its own window, so no texture name carries over to the next.
 */
#include "core/Log.h"
#include "render/OGL.h"
#include "render/ScriptedTextures.h"
#include "support/TempFolder.h"
#include "texscript/ShaderScriptSymbols.h"
#include "texscript/TextureCanvas.h"
#include "texscript/TextureScriptSymbol.h"
#include "texscript/TextureScriptingUnit.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Pixel (x, y) = (x, 0.4, 0.6, 1) from the FLOAT4 k = (0.2, 0.4, 0.6, 1), with
// x in the red byte.
const char* kGradient = "CREATE_IMAGE img 4 2 RGBA VAR c FLOAT4 0 0 0 1 VAR k FLOAT4 0.2 0.4 0.6 1 "
                        "BEGIN_TEXEL img SET c k GET_X c.r DIV c.r c.r 255 SET img c SET_IMG img END_TEXEL "
                        "RETURN img";

// The level-0 pixels of an OpenGL texture, in the canvas's channel layout.
std::vector<unsigned char> TexturePixels(int name, bool alpha, int& width, int& height)
{
    // The size queries and the read-back act on the bound texture, so the bind comes first. The
    // texture stays bound afterwards.
    glBindTexture(GL_TEXTURE_2D, GLuint(name));
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<unsigned char> pixels(size_t(width) * height * (alpha ? 4 : 3));
    // With the default alignment of 4, OpenGL pads each row: a 2-pixel RGB row of 6 bytes would
    // take 8 and overrun the tightly sized vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, alpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::vector<unsigned char> CanvasPixels(const TextureCanvas& canvas)
{
    const unsigned char* p = canvas.Pixels();
    return std::vector<unsigned char>(p, p + size_t(canvas.Width()) * canvas.Height() * canvas.Channels());
}

// A scratch per-user folder with the log in it, and a window on the test
// run's X display (tests skip without one).
class ScriptedUnitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no X display";
        // The log is opened before the window, so that messages from the start of OpenGL can land
        // in this test's own file.
        Log::Create(LogPath().c_str());
        // Initiate reports failure as a text, and an empty one means the window and context are
        // up.
        const String error = rnd::OGL::GetInstance().Initiate("Vorlix", 64, 64, 32, false, 0, 0, 101);
        ASSERT_TRUE(error.empty()) << error.c_str();
    }
    // googletest calls this after a skipped or failed SetUp as well, so Terminate is also reached
    // when no window was opened.
    void TearDown() override { rnd::OGL::GetInstance().Terminate(); }

    // Returns the full path, so the call can sit directly inside AddScript or CreateTexture. The
    // temporary string lives until that whole expression ends.
    std::string Write(const std::string& name, const std::string& text)
    {
        testing_support::WriteWholeFile(m_user / name, text);
        return m_user / name;
    }
    std::string LogPath() const { return m_user / "Vorlix.log"; }
    // The appended line end pins the match to the end of a log line, so "NO SCRIPT - 0" is not
    // found in "NO SCRIPT - 01". The start is left open, so a line may carry a prefix. The file is
    // read anew on each call.
    bool Logged(const std::string& line) const
    {
        return testing_support::ReadWholeFile(LogPath()).find(line + "\r\n") != std::string::npos;
    }
    // The ASSERT leaves only this helper on failure, and the calling test goes on.
    void ExpectTexture(int name, const TextureCanvas& expected)
    {
        ASSERT_GT(name, 0);
        EXPECT_TRUE(glIsTexture(GLuint(name)));
        int width = 0, height = 0;
        const std::vector<unsigned char> pixels = TexturePixels(name, expected.HasAlpha(), width, height);
        EXPECT_EQ(width, expected.Width());
        EXPECT_EQ(height, expected.Height());
        EXPECT_EQ(pixels, CanvasPixels(expected));
    }

    testing_support::TempFolder m_user{true};
};

// The second run must land in the texture of the first, since whoever holds the name would
// otherwise keep showing the old picture.
TEST_F(ScriptedUnitTest, ScriptFileRunsAndUploadsAndReRunsIntoTheSameTexture)
{
    TextureScriptingUnit unit;
    EXPECT_EQ(unit.GLTexture(), -1);
    ASSERT_EQ(unit.AddScript(Write("gradient.txs", kGradient).c_str()), 0);
    EXPECT_EQ(unit.ScriptCount(), 1);
    // A run returns the symbol index of what the script's RETURN names, which is why it can be
    // compared with FindSymbol and passed on to Upload.
    const int img = unit.RunScript(0);
    ASSERT_EQ(img, unit.FindSymbol("img"));
    const int name = unit.Upload(img);
    ASSERT_GT(name, 0);
    EXPECT_EQ(unit.GLTexture(), name);
    EXPECT_EQ(unit.TextureName(), GLuint(name));
    EXPECT_EQ(unit.Width(), 4u);
    EXPECT_EQ(unit.Height(), 2u);
    ExpectTexture(name, *unit.Symbol(img)->canvas);
    int width, height;
    // Four bytes per pixel put pixel (3, 0) at offset 12. The script divides x by 255, and storing
    // the result as a byte multiplies it back, so 3 comes out as 3.
    const std::vector<unsigned char> first = TexturePixels(name, true, width, height);
    EXPECT_EQ(first[3 * 4 + 0], 3); // red byte of (3, 0) is its x
    EXPECT_EQ(first[3 * 4 + 3], 255);

    // A shader writes the script's variable between runs ("SetTexVariable").
    std::vector<float>* k = unit.SymbolValues(unit.FindSymbol("k"));
    ASSERT_NE(k, nullptr);
    (*k)[1] = 1.0f;
    // The second run must not set k back to its declared numbers. With k's green raised from 0.4
    // to 1, the green byte goes from 102 to 255.
    EXPECT_EQ(unit.Upload(unit.RunScript(0)), name);
    ExpectTexture(name, *unit.Symbol(img)->canvas);
    const std::vector<unsigned char> second = TexturePixels(name, true, width, height);
    EXPECT_EQ(second[1], 255);
    EXPECT_NE(second, first);
}

// A failed run returns -1, and callers pass that straight to Upload. It has to be refused without
// touching the last good texture, both before the first upload and after it.
TEST_F(ScriptedUnitTest, UploadOfMinusOneKeepsTheTexture)
{
    TextureScriptingUnit unit;
    EXPECT_EQ(unit.Upload(-1), -1);
    EXPECT_EQ(unit.GLTexture(), -1);
    unit.AddScript(Write("gradient.txs", kGradient).c_str());
    const int name = unit.Upload(unit.RunScript(0));
    EXPECT_EQ(unit.Upload(-1), -1);
    EXPECT_EQ(unit.GLTexture(), name);
    EXPECT_EQ(unit.TextureName(), GLuint(name));
}

// The second picture differs in size and in channel count, 8x16 RGB after 4x2 RGBA, so the old
// storage cannot be reused, yet the name has to stay.
TEST_F(ScriptedUnitTest, PictureOfAnotherSizeGetsNewStorageUnderTheSameName)
{
    TextureScriptingUnit unit;
    unit.AddScript(Write("gradient.txs", kGradient).c_str());
    // Variables are shared by the scripts of a unit: this one has its own.
    unit.AddScript(Write("big.txs", "CREATE_IMAGE big 8 16 RGB VAR d FLOAT3 0.2 0.4 0.6 "
                                    "BEGIN_TEXEL big GET_Y d.b DIV d.b d.b 255 SET big d SET_IMG big END_TEXEL "
                                    "RETURN big")
                         .c_str());
    const int name = unit.Upload(unit.RunScript(0));
    const int big = unit.RunScript(1);
    ASSERT_EQ(big, unit.FindSymbol("big"));
    ASSERT_EQ(unit.Upload(big), name);
    ExpectTexture(name, *unit.Symbol(big)->canvas);
    EXPECT_EQ(unit.Width(), 8u);
    EXPECT_EQ(unit.Height(), 16u);
}

// Indices reach the unit from outside, so a bad one must end in -1 or null and leave the current
// texture alone. The logged message carries the refused number.
TEST_F(ScriptedUnitTest, IndicesOutsideTheUnitAreRefused)
{
    TextureScriptingUnit unit;
    EXPECT_EQ(unit.RunScript(0), -1);
    EXPECT_TRUE(Logged("TextureScriptingUnit::RunScript : NO SCRIPT - 0"));
    unit.AddScript(Write("gradient.txs", kGradient).c_str());
    EXPECT_EQ(unit.RunScript(1), -1);
    EXPECT_EQ(unit.RunScript(-2), -1);
    EXPECT_TRUE(Logged("TextureScriptingUnit::RunScript : NO SCRIPT - -2"));
    const int name = unit.Upload(unit.RunScript(0));

    // Not an image, and no symbol at all: the texture stays.
    const int k = unit.FindSymbol("k");
    // k is a valid symbol but a FLOAT4, so the index passes and the missing picture is what stops
    // the upload.
    EXPECT_EQ(unit.Upload(k), -1);
    EXPECT_TRUE(Logged("TextureScriptingUnit::Upload : NO IMAGE IN SYMBOL - " + std::to_string(k)));
    EXPECT_EQ(unit.Upload(99), -1);
    EXPECT_EQ(unit.Upload(-7), -1);
    EXPECT_EQ(unit.GLTexture(), name);

    EXPECT_EQ(unit.Symbol(99), nullptr);
    EXPECT_EQ(unit.Symbol(-1), nullptr);
    EXPECT_EQ(unit.SymbolValues(99), nullptr);
    EXPECT_EQ(unit.FindSymbol("nothing"), -1);
    // A channel suffix is ignored here: "k.g" gives the index of k itself.
    EXPECT_EQ(unit.FindSymbol("k.g"), k);
}

TEST_F(ScriptedUnitTest, ImageWithoutPictureIsNoUpload)
{
    TextureScriptingUnit unit;
    // Declared as an image, but nothing ever paints it.
    ASSERT_EQ(unit.AddScript(Write("empty.txs", "VAR img IMAGE_RGB RETURN img").c_str()), 0);
    // The run itself succeeds and returns the declared symbol. Only the upload finds that there is
    // no picture behind it.
    const int img = unit.RunScript(0);
    ASSERT_EQ(img, unit.FindSymbol("img"));
    EXPECT_EQ(unit.Upload(img), -1);
    EXPECT_EQ(unit.GLTexture(), -1);
    // The two getters mark "no texture" differently: GLTexture gives -1 and TextureName gives 0,
    // OpenGL's own unused name.
    EXPECT_EQ(unit.TextureName(), 0u);
}

TEST_F(ScriptedUnitTest, MissingScriptFileIsLoggedAndAddsNoScript)
{
    TextureScriptingUnit unit;
    const std::string missing = m_user / "missing.txs";
    EXPECT_EQ(unit.AddScript(missing.c_str()), -1);
    EXPECT_TRUE(Logged("TextureScriptingUnit::AddScript : (FILE NOT FOUND - '" + missing + "' )"));
    EXPECT_EQ(unit.ScriptCount(), 0);
    // The next script takes the first position.
    EXPECT_EQ(unit.AddScript(Write("gradient.txs", kGradient).c_str()), 0);
}

TEST_F(ScriptedUnitTest, PartlyLoadedScriptIsKeptAndRuns)
{
    TextureScriptingUnit unit;
    // The picture to load does not exist, so loading stops at the last statement. What was read
    // before it, including the RETURN, stays usable, and AddScript still reports position 0.
    EXPECT_EQ(unit.AddScript(Write("half.txs", "VAR n FLOAT 3 RETURN n LOAD_IMAGE p nowhere.png").c_str()), 0);
    EXPECT_EQ(unit.RunScript(0), unit.FindSymbol("n"));
}

// The function pointer paints the picture the creator should produce. The lambdas in the table
// capture nothing, which is what lets them convert to it.
struct CreatorRow {
    const char* creator;
    const char* argument; // "file" names the script written by the test
    void (*expect)(TextureCanvas& canvas);
};

class CreatorTest : public ScriptedUnitTest, public ::testing::WithParamInterface<CreatorRow> {};

TEST_P(CreatorTest, CreatesTheGeneratorsPicture)
{
    const CreatorRow& row = GetParam();
    String argument = row.argument;
    // The table is built before any fixture exists and cannot know the scratch folder, so the word
    // "file" is swapped for a real path here.
    if (argument == "file")
        argument = Write("blue.txs", "CREATE_IMAGE b 2 2 RGB VAR c FLOAT3 0 0 1 "
                                     "BEGIN_TEXEL b SET b c SET_IMG b END_TEXEL RETURN b")
                       .c_str();
    TextureCanvas expected;
    row.expect(expected);
    const int name = TextureScriptingUnit::CreateTexture(row.creator, argument);
    ExpectTexture(name, expected);
    // No unit owns a texture made by the static CreateTexture, so the caller has to delete it.
    GLuint gl = GLuint(name);
    glDeleteTextures(1, &gl);
}

INSTANTIATE_TEST_SUITE_P(
    Words, CreatorTest,
    ::testing::Values(CreatorRow{"FRINGE", "", [](TextureCanvas& c) { c.CreateFringe(); }},
                      CreatorRow{"NOISE", "NONE",
                                 [](TextureCanvas& c) {
                                     // "NONE" names no settings file, so the defaults apply:
                                     // persistence 0.5 and 5 octaves.
                                     c.Create(256, 256, 0);
                                     c.FillNoise(0.5f, 5);
                                 }},
                      CreatorRow{"FRACTAL", "",
                                 [](TextureCanvas& c) {
                                     c.Create(256, 256, 0);
                                     c.FillJulia(-0.65543f, 0.46301f);
                                 }},
                      CreatorRow{"SCRIPT", "file",
                                 [](TextureCanvas& c) {
                                     // The script's colour 0 0 1 becomes 255 in channel 2 of each
                                     // pixel, and the other channels stay as Create left them.
                                     c.Create(2, 2, 0);
                                     for (unsigned x = 0; x < 2; ++x)
                                         for (unsigned y = 0; y < 2; ++y)
                                             c.SetChannel(x, y, 2, 255);
                                 }}));

TEST_F(ScriptedUnitTest, NoiseReadsPersistenceAndTruncatedOctavesFromItsFile)
{
    TextureCanvas expected;
    expected.Create(256, 256, 0);
    expected.FillNoise(0.7f, 3);
    // Of the four numbers in the file, the third is the persistence and the fourth the octave
    // count, cut from 3.9 to 3. The first two leave the picture unchanged.
    ExpectTexture(TextureScriptingUnit::CreateTexture("NOISE", Write("noise.txt", "1 2 0.7 3.9").c_str()), expected);
    // A missing file keeps the defaults, without a message.
    TextureCanvas defaults;
    defaults.Create(256, 256, 0);
    defaults.FillNoise(0.5f, 5);
    ExpectTexture(TextureScriptingUnit::CreateTexture("NOISE", (m_user / "none.txt").c_str()), defaults);
}

// The octave count comes from a file and sets the amount of work, so it is held between 0 and
// kMaxNoiseOctaves. The log text spells that limit out as 16 and has to change along with the
// constant.
TEST_F(ScriptedUnitTest, NoiseOctavesAreBounded)
{
    TextureCanvas expected;
    expected.Create(256, 256, 0);
    expected.FillNoise(0.5f, TextureScriptingUnit::kMaxNoiseOctaves);
    const std::string many = Write("noise.txt", "0 0 0.5 2000000000");
    ExpectTexture(TextureScriptingUnit::CreateTexture("NOISE", many.c_str()), expected);
    EXPECT_TRUE(Logged("TextureScriptingUnit::CreateTexture : OCTAVE COUNT 2000000000 CLAMPED TO 16 - '" + many + "'"));
    TextureCanvas none;
    none.Create(256, 256, 0);
    none.FillNoise(0.5f, 0);
    const std::string negative = Write("negative.txt", "0 0 0.5 -4");
    ExpectTexture(TextureScriptingUnit::CreateTexture("NOISE", negative.c_str()), none);
    EXPECT_TRUE(Logged("TextureScriptingUnit::CreateTexture : OCTAVE COUNT -4 CLAMPED TO 0 - '" + negative + "'"));
}

TEST_F(ScriptedUnitTest, FailingCreatorsAreLogged)
{
    // Creator words are case-sensitive, so "fringe" is unknown although "FRINGE" exists.
    EXPECT_EQ(TextureScriptingUnit::CreateTexture("fringe", ""), -1);
    EXPECT_TRUE(Logged("TextureScriptingUnit::CreateTexture : UNKNOWN TEXTURE CREATOR - 'fringe'"));

    // The script loads and paints but returns nothing. Two messages follow, one from
    // CreateFromScript with the reason and one from CreateTexture with the file.
    const std::string noReturn = Write("noreturn.txs", "CREATE_IMAGE i 2 2 RGB");
    EXPECT_EQ(TextureScriptingUnit::CreateTexture("SCRIPT", noReturn.c_str()), -1);
    EXPECT_TRUE(Logged("TextureScriptingUnit::CreateFromScript : ix not found"));
    EXPECT_TRUE(Logged("TextureScriptingUnit::CreateTexture : Unable to create from script '" + noReturn + "'"));

    const std::string missing = m_user / "missing.txs";
    EXPECT_EQ(TextureScriptingUnit::CreateTexture("SCRIPT", missing.c_str()), -1);
    EXPECT_TRUE(Logged("TextureScriptingUnit::AddScript : (FILE NOT FOUND - '" + missing + "' )"));

    // A script returning a number has no picture to hand over.
    const std::string number = Write("number.txs", "VAR n FLOAT 1 RETURN n");
    EXPECT_EQ(TextureScriptingUnit::CreateTexture("SCRIPT", number.c_str()), -1);
    EXPECT_TRUE(Logged("TextureScriptingUnit::CreateTexture : Unable to create from script '" + number + "'"));
}

TEST_F(ScriptedUnitTest, CreateFromScriptHandsOverThePicture)
{
    // The canvas now belongs to the caller and stays valid although the caller never holds a unit.
    std::unique_ptr<TextureCanvas> canvas = TextureScriptingUnit::CreateFromScript(Write("gradient.txs", kGradient).c_str());
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Width(), 4);
    EXPECT_TRUE(canvas->HasAlpha());
    // Byte 8 is the red of pixel (2, 0), which the gradient sets to its x.
    EXPECT_EQ(canvas->Pixels()[2 * 4], 2);
}

// Goes through the ScriptedTextures interface, which can make units only after Register has
// installed the factories.
TEST_F(ScriptedUnitTest, RegisteredFactoriesMakeUnitsAndCreateTextures)
{
    TextureScriptingUnit::Register();
    ASSERT_TRUE(ScriptedTextures::IsInstalled());
    ScriptedTextureUnit* unit = ScriptedTextures::NewUnit();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->Count(), 0);
    // A new unit starts with a count of 0, so it must be acquired before use. The matching Release
    // brings the count back to 0 and destroys the unit, and the pointer is dead from there on.
    unit->Acquire();
    ASSERT_EQ(unit->AddScript(Write("gradient.txs", kGradient).c_str()), 0);
    const int name = unit->Upload(unit->RunScript(0));
    EXPECT_GT(name, 0);
    EXPECT_TRUE(glIsTexture(GLuint(name)));
    unit->Release();
    // The unit's texture went with it.
    EXPECT_FALSE(glIsTexture(GLuint(name)));

    const int fractal = ScriptedTextures::CreateTexture("FRACTAL", "");
    EXPECT_GT(fractal, 0);
    GLuint gl = GLuint(fractal);
    glDeleteTextures(1, &gl);
}

} // namespace
