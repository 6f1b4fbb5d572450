/*
 * Draws through a real GL context to check that a shader file's commands reach the screen, and
 * that a file leaving a vertex array enabled is refused without affecting later loads. The fixture
 * opens a 320 by 240 target and writes script files into the user directory. Each test then loads
 * them by path and judges the result by pixels, by object counts or by log lines.
 */
#include "GlFixture.h"
#include "GlPixels.h"
#include "ImageFiles.h"
#include "render/RenderList.h"
#include "render/Shader.h"
#include "render/Sprite.h"
#include "render/Texture.h"

#include <GL/gl.h>

#include <string>

namespace {

using gl_pixels::Rgba;

class ShaderFileTest : public GlFixture {
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        // A skip raised in the base SetUp returns only from that function, so this one must stop
        // too before it opens anything.
        if (IsSkipped())
            return;
        ASSERT_EQ(Open(320, 240), "");
    }

    std::string Write(const std::string& name, std::string text)
    {
        // Each dollar sign becomes a dot, so $/s.png is written as ./s.png. The search can resume
        // at the same index because the replacement is not a dollar sign.
        for (size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at))
            text.replace(at, 1, ".");
        const std::string path = m_user / name;
        testing_support::WriteWholeFile(path, text);
        return path;
    }
};

// A shader file drawn through the render list: a 2D overlay sprite textured
// with a 2 x 2 picture, red on the left, green on the right, darker below.
TEST_F(ShaderFileTest, ASpriteIsDrawnByItsShaderFilesCommands)
{
    // Four different colours, so a picture mirrored or turned upside down fails at least one
    // sample below.
    ASSERT_TRUE(image_files::Save(m_user / "s.png", 2, 2, 3, {100, 0, 0, 0, 100, 0, 255, 0, 0, 0, 255, 0}));
    Write("s.tex", "TEXTURE_BEGIN TYPE 2D FILE $/s.png MAG_FILTER NEAREST MIN_FILTER NEAREST "
                   "X_WRAP CLAMP Y_WRAP CLAMP TEXTURE_END");
    // Blend one zero writes the source colour unchanged, and with NEAREST filtering a pixel can be
    // compared exactly with its texel.
    const std::string path = Write("sprite.shader", R"(SHADER_BEGIN
PASS 2D_OVERLAY
LoadTexture $/s.tex
{
  { Enable texture2d  BindTexture 0  Blend one zero  EnableVertexArray  EnableTextureArray }
  { SetVertexArray mesh.coords  SetTextureArray mesh.textureCoords1 }
  { EnableStaticColor  Draw }
  { DisableVertexArray  DisableTextureArray  Disable texture2d }
}
SHADER_END)");
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    {
        // This scope ends the sprite and the list before the counts below are taken.
        Sprite sprite;
        ASSERT_TRUE(sprite.SetShader(path.c_str())) << LogText();
        sprite.SetSize(64, 32);
        // The position is the sprite's centre: it covers x 68 to 132 and y 64 to 96, so each texel
        // fills 32 by 16 pixels.
        sprite.SetPosition2D(100, 80);
        RenderList list;
        sprite.AddToRenderList(&list);
        list.Execute(0.0f);
        EXPECT_EQ(gl_pixels::At(80, 70), (Rgba{100, 0, 0, 255}));
        EXPECT_EQ(gl_pixels::At(120, 70), (Rgba{0, 100, 0, 255}));
        EXPECT_EQ(gl_pixels::At(80, 90), (Rgba{255, 0, 0, 255}));
        EXPECT_EQ(gl_pixels::At(120, 90), (Rgba{0, 255, 0, 255}));
        // Just past the right edge at 132, so the clear colour must remain.
        EXPECT_EQ(gl_pixels::At(135, 80), (Rgba{0, 0, 0, 255}));
    }
    // The sprite held the only reference.
    EXPECT_EQ(Shader::Count(), 0);
    EXPECT_EQ(Texture::Count(), 0);
}

// The two texts differ only in the fourth list, where the balanced one disables the array that its
// first list enabled.
const char* const kUnbalanced = "SHADER_BEGIN\n{ { EnableVertexArray } { SetVertexArray mesh.coords } { } { } }\nSHADER_END";
const char* const kBalanced = "SHADER_BEGIN\n{ { EnableVertexArray } { SetVertexArray mesh.coords } { } { DisableVertexArray } }\nSHADER_END";

// A designer's file that leaves an array enabled is refused with its log
// lines; the program goes on and the next file is judged alone.
TEST_F(ShaderFileTest, AnArrayLeftEnabledRefusesTheFileAndTheNextFileIsJudgedAlone)
{
    const std::string bad = Write("unbalanced.shader", kUnbalanced);
    const std::string good = Write("balanced.shader", kBalanced);
    const std::string plain = Write("plain.shader", "SHADER_BEGIN PASS SKY SHADER_END");
    EXPECT_EQ(Shader::Load(bad.c_str()), nullptr);
    EXPECT_EQ(Shader::Find(bad.c_str()), nullptr);
    EXPECT_TRUE(Logged("ArrayCommands::CheckArrays : Vertex Array is not disabled")) << LogText();
    EXPECT_TRUE(Logged("Shader::LoadShader : Critical error in shader " + bad));

    RefPtr<Shader> a = Shader::Load(good.c_str());
    RefPtr<Shader> b = Shader::Load(plain.c_str());
    EXPECT_TRUE(a && b) << LogText();
    a.Reset();
    b.Reset();
}

TEST_F(ShaderFileTest, AFileThatFailsAfterEnablingAnArrayDoesNotPoisonTheNext)
{
    // The block itself is complete, but Oops stops the load before the closing keyword, with the
    // array still counted as enabled.
    const std::string broken = Write("broken.shader", "SHADER_BEGIN { { EnableVertexArray } { } { } { } } Oops");
    const std::string plain = Write("plain.shader", "SHADER_BEGIN PASS SKY SHADER_END");
    EXPECT_EQ(Shader::Load(broken.c_str()), nullptr);
    RefPtr<Shader> shader = Shader::Load(plain.c_str());
    EXPECT_NE(shader, nullptr) << LogText();
    // The log covers both loads, so an enable carried over into the plain file would show here.
    EXPECT_EQ(LogText().find("Critical error"), std::string::npos);
    shader.Reset();
}

TEST_F(ShaderFileTest, ArraysAreCheckedPerBodyIncludingTheBlocksBeforeAVariant)
{
    // The body's enable comes before the variant, whose end checks (and
    // refuses) what has been compiled so far.
    const std::string early = Write("early.shader", R"(SHADER_BEGIN
{ { EnableVertexArray } { SetVertexArray mesh.coords } { } { } }
SHADER_BEGIN SHADER_END
{ { } { } { } { DisableVertexArray } }
SHADER_END)");
    // Counted over the whole file the enable and disable would balance; the refusal shows that the
    // check runs at the variant's end, before the second block is read.
    EXPECT_EQ(Shader::Load(early.c_str()), nullptr);
    EXPECT_TRUE(Logged("Shader::LoadShader : Critical error in shader " + early)) << LogText();
}

} // namespace
