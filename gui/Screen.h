#pragma once

// The size of the GUI's screen: the viewport of the view camera, or the
// window's size while there is no camera.
void GetScreenSize(float out[2]);
int GetScreenHeight();
// GUI pixels (origin top-left, y down) to OpenGL window pixels (y up).
void GuiToScreen(float out[2], int x, int y);
void GuiPoint(float out[2], int x, int y);
