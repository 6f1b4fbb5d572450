#pragma once
#include "gui/InputDevices.h"
#include "platform/KeyState.h"
#include "platform/VirtualKey.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// The real key table, fed with made-up SDL events, and a scripted cursor.
class FakeInputDevices : public InputDevices {
public:
    struct Shared {
        platform::KeyState keys;
        Vector2 cursor{0.5f, 0.5f};
        std::vector<Vector2> placed;
        bool fullscreen = false;
        // The layout's letters that another key bears than on a US
        // keyboard: the letter and the virtual key (by its US place) of
        // the key labelled so.
        std::vector<std::pair<char, int>> labels;
    };
    explicit FakeInputDevices(Shared& shared) : m_shared(shared) {}
    int16_t AsyncKeyState(int virtualKey) override { return m_shared.keys.Poll(virtualKey); }
    int16_t KeyScan(char c) override { return platform::KeyState::VkKeyScan(c); }
    int KeyLabelled(char letter) override
    {
        for (const auto& label : m_shared.labels)
            if (label.first == letter)
                return label.second;
        return letter;
    }
    Vector2 GetCursor() override { return m_shared.cursor; }
    void SetCursor(const Vector2& fraction) override
    {
        m_shared.cursor = fraction;
        m_shared.placed.push_back(fraction);
    }
    bool IsFullscreen() override { return m_shared.fullscreen; }
    std::vector<platform::KeyPress> TakePresses() override { return m_shared.keys.TakePresses(); }

    // A key going down or up; going down it then types, as the system's
    // text input does on a US layout with NumLock on: Shift's characters
    // with Shift, the keypad's digits and signs, nothing with Ctrl.
    static void Key(Shared& shared, SDL_Scancode scancode, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = scancode;
        shared.keys.OnEvent(e);
        if (!down)
            return;
        if (const char c = UsCharacter(shared, scancode))
            Text(shared, std::string(1, c).c_str());
    }
    // The system's text input typing the text (UTF-8), as after a key in
    // the player's layout, a dead key or the system's repeat of a held key.
    static void Text(Shared& shared, const char* text)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof(e.text.text), "%s", text);
        shared.keys.OnEvent(e);
    }
    // The letters of a French (AZERTY) layout that sit elsewhere.
    static void French(Shared& shared)
    {
        shared.labels = {{'A', 'Q'}, {'Q', 'A'}, {'Z', 'W'}, {'W', 'Z'}, {'M', platform::kVkSemicolon}};
    }
    static void Button(Shared& shared, bool down, Uint8 button = SDL_BUTTON_LEFT)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        shared.keys.OnEvent(e);
    }

private:
    static char UsCharacter(const Shared& shared, SDL_Scancode scancode)
    {
        if (shared.keys.IsDown(platform::kVkCtrl))
            return 0;
        const int key = platform::KeyState::VirtualKeyOf(scancode);
        if (key == 0)
            return 0;
        if (key >= platform::kVkNumpad0 && key <= platform::kVkNumpad0 + 9)
            return char('0' + key - platform::kVkNumpad0);
        static const char kKeypadSigns[] = {'*', '+', 0, '-', '.', '/'};
        if (key >= platform::kVkMultiply && key <= platform::kVkDivide)
            return kKeypadSigns[key - platform::kVkMultiply];
        const bool shift = shared.keys.IsDown(platform::kVkShift);
        for (int c = 32; c < 127; ++c) {
            const int16_t scan = platform::KeyState::VkKeyScan(char(c));
            if (scan != -1 && (scan & 0xff) == key && ((scan & 0x100) != 0) == shift)
                return char(c);
        }
        return 0;
    }

    Shared& m_shared;
};
