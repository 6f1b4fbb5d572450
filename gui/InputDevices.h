#pragma once
#include "core/Vector2.h"
#include "platform/KeyPress.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class KeyState;
}

// What the frame's input state reads of the system: the asynchronous key
// state, the character-to-key map and the cursor in fractions of the window
// (origin top-left, y down). Tests put a scripted one in its place.
class InputDevices {
public:
    virtual ~InputDevices() = default;
    virtual int16_t AsyncKeyState(int virtualKey) = 0;
    virtual int16_t KeyScan(char c) = 0;
    // The virtual key (named by its place on a US keyboard) of the key that
    // bears the letter ('A' to 'Z') in the active layout; devices without a
    // layout have the US one.
    virtual int KeyLabelled(char letter) { return letter; }
    virtual Vector2 GetCursor() = 0;
    virtual void SetCursor(const Vector2& fraction) = 0;
    // Moves the cursor to the fraction by its distance from the last
    // GetCursor, so that motion made since that read is kept for the next;
    // devices that cannot tell put it there.
    virtual void ShiftCursorFromReadTo(const Vector2& fraction) { SetCursor(fraction); }
    virtual bool IsFullscreen() = 0;
    // The keys pressed and the text typed since the last call, in order
    // (platform::KeyState::TakePresses); devices that cannot tell give none,
    // and typing then has only the repeats of the polled keys, no text.
    virtual std::vector<platform::KeyPress> TakePresses() { return {}; }
};

// The program's keyboard, mouse and window.
class SystemInputDevices final : public InputDevices {
public:
    SystemInputDevices();
    ~SystemInputDevices() override;
    int16_t AsyncKeyState(int virtualKey) override;
    int16_t KeyScan(char c) override;
    int KeyLabelled(char letter) override;
    Vector2 GetCursor() override;
    void SetCursor(const Vector2& fraction) override;
    void ShiftCursorFromReadTo(const Vector2& fraction) override;
    bool IsFullscreen() override;
    std::vector<platform::KeyPress> TakePresses() override;

private:
    std::unique_ptr<platform::KeyState> m_keys;
};
