#pragma once
#include "gui/InputDevices.h"
#include "platform/KeyState.h"

#include <vector>

// The real key table, fed with made-up SDL events, and a scripted cursor.
class FakeInputDevices : public InputDevices {
public:
    struct Shared {
        platform::KeyState keys;
        Vector2 cursor{0.5f, 0.5f};
        std::vector<Vector2> placed;
        bool fullscreen = false;
    };
    explicit FakeInputDevices(Shared& shared) : m_shared(shared) {}
    int16_t AsyncKeyState(int virtualKey) override { return m_shared.keys.Poll(virtualKey); }
    int16_t KeyScan(char c) override { return platform::KeyState::VkKeyScan(c); }
    Vector2 GetCursor() override { return m_shared.cursor; }
    void SetCursor(const Vector2& fraction) override
    {
        m_shared.cursor = fraction;
        m_shared.placed.push_back(fraction);
    }
    bool IsFullscreen() override { return m_shared.fullscreen; }
    std::vector<platform::KeyPress> TakePresses() override { return m_shared.keys.TakePresses(); }

    static void Key(Shared& shared, SDL_Scancode scancode, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = scancode;
        shared.keys.OnEvent(e);
    }
    static void Button(Shared& shared, bool down, Uint8 button = SDL_BUTTON_LEFT)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        shared.keys.OnEvent(e);
    }

private:
    Shared& m_shared;
};
