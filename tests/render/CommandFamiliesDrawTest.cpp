/*
 * Follows one sprite from shader text to pixels: a green taken from the item's auxiliary vector
 * passes through the script variable col into the static colour and fills a quad covering part of
 * the window.
 */
#include "CommandTestSupport.h"

#include "GlPixels.h"
#include "render/CommandBlock.h"
#include "render/Mesh.h"

namespace {

// A shader file using commands of several families, loaded through the
// shader loader and its four lists run for one item, as the queue does.
const char* const kSpriteShader = R"(SHADER_BEGIN
PASS 2D_OVERLAY
CreateVariable col FLOAT4 255 255 255 255
{ { Blend src_alpha one_minus_src_alpha, Enable cull, EnableVertexArray }
  { Translate2f mesh.textureCoords1 v2fAux1 0 0 }
  { SetVariable col AUXVECTOR 0  SetStaticColorFromVariable col  EnableStaticColor
    SetVertexArray mesh.coords  Draw }
  { DisableVertexArray  Disable cull } }
SHADER_END
)";

class CommandFamiliesDraw : public command_test::CommandGlTest {};

TEST_F(CommandFamiliesDraw, ASpriteShaderFileDrawsInTheItemsColour)
{
    const std::string file = m_user / "sprite.shader";
    testing_support::WriteWholeFile(file, kSpriteShader);
    RefPtr<Shader> loaded = Shader::Load(file.c_str());
    ASSERT_TRUE(loaded) << LogText();
    loaded->Acquire();
    ASSERT_EQ(loaded->Blocks().size(), 1u);

    Mesh mesh;
    mesh.positions = {{10, 10, 0}, {50, 10, 0}, {50, 50, 0}, {10, 50, 0}};
    mesh.texCoords[0] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.groups.resize(1);
    mesh.groups[0].indices = {0, 1, 2, 0, 2, 3};
    MeshInstance sprite;
    sprite.SetMesh(&mesh);
    // The shader declares col as white, so a white quad would show that the auxiliary vector never
    // replaced the declared value.
    sprite.aux[0] = Vector4(0, 255, 0, 255);
    sprite.variables.SetTextures(&loaded->Textures());
    sprite.variables.symbols = loaded->Symbols();

    gl_pixels::PixelProjection(kSize, kSize);
    CommandBlock& block = *loaded->Blocks()[0];
    // The order matters: setup switches the vertex array on before the per-item list draws from
    // it, and cleanup switches it off again, which the check of GL_VERTEX_ARRAY below relies on.
    block.ExecuteSetup(&sprite);
    block.ExecutePerMesh(&sprite);
    block.ExecutePerItem(&sprite);
    block.ExecuteCleanup(&sprite);

    // The quad spans 10 to 50 both ways, so (30, 30) is inside it and (5, 5) shows the background.
    EXPECT_EQ(gl_pixels::At(30, 30), (gl_pixels::Rgba{0, 255, 0, 255}));
    EXPECT_EQ(gl_pixels::At(5, 5), (gl_pixels::Rgba{0, 0, 0, 255}));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    // The shader's v2fAux1 is array 0 here. A translation by 0 0 must leave an exact copy of the
    // texture coordinates.
    EXPECT_EQ(*sprite.variables.GetVector2fArray(0), mesh.texCoords[0]);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    loaded->Release();
}

} // namespace
