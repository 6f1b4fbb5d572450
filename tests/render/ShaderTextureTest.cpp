#include "GlFixture.h"
#include "ImageFiles.h"
#include "ShaderTestSupport.h"
#include "render/Shader.h"
#include "render/Texture.h"

#include <string>

namespace {

// Shaders holding real textures, in a window's rendering context.
class ShaderTextures : public GlFixture {
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(Open(160, 120), "");
        test_commands::Register();
        ScriptedTextures::Install(&shader_support::NewFloatSymbols, nullptr, nullptr);
        ASSERT_TRUE(image_files::SaveFilled(m_user / "red.png", 4, 4, {255, 0, 0, 255}));
        ASSERT_TRUE(image_files::SaveFilled(m_user / "blue.png", 2, 2, {0, 0, 255}));
        Write("red.tex", "TEXTURE_BEGIN TYPE 2D FILE $/red.png TEXTURE_END");
        Write("blue.tex", "TEXTURE_BEGIN TYPE 2D FILE $/blue.png TEXTURE_END");
    }
    void TearDown() override
    {
        ScriptedTextures::Install(nullptr, nullptr, nullptr);
        GlFixture::TearDown();
    }

    std::string Write(const std::string& name, std::string text)
    {
        for (size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at))
            text.replace(at, 1, m_user.Path());
        const std::string path = m_user / name;
        testing_support::WriteWholeFile(path, text);
        return path;
    }
};

TEST_F(ShaderTextures, VariantsTakeTheirOwnTexturesFirstThenTheShadersAndEveryEntryIsCounted)
{
    const std::string path = Write("lit.shader", R"(SHADER_BEGIN
LoadTexture $/red.tex
SHADER_BEGIN SHADER_END
SHADER_BEGIN LoadTexture $/blue.tex SHADER_END
SHADER_END)");
    Shader* shader = Shader::Load(path.c_str());
    ASSERT_NE(shader, nullptr) << LogText();
    Texture* red = Texture::Load((m_user / "red.tex").c_str());
    Texture* blue = Texture::Load((m_user / "blue.tex").c_str());
    ASSERT_TRUE(red && blue);
    EXPECT_EQ(shader->Textures(), (std::vector<Texture*>{red}));
    EXPECT_EQ(shader->GetVariant(0)->Textures(), (std::vector<Texture*>{red}));
    EXPECT_EQ(shader->GetVariant(1)->Textures(), (std::vector<Texture*>{blue, red}));
    EXPECT_EQ(red->RefCounted::Count(), 3);
    EXPECT_EQ(blue->RefCounted::Count(), 1);

    Shader::DumpData();
    String key = path.c_str();
    key.ToLower();
    EXPECT_TRUE(Logged("Shader::DumpData : \t Shader " + path + " 0 " + key.c_str())) << LogText();
    EXPECT_TRUE(Logged("Shader::DumpData : \t\t Texture  " + std::to_string(red->TextureName()) + "   \t\t " +
                       red->Name().c_str()));
    // Only the registered shader's own textures are listed: 4 x 4 x 4 bytes.
    EXPECT_TRUE(Logged("Shader::DumpData : Allocated memory 64 Bytes in 1 textures")) << LogText();

    shader->Acquire();
    shader->Release();
    EXPECT_EQ(Texture::Count(), 0);
    EXPECT_EQ(Shader::Count(), 0);
}

TEST_F(ShaderTextures, AFailedLoadGivesBackTheTexturesTakenSoFar)
{
    const std::string path = Write("bad.shader", "SHADER_BEGIN LoadTexture $/red.tex SHADER_BEGIN Oops SHADER_END");
    EXPECT_EQ(Shader::Load(path.c_str()), nullptr);
    EXPECT_EQ(Texture::Count(), 0);
    EXPECT_EQ(Shader::Count(), 0);
    EXPECT_EQ(rnd::OGL::GetInstance().Terminate(), "");
}

} // namespace
