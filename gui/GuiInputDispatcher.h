#pragma once
#include "gui/StateFlags.h"
#include "gui/WindowStack.h"

class InputState;

// Turns one frame's keyboard and mouse state into events for the windows
// of one window stack, for the kinds of input that both the mask passed
// along the views and its own state allow.
class GuiInputDispatcher : public StateFlags {
public:
    GuiInputDispatcher() = default;
    ~GuiInputDispatcher() override = default;

    // The mask without the mouse and keyboard bits this dispatcher claims.
    virtual unsigned char HandleInput(unsigned char mask, InputState& input);

    WindowStack& GetWindows() { return m_windows; }

protected:
    WindowStack m_windows;
    // Window pixels, y measured from the bottom edge.
    float m_mouseX = 0.0f;
    float m_mouseY = 0.0f;
};
