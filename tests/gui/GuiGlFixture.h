#pragma once
#include "game/WorkingFolder.h"
#include "render/GlFixture.h"
#include "render/GlPixels.h"
#include "render/ImageFiles.h"
#include "render/RenderList.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A window of kWidth x kHeight and a scratch game folder as the working
// folder, holding the shipped fonts and GUI shader (text files from the
// source tree, pictures as the build renders them).
class GuiGlFixture : public GlFixture {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override
    {
        GlFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(Open(kWidth, kHeight), "");
        namespace fs = std::filesystem;
        m_here = std::make_unique<WorkingFolder>(m_user.Path());
        for (const char* font : {"data/gui/guifont", "data/gui/smallfont"}) {
            CopyFolder(fs::path(VORLIX_SOURCE_DIR) / font, font);
            fs::copy_file(fs::path(VORLIX_GENERATED_DATA) / font / "font.png", fs::path(font) / "font.png");
        }
        fs::copy_file(fs::path(VORLIX_SOURCE_DIR) / "data/gui/gui.shader", "data/gui/gui.shader");
    }
    void TearDown() override
    {
        m_here.reset();
        GlFixture::TearDown();
    }

    static void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to)
    {
        std::filesystem::create_directories(to);
        std::filesystem::copy(from, to,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    static void Write(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(name).parent_path());
        testing_support::WriteWholeFile(name, text);
    }
    // A picture with one colour inside a border of another, bottom row first,
    // and a nearest-filtered texture and blended sprite shader for it.
    static void WriteSkin(const std::string& stem, int size, int border, const gl_pixels::Rgba& edge,
                          const gl_pixels::Rgba& inside)
    {
        std::vector<uint8_t> pixels;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const bool onEdge = x < border || y < border || x >= size - border || y >= size - border;
                const gl_pixels::Rgba& c = onEdge ? edge : inside;
                pixels.insert(pixels.end(), c.begin(), c.end());
            }
        std::filesystem::create_directories(std::filesystem::path(stem).parent_path());
        ASSERT_TRUE(image_files::Save(stem + ".png", size, size, 4, pixels));
        Write(stem + ".tex", "TEXTURE_BEGIN TYPE 2D FILE " + stem + ".png MIN_FILTER NEAREST MAG_FILTER NEAREST "
                             "X_WRAP CLAMP Y_WRAP CLAMP TEXTURE_END");
        Write(stem + ".shader", "SHADER_BEGIN PASS 2D_OVERLAY LoadTexture " + stem + ".tex\n"
                                "{ { Enable texture2d  BindTexture 0  Blend src_alpha one_minus_src_alpha  "
                                "EnableVertexArray  EnableTextureArray }\n"
                                "  { SetVertexArray mesh.coords  SetTextureArray mesh.textureCoords1 }\n"
                                "  { EnableStaticColor  Draw }\n"
                                "  { DisableVertexArray  DisableTextureArray  Disable texture2d } }\nSHADER_END");
    }

    // The whole window, bottom row first.
    static std::vector<gl_pixels::Rgba> ReadAll()
    {
        std::vector<gl_pixels::Rgba> pixels(size_t(kWidth) * kHeight);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    static void Clear()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    std::unique_ptr<WorkingFolder> m_here;
};

// Lit pixels of a read-back window: how many lie inside a box of window
// coordinates [x0, x1) x [y0, y1), how many outside, and the extent of the
// ink inside.
struct Ink {
    int inside = 0;
    int outside = 0;
    int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
};

inline Ink InkOf(const std::vector<gl_pixels::Rgba>& pixels, int width, int x0, int y0, int x1, int y1,
                 bool (*lit)(const gl_pixels::Rgba&))
{
    Ink ink;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (!lit(pixels[i]))
            continue;
        const int x = int(i % size_t(width));
        const int y = int(i / size_t(width));
        if (!(x >= x0 && x < x1 && y >= y0 && y < y1)) {
            ++ink.outside;
            continue;
        }
        ++ink.inside;
        ink.minX = std::min(ink.minX, x);
        ink.maxX = std::max(ink.maxX, x);
        ink.minY = std::min(ink.minY, y);
        ink.maxY = std::max(ink.maxY, y);
    }
    return ink;
}

inline bool NotBlack(const gl_pixels::Rgba& p)
{
    return p[0] || p[1] || p[2];
}
