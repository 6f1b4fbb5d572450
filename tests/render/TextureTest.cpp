/*
 * Checks how textures are loaded from description files, uploaded to OpenGL, shared, repainted and
 * freed. A test writes pictures and a description into its folder, calls Texture::Load, and then
 * reads the result back through GL queries, drawn pixels or the log. Load hands out no reference,
 * so a test that keeps a texture calls Acquire first and ends its life with the matching Release.
 * State that outlives a single test, namely the texture registry and the generateMipmap
 * capability, has to be left as it was found. The parameterized suites run one body over tables of
 * descriptions, filters and ways of building mipmaps.
 */
#include "GlFixture.h"
#include "GlPixels.h"
#include "ImageFiles.h"
#include "render/ExtensionHandler.h"
#include "render/Texture.h"

#include <GL/gl.h>

#include <cstdio>
#include <vector>

namespace {

using gl_pixels::Rgba;

// Gives each test an open 320 x 240 window and helpers that write its input files, and puts the
// mipmap capability back afterwards.
class TextureTest : public GlFixture {
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it has to be asked
        // for here before a window is opened.
        if (IsSkipped())
            return;
        // Open answers with an error text, and an empty one means success; comparing with "" puts
        // the reason into the failure message.
        ASSERT_EQ(Open(320, 240), "");
    }
    void TearDown() override
    {
        // The capability is static, so a value set by one test would otherwise decide how later
        // tests in the same process build their mipmaps.
        rnd::ExtensionHandler::caps.generateMipmap = m_generateMipmap;
        GlFixture::TearDown();
    }

    // Writes a file into the test folder; "$" in the text stands for it.
    std::string Write(const std::string& name, std::string text)
    {
        // "$/rgb.png" is written to the file as "./rgb.png". The search resumes at the replaced
        // spot and ends because the replacement holds no "$".
        for (size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at))
            text.replace(at, 1, ".");
        const std::string path = m_user / name;
        testing_support::WriteWholeFile(path, text);
        return path;
    }
    // The length of the colour sets the channels: three values give a picture of 3 bytes per
    // pixel, four give one with alpha. A failed save marks the test as failed but does not stop
    // it.
    std::string Picture(const std::string& name, int width, int height, std::vector<uint8_t> colour)
    {
        const std::string path = m_user / name;
        EXPECT_TRUE(image_files::SaveFilled(path, width, height, colour));
        return path;
    }
    // Reads a whole mipmap level of the texture currently bound to the target, so the caller binds
    // first. The count must cover the full level, since glGetTexImage writes all of it whatever
    // the size of the buffer. Asking for RGBA makes a texture without alpha read back 255 in the
    // fourth byte, and keeps rows free of padding.
    static std::vector<uint8_t> TexelsOf(GLenum target, int level, int count)
    {
        std::vector<uint8_t> texels(static_cast<size_t>(count) * 4);
        glGetTexImage(target, level, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        return texels;
    }

    // Read while the fixture is constructed, which is before SetUp and before a test body can
    // change it.
    bool m_generateMipmap = rnd::ExtensionHandler::caps.generateMipmap;
};

// What a description file does to a load.
struct DescriptionCase {
    // Becomes the last part of the test's name, so it must be unique within the table and made of
    // letters, digits or underscores.
    const char* name;
    const char* text;
    // Expected both of Load returning a texture and of the registry knowing the path afterwards.
    bool loads;
    // A log line that must appear ("%s" is the description's path, "$" the
    // test folder); empty means no line of the loader at all.
    const char* line;
};

class TextureDescriptionTest : public TextureTest, public ::testing::WithParamInterface<DescriptionCase> {};

TEST_P(TextureDescriptionTest, LoadsOrFailsWithItsLogLine)
{
    const DescriptionCase& c = GetParam();
    // Written for every case, so a failing case fails because of its text. The name none.png is
    // left without a file on purpose.
    Picture("rgb.png", 4, 4, {200, 100, 50});
    const std::string path = Write("t.tex", c.text);

    Texture* texture = Texture::Load(path.c_str());
    EXPECT_EQ(texture != nullptr, c.loads);
    // A failed load must not leave an entry behind, or a later Load of the same path would find
    // it.
    EXPECT_EQ(Texture::IsLoaded(path.c_str()), c.loads);
    // There are three outcomes: a named line must be logged, a silent failure must log neither of
    // the loader's two messages, and a successful load with an empty line makes no demand on the
    // log.
    if (*c.line) {
        std::string line = c.line;
        // The same replacements as in the description are made once each, because the loader
        // reports a picture's name as the description spells it: the expected text becomes "Could
        // Not Load Image: './none.png'".
        if (line.find("%s") != std::string::npos)
            line.replace(line.find("%s"), 2, path);
        if (line.find('$') != std::string::npos)
            line.replace(line.find('$'), 1, ".");
        EXPECT_TRUE(Logged(line)) << LogText();
    } else if (!c.loads) {
        EXPECT_EQ(LogText().find("Texture::LoadParams"), std::string::npos) << LogText();
        EXPECT_EQ(LogText().find("Could Not Load Image"), std::string::npos) << LogText();
    }
    if (texture) {
        EXPECT_EQ(texture->Width(), 4u);
        EXPECT_EQ(texture->BytesPerPixel(), 3);
        // The count is 0 after Load, so this pair takes it to 1 and back to 0, which removes the
        // texture. Without it the count below would be 1.
        texture->Acquire();
        texture->Release();
    }
    // Holds for both outcomes: a loaded texture has just been released, and a failed one must
    // never have been registered.
    EXPECT_EQ(Texture::Count(), 0);
}

// Used for descriptions that are malformed; the test puts the description's path in place of "%s".
const char* const kFailed = "Texture::LoadParams : failed to load :%s";

// The failing cases fall into three kinds. A wrong token logs kFailed with the description's path.
// A text that runs out early, names no picture or leaves out a cube face fails without a line. A
// picture that is missing or refused is logged under its own name, and a single bad mipmap level
// fails the whole texture.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, TextureDescriptionTest,
    ::testing::Values(
        DescriptionCase{"KeywordsInAnyCase",
                        "texture_begin type 2d file $/rgb.png x_wrap clamp y_wrap Repeat mag_filter nearest "
                        "min_filter linear_mipmap_linear texture_end",
                        true, ""},
        DescriptionCase{"MirrorWrapFailsTheDescription", "TEXTURE_BEGIN TYPE 2D FILE $/rgb.png X_WRAP MIRROR TEXTURE_END",
                        false, kFailed},
        DescriptionCase{"UnknownKeywordFails", "TEXTURE_BEGIN TYPE 2D SIZE 4 FILE $/rgb.png TEXTURE_END", false, kFailed},
        DescriptionCase{"UnknownTypeFails", "TEXTURE_BEGIN TYPE 3D FILE $/rgb.png TEXTURE_END", false, kFailed},
        DescriptionCase{"OtherFirstTokenFails", "SHADER_BEGIN TYPE 2D FILE $/rgb.png TEXTURE_END", false, kFailed},
        DescriptionCase{"MissingEndFailsSilently", "TEXTURE_BEGIN TYPE 2D FILE $/rgb.png MIN_FILTER LINEAR", false, ""},
        DescriptionCase{"OperandCutOffByTheEndFailsSilently", "TEXTURE_BEGIN TYPE 2D FILE $/rgb.png MIN_FILTER",
                        false, ""},
        DescriptionCase{"EarlyEndIsPassedOver", "TEXTURE_BEGIN TEXTURE_END TYPE 2D FILE $/rgb.png TEXTURE_END", true, ""},
        DescriptionCase{"EndWithNothingNamedFailsSilently", "TEXTURE_BEGIN TYPE 2D TEXTURE_END", false, ""},
        DescriptionCase{"MissingPicture", "TEXTURE_BEGIN TYPE 2D FILE $/none.png TEXTURE_END", false,
                        "Could Not Load Image: '$/none.png'"},
        DescriptionCase{"OtherTokenInMipmapBlockFails",
                        "TEXTURE_BEGIN TYPE 2D MIPMAPS_BEGIN LEVEL $/rgb.png MIPMAPS_END TEXTURE_END", false, kFailed},
        DescriptionCase{"MissingMipmapLevelFailsTheTexture",
                        "TEXTURE_BEGIN TYPE 2D MIPMAPS_BEGIN FILE $/rgb.png FILE $/none.png MIPMAPS_END TEXTURE_END",
                        false, "Could Not Load Image: '$/none.png'"},
        DescriptionCase{"UnknownCubeFaceFails", "TEXTURE_BEGIN TYPE 2D CUBEMAP_BEGIN UP $/rgb.png CUBEMAP_END TEXTURE_END",
                        false, kFailed},
        // A description may be a per-user copy: a picture named out of the
        // data is never opened.
        DescriptionCase{"AbsolutePictureIsRefused", "TEXTURE_BEGIN TYPE 2D FILE /etc/passwd TEXTURE_END", false,
                        "Texture::Load : Refused file name '/etc/passwd'"},
        DescriptionCase{"ClimbingMipmapLevelIsRefused",
                        "TEXTURE_BEGIN TYPE 2D MIPMAPS_BEGIN FILE $/rgb.png FILE ../rgb.png MIPMAPS_END TEXTURE_END",
                        false, "Texture::Load : Refused file name '../rgb.png'"},
        DescriptionCase{"CubeMapMissingAFaceFailsSilently",
                        "TEXTURE_BEGIN TYPE 2D CUBEMAP_BEGIN RIGHT $/rgb.png LEFT $/rgb.png TOP $/rgb.png "
                        "BOTTOM $/rgb.png FRONT $/rgb.png CUBEMAP_END TEXTURE_END",
                        false, ""}),
    [](const ::testing::TestParamInfo<DescriptionCase>& info) { return std::string(info.param.name); });

// No file is written here, so the path cannot be opened; the failure is logged with the same words
// as a malformed description.
TEST_F(TextureTest, UnreadableDescriptionIsLogged)
{
    const std::string path = m_user / "missing.tex";
    EXPECT_EQ(Texture::Load(path.c_str()), nullptr);
    EXPECT_TRUE(Logged("Texture::LoadParams : failed to load :" + path));
}

TEST_F(TextureTest, UploadedPictureIsDrawnWithItsBottomRowAtTheBottom)
{
    // Bottom row blue, white; top row red, green.
    const std::string picture = m_user / "quad.png";
    // Save takes rows from the bottom up with three bytes per pixel, so the first triple, 0 0 255,
    // is the bottom-left pixel. Four different colours make a flip along either axis show.
    ASSERT_TRUE(image_files::Save(picture, 2, 2, 3, {0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0}));
    const std::string path = Write("quad.tex", "TEXTURE_BEGIN TYPE 2D FILE $/quad.png X_WRAP CLAMP Y_WRAP CLAMP "
                                               "MAG_FILTER NEAREST MIN_FILTER NEAREST TEXTURE_END");
    Texture* texture = Texture::Load(path.c_str());
    ASSERT_TRUE(texture);
    texture->Acquire();

    // With one unit per pixel, the 64 x 64 quad gives each of the four texels a block of 32 x 32
    // pixels.
    gl_pixels::PixelProjection(320, 240);
    glEnable(GL_TEXTURE_2D);
    texture->Bind();
    gl_pixels::TexturedQuad(0, 0, 64, 64);
    glDisable(GL_TEXTURE_2D);
    // The samples at 16 and 48 are the middles of those blocks, away from the edges, and NEAREST
    // keeps the colours unmixed so they can be compared exactly. A low y is the bottom of the
    // window.
    EXPECT_EQ(gl_pixels::At(16, 16), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(gl_pixels::At(48, 16), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(gl_pixels::At(16, 48), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(gl_pixels::At(48, 48), (Rgba{0, 255, 0, 255}));
    // Reads the wrap mode from GL itself, which shows that X_WRAP CLAMP reached the bound texture.
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(wrap, GL_CLAMP);
    texture->Release();
}

TEST_F(TextureTest, NamesDifferingInCaseShareOneTexture)
{
    Picture("rgb.png", 4, 4, {1, 2, 3});
    const std::string path = Write("Shared.TEX", "TEXTURE_BEGIN TYPE 2D FILE $/rgb.png TEXTURE_END");
    Texture* first = Texture::Load(path.c_str());
    ASSERT_TRUE(first);
    String other(path.c_str());
    other.ToUpper();
    // The upper-case path does not name the written file on a case-sensitive file system, so the
    // answer has to come from the registry.
    EXPECT_EQ(Texture::Load(other), first);
    EXPECT_TRUE(Texture::IsLoaded(other));
    // Two loads have left the count at 0, since only Acquire adds to it. The call is qualified
    // because Texture::Count, the number of registered textures, hides the inherited one.
    EXPECT_EQ(first->RefCounted::Count(), 0);
    EXPECT_EQ(Texture::Count(), 1);
    first->Acquire();
    first->Release();
}

TEST_F(TextureTest, LastReleaseDeletesTheOpenGLTextureAndTheEntry)
{
    Picture("rgb.png", 4, 4, {1, 2, 3});
    const std::string path = Write("a.tex", "TEXTURE_BEGIN TYPE 2D FILE $/rgb.png TEXTURE_END");
    Texture* texture = Texture::Load(path.c_str());
    ASSERT_TRUE(texture);
    // Kept in a local because the object may not be touched after its last Release; the checks
    // that follow that point use only this name and the path.
    const GLuint name = texture->TextureName();
    // glIsTexture is true only for a name that has been bound at least once, so this also shows
    // that the load got as far as a real texture object.
    EXPECT_TRUE(glIsTexture(name));
    texture->Acquire();
    texture->Acquire();
    // Takes the count from 2 to 1, which must leave the GL texture in place.
    texture->Release();
    EXPECT_TRUE(glIsTexture(name));
    texture->Release();
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_FALSE(Texture::IsLoaded(path.c_str()));
    EXPECT_EQ(Texture::Count(), 0);
}

// The sizes are chosen so the bytes can be worked out: 256 x 256 x 4 = 262144 and 2 x 2 x 3 = 12,
// together 262156.
TEST_F(TextureTest, DumpListsEachTextureWithItsBytes)
{
    Picture("big.png", 256, 256, {1, 2, 3, 4});
    Picture("rgb.png", 2, 2, {1, 2, 3});
    const std::string big = Write("big.tex", "TEXTURE_BEGIN TYPE 2D FILE $/big.png TEXTURE_END");
    const std::string small = Write("small.tex", "TEXTURE_BEGIN TYPE 2D FILE $/rgb.png TEXTURE_END");
    Texture* a = Texture::Load(big.c_str());
    Texture* b = Texture::Load(small.c_str());
    ASSERT_TRUE(a && b);
    // Each texture gets exactly one reference, which is the "#ref =   1" expected in the dump.
    a->Acquire();
    b->Acquire();
    EXPECT_EQ(a->BytesPerPixel(), 4);
    EXPECT_EQ(b->BytesPerPixel(), 3);

    Texture::DumpData();
    char line[512];
    // The column widths and the trailing space belong to the expected text, so a change to the
    // dump's layout has to be repeated here. "%3.d" pads the name to three places.
    std::snprintf(line, sizeof line, "Texture::DumpData : ID = %3.d #ref =   1 Bytes =     262144  Texture %s ",
                  static_cast<int>(a->TextureName()), big.c_str());
    EXPECT_TRUE(Logged(line)) << LogText();
    EXPECT_TRUE(Logged("Texture::DumpData : Dumping Texture data begin"));
    EXPECT_TRUE(Logged("Texture::DumpData : Allocated memory 262156 Bytes in 2 textures")) << LogText();
    a->Release();
    b->Release();
}

TEST_F(TextureTest, TextureAliveAtShutdownIsReportedByName)
{
    Picture("rgb.png", 2, 2, {1, 2, 3});
    const std::string path = Write("leak.tex", "TEXTURE_BEGIN TYPE 2D FILE $/rgb.png TEXTURE_END");
    Texture* texture = Texture::Load(path.c_str());
    ASSERT_TRUE(texture);
    // The reference keeps the texture alive across Terminate, which has to report it both in its
    // return value and in the log.
    texture->Acquire();

    EXPECT_EQ(rnd::OGL::GetInstance().Terminate(), "rnd::OGL::Terminate : Textures are  allocated");
    EXPECT_TRUE(Logged("\n\nrnd::OGL::Terminate() : WARNING Textures are allocated when OGL ended\n\n"));
    // The leaked texture is listed with its path, so the log tells which one was left over.
    EXPECT_NE(LogText().find("Texture " + path + " \r\n"), std::string::npos) << LogText();
    texture->Release();
    // With the texture gone the second call returns an empty text, so the complaint follows the
    // live textures and is not remembered from the first call.
    EXPECT_EQ(rnd::OGL::GetInstance().Terminate(), "");
}

// The parameter is the value given to caps.generateMipmap: true for the driver, false for GLU.
class TextureMipmapTest : public TextureTest, public ::testing::WithParamInterface<bool> {};

// Both ways of making the mipmap chain: by the driver, or by GLU.
TEST_P(TextureMipmapTest, WholeChainIsBuilt)
{
    // Must be set before Load, because the chain is built while the texture is loaded.
    rnd::ExtensionHandler::caps.generateMipmap = GetParam();
    Picture("rgb.png", 8, 8, {40, 80, 120});
    const std::string path = Write("m.tex", "TEXTURE_BEGIN TYPE 2D FILE $/rgb.png MIN_FILTER LINEAR_MIPMAP_LINEAR "
                                            "MAG_FILTER LINEAR TEXTURE_END");
    Texture* texture = Texture::Load(path.c_str());
    ASSERT_TRUE(texture);
    texture->Acquire();
    texture->Bind();
    GLint width = 0;
    // An 8 x 8 picture shrinks to 4, 2 and 1, so level 3 is the last one. A level that was never
    // made reports a width of 0.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 1);
    const std::vector<uint8_t> texel = TexelsOf(GL_TEXTURE_2D, 3, 1);
    // Averaging a single colour gives that colour again, so both ways of building must match
    // exactly with no tolerance.
    EXPECT_EQ(texel, (std::vector<uint8_t>{40, 80, 120, 255}));
    texture->Release();
}

INSTANTIATE_TEST_SUITE_P(Generation, TextureMipmapTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ByDriver" : "ByGlu");
                         });

struct RepaintCase {
    const char* name;
    // The keyword pasted after MIN_FILTER in the description; it decides whether smaller levels
    // are built at all.
    const char* minFilter;
    bool byDriver;
    // What HasMipmaps must answer, and whether the smaller levels are looked at.
    bool mipmapped;
};

class TextureRepaintTest : public TextureTest, public ::testing::WithParamInterface<RepaintCase> {};

// An 8 x 8 picture whose bottom-left quarter is painted over after upload:
// every level the texture has shows the new picture, however the chain was
// built, and a texture whose filter reads no smaller level has none.
TEST_P(TextureRepaintTest, EveryLevelShowsTheRepaintedPicture)
{
    const RepaintCase& c = GetParam();
    rnd::ExtensionHandler::caps.generateMipmap = c.byDriver;
    Picture("rgb.png", 8, 8, {40, 80, 120});
    const std::string path = Write("p.tex", std::string("TEXTURE_BEGIN TYPE 2D FILE $/rgb.png MIN_FILTER ") +
                                                c.minFilter + " MAG_FILTER LINEAR TEXTURE_END");
    Texture* texture = Texture::Load(path.c_str());
    ASSERT_TRUE(texture);
    texture->Acquire();
    EXPECT_EQ(texture->HasMipmaps(), c.mipmapped);
    // 4 x 4 pixels of four bytes each: Repaint is given RGBA data although the picture was saved
    // without alpha.
    const std::vector<uint8_t> red = [] {
        std::vector<uint8_t> pixels;
        for (int i = 0; i < 16; ++i)
            pixels.insert(pixels.end(), {200, 0, 0, 255});
        return pixels;
    }();
    // Starting at x = 6 with a width of 4 reaches 10, past the texture's width of 8, so the call
    // must be refused.
    EXPECT_FALSE(texture->Repaint(6, 0, 4, 4, red.data())) << "reaches out of the texture";
    ASSERT_TRUE(texture->Repaint(0, 0, 4, 4, red.data()));
    texture->Bind();
    const std::vector<uint8_t> level0 = TexelsOf(GL_TEXTURE_2D, 0, 64);
    // Texel 0 lies inside the painted square, which covers x from 0 to 3. Bytes 16 to 19 are texel
    // 4 of the same row, the first one outside it.
    EXPECT_EQ(std::vector<uint8_t>(level0.begin(), level0.begin() + 4), (std::vector<uint8_t>{200, 0, 0, 255}));
    EXPECT_EQ(std::vector<uint8_t>(level0.begin() + 16, level0.begin() + 20),
              (std::vector<uint8_t>{40, 80, 120, 255}));
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_WIDTH, &width);
    if (!c.mipmapped) {
        EXPECT_EQ(width, 0) << "a smaller level that no draw reads";
        // The early return needs its own Release, or the texture would stay registered for the
        // tests that follow.
        texture->Release();
        return;
    }
    ASSERT_EQ(width, 1);
    // Level 1 keeps the quarter whole; the last level is the mean of all.
    const std::vector<uint8_t> level1 = TexelsOf(GL_TEXTURE_2D, 1, 16);
    // Level 1 is 4 x 4, so the painted area covers its texels 0 and 1 in the bottom row. Bytes 8
    // to 11 are texel 2, the first to keep the old colour.
    EXPECT_EQ(std::vector<uint8_t>(level1.begin(), level1.begin() + 4), (std::vector<uint8_t>{200, 0, 0, 255}));
    EXPECT_EQ(std::vector<uint8_t>(level1.begin() + 8, level1.begin() + 12),
              (std::vector<uint8_t>{40, 80, 120, 255}));
    const std::vector<uint8_t> last = TexelsOf(GL_TEXTURE_2D, 3, 1);
    // One quarter is 200 0 0 and three quarters are 40 80 120: red (200 + 3 * 40) / 4 = 80, green
    // 3 * 80 / 4 = 60, blue 3 * 120 / 4 = 90. The tolerance of 1 allows for rounding on the way
    // down the levels.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(last[i], (std::vector<int>{80, 60, 90, 255})[i], 1) << "channel " << i;
    texture->Release();
}

// The LINEAR case leaves the driver's generation switched on, which shows that the filter alone
// can rule out a chain.
INSTANTIATE_TEST_SUITE_P(Filters, TextureRepaintTest,
                         ::testing::Values(RepaintCase{"LinearHasNoMipmaps", "LINEAR", true, false},
                                           RepaintCase{"MipmappedByDriver", "LINEAR_MIPMAP_LINEAR", true, true},
                                           RepaintCase{"MipmappedByGlu", "LINEAR_MIPMAP_LINEAR", false, true}),
                         [](const ::testing::TestParamInfo<RepaintCase>& info) { return std::string(info.param.name); });

TEST_F(TextureTest, ExplicitLevelsAreUploadedInOrderAndSizeTheTexture)
{
    // Each level has its own colour, so a level that was generated from the first one or uploaded
    // in the wrong place would be noticed.
    Picture("l0.png", 4, 4, {255, 0, 0});
    Picture("l1.png", 2, 2, {0, 255, 0});
    Picture("l2.png", 1, 1, {0, 0, 255});
    const std::string path = Write("e.tex", "TEXTURE_BEGIN TYPE 2D MIN_FILTER NEAREST_MIPMAP_NEAREST MIPMAPS_BEGIN "
                                            "FILE $/l0.png FILE $/l1.png FILE $/l2.png MIPMAPS_END TEXTURE_END");
    Texture* texture = Texture::Load(path.c_str());
    ASSERT_TRUE(texture);
    texture->Acquire();
    EXPECT_TRUE(texture->HasExplicitMipmaps());
    EXPECT_EQ(texture->FileNames().size(), 3u);
    // The size comes from the first file named, not from the last.
    EXPECT_EQ(texture->Width(), 4u);
    EXPECT_EQ(texture->Height(), 4u);
    texture->Bind();
    // Level 1 is 2 x 2, hence four texels; index 1 is the green byte of the first of them.
    EXPECT_EQ(TexelsOf(GL_TEXTURE_2D, 1, 4)[1], 255);
    EXPECT_EQ(TexelsOf(GL_TEXTURE_2D, 2, 1), (std::vector<uint8_t>{0, 0, 255, 255}));
    texture->Release();
}

TEST_F(TextureTest, CubeMapTakesEachFaceAtItsPlaceWithoutAlpha)
{
    // The order matches the GL targets listed further down, so face i is expected at target i with
    // a red value of 10 * (i + 1), from 10 to 60. The alpha of 100 is there to be dropped.
    const char* faces[6] = {"right", "left", "top", "bottom", "front", "back"};
    for (int i = 0; i < 6; ++i)
        Picture(std::string(faces[i]) + ".png", 4, 4, {uint8_t(10 * (i + 1)), 7, 9, 100});
    // Given out of order, the left face twice: the last path holds.
    const std::string path = Write("c.tex", "TEXTURE_BEGIN TYPE 2D CUBEMAP_BEGIN BACK $/back.png LEFT $/right.png "
                                            "RIGHT $/right.png TOP $/top.png BOTTOM $/bottom.png FRONT $/front.png "
                                            "LEFT $/left.png CUBEMAP_END TEXTURE_END");
    Texture* texture = Texture::Load(path.c_str());
    ASSERT_TRUE(texture);
    texture->Acquire();
    EXPECT_TRUE(texture->IsCubeMap());
    // The target stays the one of TYPE 2D even for a cube map, so the test binds
    // GL_TEXTURE_CUBE_MAP itself before reading.
    EXPECT_EQ(texture->Target(), static_cast<GLenum>(GL_TEXTURE_2D));
    EXPECT_EQ(texture->Width(), 4u);
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture->TextureName());
    const GLenum targets[6] = {GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_X,
                               GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
                               GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z};
    for (int i = 0; i < 6; ++i) {
        // Level 2 of a 4 x 4 face is a single texel, so the read also shows that the faces have
        // smaller levels. The left face must give 20 from left.png, not 10 from the path it was
        // given first.
        const std::vector<uint8_t> texel = TexelsOf(targets[i], 2, 1);
        EXPECT_EQ(texel, (std::vector<uint8_t>{uint8_t(10 * (i + 1)), 7, 9, 255})) << faces[i];
    }
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, &wrap);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
    texture->Release();
}

TEST_F(TextureTest, OneDimensionalTexture)
{
    Picture("row.png", 8, 1, {5, 6, 7});
    const std::string path = Write("r.tex", "TEXTURE_BEGIN TYPE 1D FILE $/row.png MIN_FILTER LINEAR TEXTURE_END");
    Texture* texture = Texture::Load(path.c_str());
    ASSERT_TRUE(texture);
    texture->Acquire();
    // TYPE 1D has to reach the target as well, since the width below is asked of GL_TEXTURE_1D.
    EXPECT_EQ(texture->Target(), static_cast<GLenum>(GL_TEXTURE_1D));
    texture->Bind();
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_1D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 8);
    texture->Release();
}

TEST_F(TextureTest, GetOrCreateWrapsAnOpenGLTextureUnderItsName)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    // glGenTextures only reserves a name; the first bind makes it a texture object. Without it
    // glIsTexture would be false from the start and the check after Release would prove nothing.
    glBindTexture(GL_TEXTURE_2D, name);
    Texture* made = Texture::GetOrCreate("Script/Fire", name);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->TextureName(), name);
    EXPECT_EQ(made->Target(), static_cast<GLenum>(GL_TEXTURE_2D));
    // The key is already known in another case, so the existing object comes back and the GL name
    // passed here is ignored.
    EXPECT_EQ(Texture::GetOrCreate("script/FIRE", 12345), made);
    EXPECT_EQ(made->TextureName(), name);
    made->Acquire();
    made->Release();
    // The wrapper has taken over the GL texture and deletes it with its last reference, so the
    // test must not call glDeleteTextures.
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_FALSE(Texture::IsLoaded("script/fire"));
}

TEST_F(TextureTest, UnnamedTexturesStayOutOfTheRegistry)
{
    // Made on the heap and ended by Acquire and Release like a loaded texture, but never counted.
    Texture* unnamed = new Texture();
    EXPECT_EQ(Texture::Count(), 0);
    EXPECT_EQ(unnamed->Target(), static_cast<GLenum>(GL_TEXTURE_2D));
    unnamed->Acquire();
    unnamed->Release();
    // Dropping a texture that was not registered must not disturb the count either.
    EXPECT_EQ(Texture::Count(), 0);
}

} // namespace
