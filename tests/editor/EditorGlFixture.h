#pragma once
#include "game/WorkingFolder.h"
#include "render/GlFixture.h"
#include "render/GlPixels.h"
#include "support/TempFolder.h"

#include <GL/gl.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A window on the virtual display and a working folder holding the shipped
// data with the pictures and fonts the build makes, as the editor's views
// load them.
class EditorGlFixture : public GlFixture {
protected:
    EditorGlFixture(int width, int height) : m_width(width), m_height(height) {}

    void SetUp() override
    {
        GlFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(Open(m_width, m_height), "");
        namespace fs = std::filesystem;
        const fs::path target = fs::path(m_work.Path()) / "data";
        const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(fs::path(VORLIX_SOURCE_DIR) / "data", target, options);
        fs::copy(fs::path(VORLIX_SOURCE_DIR) / "ZereriData", fs::path(m_work.Path()) / "ZereriData", options);
        fs::copy(fs::path(VORLIX_GENERATED_DATA) / "data", target, options);
        m_here = std::make_unique<WorkingFolder>(m_work.Path());
    }
    void TearDown() override
    {
        m_here.reset();
        GlFixture::TearDown();
    }

    // How many times the text was logged.
    int LogCount(const std::string& text) const
    {
        const std::string log = LogText();
        int n = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    }

    // The window's pixels, bottom row first.
    std::vector<gl_pixels::Rgba> ReadPixels() const
    {
        std::vector<gl_pixels::Rgba> pixels(std::size_t(m_width) * std::size_t(m_height));
        glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    // Lit pixels inside the rectangle given in GUI pixels (origin top-left).
    int CountInk(const std::vector<gl_pixels::Rgba>& pixels, int left, int top, int right, int bottom) const
    {
        int ink = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const gl_pixels::Rgba& p = pixels[std::size_t(m_height - 1 - y) * std::size_t(m_width) + std::size_t(x)];
                if (p[0] || p[1] || p[2])
                    ++ink;
            }
        return ink;
    }

    const int m_width;
    const int m_height;
    testing_support::TempFolder m_work;
    std::unique_ptr<WorkingFolder> m_here;
};
