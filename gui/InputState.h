#pragma once
#include "core/Vector2.h"
#include "gui/InputDevices.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The keyboard and mouse state of one frame, polled once at the start of
// the frame. Key repeats, releases and double clicks are worked out in
// Update, so every caller of the frame gets the same answer however many
// ask.
class InputState {
public:
    // Reads the program's keyboard, mouse and window.
    InputState();
    explicit InputState(std::unique_ptr<InputDevices> devices);
    InputState(const InputState&) = delete;
    InputState& operator=(const InputState&) = delete;

    void Reset();
    void SetAbsoluteMode(bool on);
    void Update(float dt);

    bool IsKeyDown(int key) const { return keys[key & 0xff] != 0; }
    // Down at this read and at the last one with no press between: the
    // frame a key or button goes down it is down but not held. A drag asks
    // this, so the mouse's travel before the press drags nothing.
    bool IsKeyHeld(int key) const { return m_held[key & 0xff]; }
    // True on the first frame a key is down, again when the repeat delay
    // has run down, then every repeat interval; also on a frame the devices
    // recorded a press of it, though it read as down before.
    bool KeyPressedRepeat(int key) const { return m_repeatFired[key & 0xff]; }
    bool CharPressed(char ch) const;
    // The key that bears the letter ('A' to 'Z') in the player's layout,
    // for shortcuts named by a letter; keys chosen for their place (the
    // arrows, the steering keys) are asked by their own code.
    int KeyLabelled(char letter) const { return m_devices->KeyLabelled(letter); }
    // One frame's typing: a character the system's text input typed (a
    // Unicode code point), or 0 and the virtual key of a press (Backspace,
    // the arrows, Return; letter keys too, which type through the text).
    struct TypedKey {
        char32_t character = 0;
        int key = 0;
    };
    // The frame's typing in the order typed and as often as typed: first
    // the key presses and the characters of the text the devices recorded,
    // then the keys without a recorded press this frame whose repeat fires
    // (a held Backspace), in code order. A held letter repeats through the
    // system's text input, in the first part.
    const std::vector<TypedKey>& TypedKeys() const { return m_typed; }
    // True on the frame a key is let go; for the left button also when the
    // release is a double click. A key let go and pressed again between two
    // frames reads as down in both: its recorded press shows the release.
    bool KeyReleased(int key) const { return m_released[key & 0xff]; }
    // A left-button release within 0.4 s of the last single click. A reader
    // that tells clicks from double clicks asks this before KeyReleased(1)
    // and takes a double click in place of the release.
    bool DoubleClick() const { return m_doubleClick; }
    bool AnyKeyDown() const { return m_anyKeyDown; }
    bool IsAbsoluteMode() const { return m_absolute; }
    float GetFrameTime() const { return m_frameTime; }

    std::array<int16_t, 256> keys{};
    Vector2 mousePosition;
    Vector2 mouseDelta;

private:
    static constexpr float kDoubleClickTime = 0.4f;

    void StepRepeat(int key);
    void StepRelease(int key);
    // A key that reads as down now was let go since the last read as well.
    bool LetGoBetweenReads(int key) const;
    // The key whose repeat makes CharPressed(ch) true this frame, or -1.
    int KeyTyping(char ch) const;
    void CountPresses();
    void CollectTyped();

    std::unique_ptr<InputDevices> m_devices;
    float m_frameTime = 0.0f;
    float m_repeatDelay = 0.2f;
    float m_repeatInterval = 0.1f;
    bool m_absolute = false;
    bool m_anyKeyDown = false;
    float m_clickTimer = 0.0f;
    std::array<float, 256> m_repeatTimers{};
    std::array<int, 256> m_repeatCounts{};
    std::array<bool, 256> m_wasDown{};
    std::array<bool, 256> m_held{};
    std::array<bool, 256> m_repeatFired{};
    std::vector<platform::KeyPress> m_presses;
    std::array<int, 256> m_pressCounts{};
    std::array<bool, 256> m_released{};
    bool m_doubleClick = false;
    std::vector<TypedKey> m_typed;
};
