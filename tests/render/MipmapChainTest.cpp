#include "GlFixture.h"
#include "GlPixels.h"
#include "render/MipmapChain.h"

#include <GL/gl.h>

#include <vector>

namespace {

class MipmapChainTest : public GlFixture {
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(Open(64, 64), "");
        glGenTextures(1, &m_name);
    }
    void TearDown() override
    {
        if (m_name)
            glDeleteTextures(1, &m_name);
        GlFixture::TearDown();
    }
    static std::vector<int> SizeOf(GLenum target, int level)
    {
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(target, level, GL_TEXTURE_HEIGHT, &height);
        return {width, height};
    }
    static std::vector<unsigned char> Texels(GLenum target, int level, GLenum format, int count)
    {
        std::vector<unsigned char> texels(size_t(count) * (format == GL_RGBA ? 4 : 3));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(target, level, format, GL_UNSIGNED_BYTE, texels.data());
        return texels;
    }

    GLuint m_name = 0;
};

// 5 x 3 RGB, a width that is no multiple of 4 bytes a row: 2 x 1, then 1 x 1,
// each pixel the rounded mean of its 2 x 2 block, the odd last column and row
// left out.
TEST_F(MipmapChainTest, EveryLevelDownToOnePixelIsTheMeanOfTheOneAbove)
{
    std::vector<unsigned char> picture(5 * 3 * 3, 0);
    const auto set = [&](int x, int y, unsigned char r, unsigned char g, unsigned char b) {
        unsigned char* p = &picture[size_t(y * 5 + x) * 3];
        p[0] = r;
        p[1] = g;
        p[2] = b;
    };
    set(0, 0, 10, 200, 0);
    set(1, 0, 20, 200, 1);
    set(0, 1, 30, 200, 1);
    set(1, 1, 41, 200, 0);
    set(2, 0, 100, 0, 255);
    set(3, 1, 200, 0, 255);
    set(4, 0, 255, 255, 255);
    glBindTexture(GL_TEXTURE_2D, m_name);
    rnd::UploadMipmapChain(GL_TEXTURE_2D, 5, 3, 3, picture.data(), false);

    EXPECT_EQ(SizeOf(GL_TEXTURE_2D, 0), (std::vector<int>{5, 3}));
    EXPECT_EQ(SizeOf(GL_TEXTURE_2D, 1), (std::vector<int>{2, 1}));
    EXPECT_EQ(SizeOf(GL_TEXTURE_2D, 2), (std::vector<int>{1, 1}));
    EXPECT_EQ(SizeOf(GL_TEXTURE_2D, 3), (std::vector<int>{0, 0}));
    EXPECT_EQ(Texels(GL_TEXTURE_2D, 0, GL_RGB, 15), picture);
    EXPECT_EQ(Texels(GL_TEXTURE_2D, 1, GL_RGB, 2), (std::vector<unsigned char>{25, 200, 1, 75, 0, 128}));
    EXPECT_EQ(Texels(GL_TEXTURE_2D, 2, GL_RGB, 1), (std::vector<unsigned char>{50, 100, 65}));

    // The chain is complete: drawn small with mipmap filtering, the texture
    // shows its smallest levels' colours, neither the black nor the white
    // of an incomplete texture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_pixels::PixelProjection(64, 64);
    glEnable(GL_TEXTURE_2D);
    gl_pixels::TexturedQuad(0, 0, 1, 1);
    glDisable(GL_TEXTURE_2D);
    const gl_pixels::Rgba shown = gl_pixels::At(0, 0);
    EXPECT_GT(shown[1], 60);
    EXPECT_LT(shown[1], 180);
    EXPECT_LT(shown[0], 100);
}

// An RGBA picture replaced in place keeps its storage, and every level
// follows the new picture; a 1D texture halves along its one side.
TEST_F(MipmapChainTest, ReplacedPicturesAndOneDimensionalTexturesKeepWholeChains)
{
    std::vector<unsigned char> picture(4 * 4 * 4, 40);
    glBindTexture(GL_TEXTURE_2D, m_name);
    rnd::UploadMipmapChain(GL_TEXTURE_2D, 4, 4, 4, picture.data(), false);
    picture.assign(picture.size(), 220);
    rnd::UploadMipmapChain(GL_TEXTURE_2D, 4, 4, 4, picture.data(), true);
    EXPECT_EQ(SizeOf(GL_TEXTURE_2D, 2), (std::vector<int>{1, 1}));
    EXPECT_EQ(Texels(GL_TEXTURE_2D, 2, GL_RGBA, 1), (std::vector<unsigned char>(4, 220)));

    GLuint line = 0;
    glGenTextures(1, &line);
    glBindTexture(GL_TEXTURE_1D, line);
    const std::vector<unsigned char> row = {0, 0, 0, 100, 100, 100, 50, 60, 70, 50, 60, 70, 9, 9, 9};
    rnd::UploadMipmapChain(GL_TEXTURE_1D, 5, 1, 3, row.data(), false);
    EXPECT_EQ(SizeOf(GL_TEXTURE_1D, 1), (std::vector<int>{2, 1}));
    EXPECT_EQ(Texels(GL_TEXTURE_1D, 1, GL_RGB, 2), (std::vector<unsigned char>{50, 50, 50, 50, 60, 70}));
    EXPECT_EQ(Texels(GL_TEXTURE_1D, 2, GL_RGB, 1), (std::vector<unsigned char>{50, 55, 60}));
    glDeleteTextures(1, &line);
}

} // namespace
