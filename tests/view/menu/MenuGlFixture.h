#pragma once
#include "gui/FakeInputDevices.h"
#include "gui/GuiGlFixture.h"
#include "gui/InputState.h"
#include "render/OGL.h"

#include <filesystem>
#include <memory>

// An 800 x 600 window over a scratch game folder holding the shipped data
// (the source tree's text files and the pictures and sounds the build
// makes), with scripted keyboard and mouse.
class MenuGlFixture : public GuiGlFixture {
protected:
    static constexpr int kMenuWidth = 800;
    static constexpr int kMenuHeight = 600;

    void SetUp() override
    {
        GuiGlFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        rnd::OGL::GetInstance().Terminate();
        ASSERT_EQ(Open(kMenuWidth, kMenuHeight), "");
        CopyFolder(std::filesystem::path(VORLIX_SOURCE_DIR) / "data", "data");
        CopyFolder(std::filesystem::path(VORLIX_GENERATED_DATA) / "data", "data");
        m_input = std::make_unique<InputState>(std::make_unique<FakeInputDevices>(m_devices));
        // The menu reads the pointer where it is, as the view sets it up.
        m_input->SetAbsoluteMode(true);
    }

    // The cursor at window pixel (x, y), origin top-left.
    void Point(int x, int y)
    {
        m_devices.cursor = Vector2(float(x) / kMenuWidth, float(y) / kMenuHeight);
    }
    void Press(bool down) { FakeInputDevices::Button(m_devices, down); }
    // Down and up within one frame: the key reads as pressed this frame and
    // released the next.
    void Tap(SDL_Scancode key)
    {
        FakeInputDevices::Key(m_devices, key, true);
        FakeInputDevices::Key(m_devices, key, false);
    }

    // The whole window, bottom row first.
    static std::vector<gl_pixels::Rgba> ReadAll800()
    {
        std::vector<gl_pixels::Rgba> pixels(size_t(kMenuWidth) * kMenuHeight);
        glReadPixels(0, 0, kMenuWidth, kMenuHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    FakeInputDevices::Shared m_devices;
    std::unique_ptr<InputState> m_input;
};
