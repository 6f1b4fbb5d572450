/*
 * Checks a sprite from its geometry up to the pixels it draws. Size, rotation, scale and position
 * end up in four mesh vertices, while texture rectangle and colour go to the texture coordinates
 * and to the render item. The shader tests follow reference counts to see who keeps a shader alive
 * and when it is deleted. The drawing tests need an OpenGL context and pass the sprite's mesh
 * arrays straight to OpenGL, without a render list or shader.
 */
#include "GlFixture.h"
#include "GlPixels.h"
#include "ImageFiles.h"
#include "render/RenderList.h"
#include "render/Renderable.h"
#include "render/Shader.h"
#include "render/Sprite.h"
#include "render/Texture.h"

#include <GL/gl.h>

#include <cmath>

namespace {

using gl_pixels::Rgba;

// Half of pi: sprite rotations are given in radians.
constexpr float kQuarterTurn = 1.57079632679f;

// Rotation goes through sine and cosine, so x and y may be off by a thousandth. The z value takes
// no part in it and must be exact.
void ExpectNear(const Vector3& got, float x, float y)
{
    EXPECT_NEAR(got.x, x, 1e-3f);
    EXPECT_NEAR(got.y, y, 1e-3f);
    EXPECT_EQ(got.z, 0.0f);
}

// The corners run top left, bottom left, bottom right, top right, each 256 / 2 = 128 from the
// centre. Triangles 0, 1, 3 and 1, 2, 3 share the diagonal from 1 to 3 and both turn
// counterclockwise, which the drawing tests need for back face culling.
TEST(SpriteGeometry, NewSpriteIsA256SquareAroundTheOriginShowingTheWholeTexture)
{
    Sprite sprite;
    const Mesh& mesh = sprite.GetMesh();
    ASSERT_EQ(mesh.VertexCount(), 4u);
    ExpectNear(mesh.positions[0], -128, 128);
    ExpectNear(mesh.positions[1], -128, -128);
    ExpectNear(mesh.positions[2], 128, -128);
    ExpectNear(mesh.positions[3], 128, 128);
    EXPECT_EQ(mesh.texCoords[0][0].y, 1.0f);
    EXPECT_EQ(mesh.texCoords[0][2].x, 1.0f);
    ASSERT_EQ(mesh.groups.size(), 1u);
    EXPECT_EQ(mesh.groups[0].mode, static_cast<GLenum>(GL_TRIANGLES));
    EXPECT_EQ(mesh.groups[0].indices, (std::vector<uint16_t>{0, 1, 3, 1, 2, 3}));
    // The item and its variables refer to the mesh inside the sprite, so the item must not be used
    // after the sprite is gone.
    EXPECT_EQ(sprite.GetItem().GetMesh(), &mesh);
    EXPECT_EQ(sprite.GetItem().variables.GetMesh(), &mesh);
    EXPECT_EQ(sprite.GetItem().GetShader(), nullptr);
}

// A quarter turn takes (x, y) to (-y, x), so the top left corner (-50, 25) moves to (-25, -50).
TEST(SpriteGeometry, RotationIsAbsoluteAndSurvivesANewSize)
{
    Sprite sprite;
    sprite.SetSize(100, 50);
    sprite.SetRotation(kQuarterTurn);
    ExpectNear(sprite.Corner(0), -25, -50);
    ExpectNear(sprite.Corner(1), 25, -50);
    ExpectNear(sprite.Corner(2), 25, 50);
    ExpectNear(sprite.Corner(3), -25, 50);
    // Setting the same angle again must leave the corners alone; if angles were added up, corner 0
    // would be at (50, -25).
    sprite.SetRotation(kQuarterTurn);
    ExpectNear(sprite.Corner(0), -25, -50);
    // A new size starts from unrotated corners, so the stored angle has to be applied to them
    // again.
    sprite.SetSize(100, 50);
    ExpectNear(sprite.Corner(0), -25, -50);
    ExpectNear(sprite.Corner(2), 25, 50);
    sprite.SetRotation(0);
    ExpectNear(sprite.Corner(0), -50, 25);
}

// Each vertex is position + scale * corner: 400 + 2 * -50 = 300 and 300 + 2 * 25 = 350 for the top
// left. The scale stays in force after the move, and z is taken from the position unscaled.
TEST(SpriteGeometry, VerticesAreScaledCornersAtThePosition)
{
    Sprite sprite;
    sprite.SetSize(100, 50);
    sprite.SetPosition2D(400, 300);
    sprite.SetScale(2);
    ExpectNear(sprite.GetMesh().positions[0], 300, 350);
    ExpectNear(sprite.GetMesh().positions[2], 500, 250);
    sprite.SetPosition(Vector3(0, 0, 5));
    EXPECT_EQ(sprite.GetMesh().positions[1], Vector3(-100, -50, 5));
}

TEST(SpriteLook, ColourIsKeptUnscaledAndTexRectMapsTheCorners)
{
    Sprite sprite;
    const uint8_t orange[4] = {255, 128, 0, 255};
    sprite.SetColor(orange);
    // The bytes become floats from 0 to 255, not 0 to 1, in the item's first aux vector; whatever
    // reads them has to expect that range.
    EXPECT_EQ(sprite.GetItem().aux[0], Vector4(255.0f, 128.0f, 0.0f, 255.0f));

    // The arguments are left, bottom, right and top, so the top left corner gets (0.25, 1) and the
    // lower corners get v = 0.5.
    sprite.SetTexRect(0.25f, 0.5f, 0.75f, 1.0f);
    const std::vector<Vector2>& uv = sprite.GetMesh().texCoords[0];
    EXPECT_EQ(uv[0].x, 0.25f);
    EXPECT_EQ(uv[0].y, 1.0f);
    EXPECT_EQ(uv[1].y, 0.5f);
    EXPECT_EQ(uv[2].x, 0.75f);
    EXPECT_EQ(uv[3].y, 1.0f);
}

// A shader that tells when it is deleted.
class WatchedShader : public Shader {
public:
    // The flag is held by reference and written in the destructor, so it must outlive the shader.
    WatchedShader(const String& name, bool& gone) : Shader(name), m_gone(gone) {}
    ~WatchedShader() override { m_gone = true; }

private:
    bool& m_gone;
};

TEST(SpriteShader, SpriteHoldsOneReferenceAndKeepsItWhenASetFails)
{
    bool gone = false;
    // No delete follows: the shader starts without references, and the sprite's release of the
    // last one deletes it. Creating it under a name is enough for SetShader to find it, and the
    // lookup ignores case.
    Shader* shader = new WatchedShader("data/gui/Sprite.shader", gone);
    {
        Sprite sprite;
        EXPECT_FALSE(sprite.SetShader("data/gui/none.shader"));
        EXPECT_EQ(sprite.GetItem().GetShader(), nullptr);
        ASSERT_TRUE(sprite.SetShader("DATA/GUI/sprite.shader"));
        EXPECT_EQ(sprite.GetItem().GetShader(), shader);
        EXPECT_EQ(shader->RefCounted::Count(), 1);
        ASSERT_TRUE(sprite.SetShader("data/gui/Sprite.shader"));
        EXPECT_FALSE(gone) << "setting the same shader again must not delete it";
        EXPECT_EQ(shader->RefCounted::Count(), 1);
        // A failed lookup must leave the present shader in place, not clear it.
        EXPECT_FALSE(sprite.SetShader("data/gui/none.shader"));
        EXPECT_EQ(sprite.GetItem().GetShader(), shader);
    }
    EXPECT_TRUE(gone);
    // A deleted shader must no longer be found by its name, or Load would return a dangling
    // pointer.
    EXPECT_EQ(Shader::Load("data/gui/sprite.shader"), nullptr);
}

TEST(SpriteShader, ItemsReleaseTheirShaderWhenReplacedOrDestroyed)
{
    bool firstGone = false;
    bool secondGone = false;
    Shader* first = new WatchedShader("", firstGone);
    Shader* second = new WatchedShader("", secondGone);
    // The test's own reference, which makes the count 2 while the item holds the shader and keeps
    // it alive after the item is destroyed. The first shader has no such reference and goes as
    // soon as it is replaced.
    second->Acquire();
    {
        MeshInstance item;
        item.SetShader(first);
        item.SetShader(second);
        EXPECT_TRUE(firstGone);
        EXPECT_EQ(second->RefCounted::Count(), 2);
    }
    EXPECT_FALSE(secondGone);
    second->Release();
    EXPECT_TRUE(secondGone);
}

// The list stores the addresses of the items in the order they were added, so the sprites must
// live as long as it is used. Adding to a null list does nothing.
TEST(SpriteShader, AddingToARenderListSubmitsTheItem)
{
    Sprite a;
    Sprite b;
    RenderList list;
    a.AddToRenderList(&list);
    b.AddToRenderList(&list);
    a.AddToRenderList(nullptr);
    ASSERT_EQ(list.Items().size(), 2u);
    EXPECT_EQ(list.Items()[0], &a.GetItem());
    EXPECT_EQ(list.Items()[1], &b.GetItem());
}

class SpriteDrawTest : public GlFixture {
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be checked again
        // here before OpenGL is used.
        if (IsSkipped())
            return;
        ASSERT_EQ(Open(320, 240), "");
        // Left column red, right column green; bottom row darker.
        const std::string picture = m_user / "s.png";
        // The pixel rows are given bottom row first. With NEAREST filters below, each texel
        // reaches the screen unmixed and can be compared exactly.
        ASSERT_TRUE(image_files::Save(picture, 2, 2, 3, {100, 0, 0, 0, 100, 0, 255, 0, 0, 0, 255, 0}));
        const std::string description = m_user / "s.tex";
        testing_support::WriteWholeFile(description, "TEXTURE_BEGIN TYPE 2D FILE ./s.png"
                                                         " MAG_FILTER NEAREST MIN_FILTER NEAREST "
                                                         "X_WRAP CLAMP Y_WRAP CLAMP TEXTURE_END");
        m_texture = Texture::Load(description.c_str());
        ASSERT_TRUE(m_texture);
        m_texture->Acquire();
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped or failed SetUp, when there may be no texture. The
        // release comes before the base TearDown, while the fixture is still in place.
        if (m_texture)
            m_texture->Release();
        GlFixture::TearDown();
    }

    // The sprite's mesh with the texture, back faces culled.
    void Draw(const Sprite& sprite)
    {
        gl_pixels::PixelProjection(320, 240);
        // With back faces culled, a sprite wound the wrong way would leave the screen black and
        // fail the pixel checks.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glEnable(GL_TEXTURE_2D);
        m_texture->Bind();
        const Mesh& mesh = sprite.GetMesh();
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, mesh.positions.data());
        glTexCoordPointer(2, GL_FLOAT, 0, mesh.texCoords[0].data());
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, mesh.groups[0].indices.data());
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_TEXTURE_2D);
    }

    Texture* m_texture = nullptr;
};

// Around (100, 80) the sprite covers x from 68 to 132 and y from 64 to 96. The first four points
// fall in one texel each; 135 and 99 lie just outside and show the black background.
TEST_F(SpriteDrawTest, SizedSpriteCoversItsRectangleFacingTheViewer)
{
    Sprite sprite;
    sprite.SetSize(64, 32);
    sprite.SetPosition2D(100, 80);
    Draw(sprite);
    EXPECT_EQ(gl_pixels::At(80, 70), (Rgba{100, 0, 0, 255}));
    EXPECT_EQ(gl_pixels::At(120, 70), (Rgba{0, 100, 0, 255}));
    EXPECT_EQ(gl_pixels::At(80, 90), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(gl_pixels::At(120, 90), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(gl_pixels::At(135, 80), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(gl_pixels::At(100, 99), (Rgba{0, 0, 0, 255}));
}

// After the quarter turn the sprite covers x from 84 to 116 and y from 48 to 112. The points at y
// = 105 and y = 55 are covered only because of the turn, and x = 125 is no longer covered.
TEST_F(SpriteDrawTest, TexRectAndRotationChangeWhatIsShownAndWhere)
{
    Sprite sprite;
    sprite.SetSize(64, 32);
    sprite.SetPosition2D(100, 80);
    sprite.SetTexRect(0.5f, 0.5f, 1.0f, 1.0f);
    sprite.SetRotation(kQuarterTurn);
    Draw(sprite);
    // Now 32 wide and 64 high, all of it the top-right texel.
    EXPECT_EQ(gl_pixels::At(100, 105), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(gl_pixels::At(90, 55), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(gl_pixels::At(125, 80), (Rgba{0, 0, 0, 255}));
}

} // namespace
