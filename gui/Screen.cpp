/*
 * Finds the size of the GUI's screen and converts GUI positions with it. The size is asked for
 * anew on each call, so results follow a change of camera or viewport at once.
 */
#include "gui/Screen.h"

#include "render/Camera.h"
#include "render/OGL.h"

void GetScreenSize(float out[2])
{
    const rnd::OGL& ogl = rnd::OGL::GetInstance();
    if (const Camera* camera = ogl.GetCamera()) {
        out[0] = static_cast<float>(camera->GetViewport()[2]);
        out[1] = static_cast<float>(camera->GetViewport()[3]);
        return;
    }
    out[0] = static_cast<float>(ogl.Width());
    out[1] = static_cast<float>(ogl.Height());
}

int GetScreenHeight()
{
    float size[2];
    GetScreenSize(size);
    return static_cast<int>(size[1]);
}

// On a screen 600 high, y 0 becomes 600 and y 100 becomes 500; x stays as it is.
void GuiToScreen(float out[2], int x, int y)
{
    out[0] = static_cast<float>(x);
    out[1] = static_cast<float>(GetScreenHeight() - y);
}

void GuiPoint(float out[2], int x, int y)
{
    out[0] = static_cast<float>(x);
    out[1] = static_cast<float>(y);
}
