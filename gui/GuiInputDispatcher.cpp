#include "gui/GuiInputDispatcher.h"

#include "gui/GuiEvent.h"
#include "gui/InputState.h"
#include "gui/Screen.h"

#include <algorithm>
#include <iterator>

unsigned char GuiInputDispatcher::HandleInput(unsigned char mask, InputState& input)
{
    const unsigned char state = Get();
    const unsigned char taken = mask & state;
    if (taken & Mouse) {
        float size[2];
        GetScreenSize(size);
        m_mouseX = size[0] * input.mousePosition.x;
        m_mouseY = size[1] * input.mousePosition.y;
        const int x = static_cast<int>(m_mouseX);
        const int y = static_cast<int>(size[1] - m_mouseY);
        m_windows.RouteMouse(GuiEvent::Position, x, y, 0);
        int modifiers = 0;
        if (input.IsKeyDown(17))
            modifiers |= GuiEvent::Ctrl;
        if (input.IsKeyDown(16))
            modifiers |= GuiEvent::Shift;
        int code = GuiEvent::Up;
        if (input.DoubleClick())
            code = GuiEvent::DoubleClick;
        else if (input.KeyReleased(1))
            code = GuiEvent::Click;
        else if (input.IsKeyDown(1))
            code = GuiEvent::Held;
        m_windows.RouteMouse(code, x, y, modifiers);
    }
    if (taken & Keyboard) {
        // In the order typed: a Backspace pressed before a letter in the
        // same frame deletes what stood before, not the letter.
        static const int kNamedKeys[] = {8, 46, 37, 39, 38, 40, 13, 27};
        for (const InputState::TypedKey& typed : input.TypedKeys()) {
            // A key event carries its character as one byte, the Latin-1
            // code, which holds every character the fonts draw: one beyond
            // it would arrive as another.
            if (typed.character > 0xFF)
                continue;
            if (typed.character)
                m_windows.SendKey(GuiEvent::Key, 0, static_cast<int>(typed.character), 0);
            else if (std::find(std::begin(kNamedKeys), std::end(kNamedKeys), typed.key) != std::end(kNamedKeys))
                m_windows.SendKey(GuiEvent::Key, typed.key, 0, 0);
        }
    }
    return static_cast<unsigned char>(mask & ~(state & (Mouse | Keyboard)));
}
