// The editing views' mouse camera, in a real 800 x 600 window: which button
// over which part of the window turns or moves the camera, and which leaves
// it alone.
#include "editor/CameraDrag.h"

#include "editor/EditorGuiDrawer.h"
#include "gui/FakeInputDevices.h"
#include "gui/InputState.h"
#include "platform/VirtualKey.h"
#include "render/Camera.h"
#include "render/GlFixture.h"

#include <gtest/gtest.h>

namespace {

class CameraDragTest : public GlFixture {
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(Open(800, 600), "");
    }
    FakeInputDevices::Shared m_devices;
    InputState m_input{std::make_unique<FakeInputDevices>(m_devices)};
};

TEST_F(CameraDragTest, TheLeftButtonTurnsOverTheViewOnlyAndTheRightOneMovesAnywhere)
{
    // The pointer's place is a share of the window's width.
    const float viewEdge = EditorGuiDrawer::ViewShare(800.0f);
    struct Case {
        const char* what;
        Uint8 button;
        // Reads with the button down before the one that drags: none for
        // the frame it goes down.
        int readsBefore;
        float x;
        bool turns;
        bool moves;
    };
    const Case cases[] = {
        {"left over the view", SDL_BUTTON_LEFT, 1, 0.1f, true, false},
        {"left over the panel", SDL_BUTTON_LEFT, 1, viewEdge + 0.01f, false, false},
        {"right over the view", SDL_BUTTON_RIGHT, 1, 0.1f, false, true},
        {"right over the panel", SDL_BUTTON_RIGHT, 1, viewEdge + 0.01f, false, true},
        {"no button", 0, 1, 0.1f, false, false},
        // The pointer brought to a grid cell and clicked within one frame.
        {"left in the frame it goes down", SDL_BUTTON_LEFT, 0, 0.1f, false, false},
        {"right in the frame it goes down", SDL_BUTTON_RIGHT, 0, 0.1f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera camera;
        const Vector3 position = camera.GetPosition();
        const Matrix4 before = camera.GetTransform();
        m_input.Reset();
        if (c.button)
            FakeInputDevices::Button(m_devices, true, c.button);
        for (int read = 0; read <= c.readsBefore; ++read)
            m_input.Update(0.02f);
        m_input.mousePosition = Vector2(c.x, 0.5f);
        m_input.mouseDelta = Vector2(0.01f, 0.02f);

        DragCamera(camera, m_input);

        const bool moved = !(camera.GetPosition() == position);
        EXPECT_EQ(moved, c.moves);
        EXPECT_EQ(!(camera.GetTransform() == before) && !moved, c.turns);
        if (c.button)
            FakeInputDevices::Button(m_devices, false, c.button);
        m_input.Update(0.02f);
    }
}

} // namespace
