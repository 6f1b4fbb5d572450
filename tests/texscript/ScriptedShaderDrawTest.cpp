#include "render/GlFixture.h"
#include "render/GlPixels.h"
#include "render/RenderList.h"
#include "render/ScriptSymbolTable.h"
#include "render/Shader.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "texscript/TextureScriptingUnit.h"

#include <GL/gl.h>

#include <filesystem>

namespace {

using gl_pixels::Rgba;

// The script paints its picture with k and counts its runs in n.
const char* kScript = "CREATE_IMAGE img 4 4 RGB VAR k FLOAT4 0 0 0 1 VAR n FLOAT4 0 0 0 0 "
                      "BEGIN_TEXEL img SET img k.rgb SET_IMG img END_TEXEL "
                      "BEGIN_TEXEL n ADD n.x n.x 1 END_TEXEL RETURN img";

// A 2D sprite whose texture is a scripted unit: the shader file loads and
// runs the script once, and every draw hands the shader's tint to the
// script, runs it again, uploads its picture and reads the run count back.
const char* kShader = R"(SHADER_BEGIN
PASS 2D_OVERLAY
SCRIPTED_TEXTURE
LOAD_TEXTURE_SCRIPT 0 paint.txs
RUN_TEXTURE_SCRIPT 0 0
CreateVariable tint FLOAT4 0 1 0 1
CreateVariable runs FLOAT4 0 0 0 0
{
  { SetTexVariable 0 k tint  RunTexScript 0 0  GetTexVariable 0 n runs
    Enable texture2d  BindTexture 0  Blend one zero  EnableVertexArray  EnableTextureArray }
  { SetVertexArray mesh.coords  SetTextureArray mesh.textureCoords1 }
  { EnableStaticColor  Draw }
  { DisableVertexArray  DisableTextureArray  Disable texture2d }
}
SHADER_END)";

class ScriptedShaderDrawTest : public GlFixture {
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(Open(320, 240), "");
        TextureScriptingUnit::Register();
        // Names in data files are relative to the game's folder.
        m_oldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_user.Path());
        testing_support::WriteWholeFile(m_user / "paint.txs", kScript);
        testing_support::WriteWholeFile(m_user / "paint.shader", kShader);
    }
    void TearDown() override
    {
        if (!m_oldFolder.empty())
            std::filesystem::current_path(m_oldFolder);
        GlFixture::TearDown();
    }
    std::vector<float>& Variable(Shader& shader, const char* name)
    {
        int index = -1, component = 0, type = 0, width = 0;
        EXPECT_TRUE(shader.LookupSymbol(name, index, component, type, width)) << name;
        return *shader.Symbols()->Values(index);
    }
    std::filesystem::path m_oldFolder;
};

TEST_F(ScriptedShaderDrawTest, EachDrawRunsTheScriptWithTheShadersValuesAndShowsItsPicture)
{
    Sprite sprite;
    ASSERT_TRUE(sprite.SetShader("paint.shader")) << LogText();
    Shader* shader = Shader::Find("paint.shader");
    ASSERT_NE(shader, nullptr);
    ASSERT_EQ(shader->ScriptUnits().size(), 1u);
    sprite.SetSize(64, 32);
    sprite.SetPosition2D(100, 80);
    RenderList list;
    glClearColor(0, 0, 0, 1);

    // The tint the shader file gave, and then one a game would set.
    struct Frame {
        float tint[4];
        Rgba inside;
        float runs;
    };
    for (const Frame& frame : {Frame{{0, 1, 0, 1}, {0, 255, 0, 255}, 2}, Frame{{1, 0, 1, 1}, {255, 0, 255, 255}, 3},
                               Frame{{0.2f, 0.4f, 0.6f, 1}, {51, 102, 153, 255}, 4}}) {
        std::copy(frame.tint, frame.tint + 4, Variable(*shader, "tint").begin());
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        sprite.AddToRenderList(&list);
        list.Execute(0.0f);
        for (const auto& at : {std::pair<int, int>{75, 70}, {125, 90}, {100, 80}})
            EXPECT_EQ(gl_pixels::At(at.first, at.second), frame.inside) << at.first << ", " << at.second;
        EXPECT_EQ(gl_pixels::At(140, 80), (Rgba{0, 0, 0, 255}));
        // Once while the shader loaded, once per draw since.
        EXPECT_EQ(Variable(*shader, "runs")[0], frame.runs);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    // Opening the window logs the driver's extensions; nothing else is logged.
    const std::string log = LogText();
    EXPECT_EQ(log.find("TextureScript"), std::string::npos) << log;
    EXPECT_EQ(log.find("Shader::"), std::string::npos) << log;
    EXPECT_EQ(log.find("Commands::"), std::string::npos) << log;
}

} // namespace
