#pragma once
#include "platform/EventSink.h"
#include "platform/KeyPress.h"

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

// The asynchronous key state of the Windows virtual keys, kept from the
// keyboard and mouse-button events the pump dispatches (US layout, keypad
// keys as numpad keys whatever NumLock says). A key pressed and released
// between two polls still reads as pressed once: key-down events latch it
// and the poll of that key clears the latch.
class KeyState final : public EventSink {
public:
    // Registers with the event sinks; the destructor unregisters.
    KeyState();
    ~KeyState() override;
    KeyState(const KeyState&) = delete;
    KeyState& operator=(const KeyState&) = delete;

    void OnEvent(const SDL_Event& event) override;

    // GetAsyncKeyState: bit 0x8000 while down, bit 1 when pressed since the
    // previous poll of this key; clears that latch. Shift, Ctrl and Alt (16,
    // 17, 18) read both sides.
    int16_t Poll(int virtualKey);
    bool IsDown(int virtualKey) const;
    // Every key up, nothing latched (the window lost the keyboard).
    void Clear();
    // The keys and mouse buttons pressed since the last call, in the order
    // they went down and as often as they did (the system's own repeats not
    // counted), so that fast typing keeps its order and quick presses their
    // count; between them, in the same order, the text typed (virtual key 0,
    // the system's repeats included). At most kMaxPresses are kept between
    // calls.
    std::vector<KeyPress> TakePresses();
    static constexpr size_t kMaxPresses = 64;

    // The virtual key of a scancode, 0 for none.
    static int VirtualKeyOf(SDL_Scancode scancode);
    // The virtual key, named by its place on a US keyboard, of the key whose
    // label in the active layout is the letter ('A' to 'Z'): 'Y' for 'Z' on
    // a German layout. The letter itself when no key carries it.
    static int KeyLabelled(char letter);
    // VkKeyScanA on a US layout: the virtual key in the low byte, 0x100 when
    // the character needs Shift; -1 for a character without a key.
    static int16_t VkKeyScan(char c);

private:
    void Press(int virtualKey);
    void Release(int virtualKey);

    std::array<bool, 256> m_down{};
    std::array<bool, 256> m_latched{};
    std::vector<KeyPress> m_presses;
};

} // namespace platform
