/*
 * Turns the frame's mouse travel into camera motion by fixed factors, without regard to frame
 * time.
 */
#include "editor/CameraDrag.h"

#include "editor/EditorGuiDrawer.h"
#include "gui/InputState.h"
#include "gui/Screen.h"
#include "platform/VirtualKey.h"
#include "render/Camera.h"

using platform::kVkLeftButton;
using platform::kVkRightButton;

void DragCamera(Camera& camera, const InputState& input)
{
    const Vector2 d = input.mouseDelta;
    float size[2];
    GetScreenSize(size);
    // Both sides are shares of the screen width: at 1000 pixels the view ends at 0.799.
    if (input.IsKeyHeld(kVkLeftButton) && input.mousePosition.x < EditorGuiDrawer::ViewShare(size[0])) {
        camera.Yaw(d.x * 4.0f);
        camera.Pitch(d.y * 4.0f);
    }
    if (input.IsKeyHeld(kVkRightButton)) {
        camera.MoveLocalZ(d.y * 100.0f);
        camera.MoveLocal(d.x * 100.0f);
    }
}
