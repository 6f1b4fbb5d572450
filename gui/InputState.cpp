#include "gui/InputState.h"

#include "core/Utf8.h"

InputState::InputState() : InputState(std::make_unique<SystemInputDevices>())
{
}

InputState::InputState(std::unique_ptr<InputDevices> devices) : m_devices(std::move(devices))
{
    Reset();
}

void InputState::Reset()
{
    m_devices->SetCursor(Vector2(0.5f, 0.5f));
    mousePosition = Vector2(0.5f, 0.5f);
    mouseDelta = Vector2(0.0f, 0.0f);
    m_repeatTimers.fill(0.0f);
    m_repeatCounts.fill(0);
    m_wasDown.fill(false);
    m_held.fill(false);
    m_repeatFired.fill(false);
    m_released.fill(false);
    m_doubleClick = false;
    m_typed.clear();
    m_presses.clear();
    m_pressCounts.fill(0);
    // Keys pressed before the reset are no typing of the frames after it.
    m_devices->TakePresses();
}

void InputState::SetAbsoluteMode(bool on)
{
    if (!on && m_absolute) {
        m_devices->SetCursor(Vector2(0.5f, 0.5f));
        mousePosition = Vector2(0.5f, 0.5f);
        mouseDelta = Vector2(0.0f, 0.0f);
    }
    m_absolute = on;
}

void InputState::StepRepeat(int key)
{
    bool fired = false;
    if (m_pressCounts[key] > 0) {
        // Pressed anew, though perhaps down at the last read as well: the
        // repeat starts over.
        m_repeatTimers[key] = m_repeatDelay;
        m_repeatCounts[key] = 1;
        fired = true;
    } else if (keys[key] == 0) {
        m_repeatTimers[key] = -1.0f;
        m_repeatCounts[key] = 0;
    } else {
        m_repeatTimers[key] -= m_frameTime;
        if (m_repeatCounts[key] == 0) {
            m_repeatTimers[key] = m_repeatDelay;
            m_repeatCounts[key] = 1;
            fired = true;
        } else if (m_repeatTimers[key] < 0.0f) {
            ++m_repeatCounts[key];
            m_repeatTimers[key] = m_repeatInterval;
            fired = true;
        }
    }
    m_repeatFired[key] = fired;
}

bool InputState::LetGoBetweenReads(int key) const
{
    // Each press after the first, and the first when the key was down at
    // the last read, follows a release; a tap within the frame reads as
    // down now and is let go in the next frame.
    return int(m_wasDown[key]) + m_pressCounts[key] > 1;
}

void InputState::StepRelease(int key)
{
    m_held[key] = keys[key] != 0 && m_wasDown[key] && m_pressCounts[key] == 0;
    bool released = false;
    if (keys[key] == 0) {
        if (m_wasDown[key]) {
            m_wasDown[key] = false;
            released = true;
        }
    } else {
        released = LetGoBetweenReads(key);
        m_wasDown[key] = true;
    }
    m_released[key] = released;
}

void InputState::Update(float dt)
{
    m_frameTime = dt;
    m_anyKeyDown = false;
    CountPresses();
    for (int code = 0; code < 256; ++code) {
        keys[code] = m_devices->AsyncKeyState(code);
        if (keys[code] != 0)
            m_anyKeyDown = true;
    }
    const Vector2 centre(0.5f, 0.5f);
    if (m_devices->IsFullscreen() || !m_absolute) {
        const Vector2 read = m_devices->GetCursor();
        // Back to the centre by the distance read, not put there: motion
        // that comes while the frame runs, after the read, is kept for the
        // next frame instead of undone.
        m_devices->ShiftCursorFromReadTo(centre);
        mouseDelta = Vector2::Subtract(read, centre);
        mousePosition.x += mouseDelta.x;
        mousePosition.y -= mouseDelta.y;
        mousePosition.Clamp(0.0f, 1.0f);
    } else {
        Vector2 read = m_devices->GetCursor();
        read.y = 1.0f - read.y;
        read.Clamp(0.0f, 1.0f);
        mouseDelta = Vector2::Subtract(read, mousePosition);
        mousePosition = read;
    }
    m_clickTimer += dt;

    // A left release is either a double click or a click that restarts the
    // double-click window. Either way it stays a release for KeyReleased(1):
    // a reader that asks for double clicks asks DoubleClick first and takes
    // the release as one, while a reader that never asks still sees it.
    m_doubleClick = false;
    if ((keys[1] == 0 && m_wasDown[1]) || (keys[1] != 0 && LetGoBetweenReads(1))) {
        if (m_clickTimer < kDoubleClickTime)
            m_doubleClick = true;
        else
            m_clickTimer = 0.0f;
    }
    for (int key = 0; key < 256; ++key) {
        StepRepeat(key);
        StepRelease(key);
    }
    CollectTyped();
}

namespace {

// The keypad keys that type a character whatever the modifiers.
int KeypadKeyOf(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch + 48;
    switch (ch) {
    case '*': return 106;
    case '+': return 107;
    case '-': return 109;
    case '.': return 110;
    case '/': return 111;
    default: return -1;
    }
}

} // namespace

int InputState::KeyTyping(char ch) const
{
    const int keypad = KeypadKeyOf(ch);
    if (keypad >= 0 && KeyPressedRepeat(keypad))
        return keypad;
    const int16_t scan = m_devices->KeyScan(ch);
    if (scan == -1)
        return -1;
    const bool shiftDown = IsKeyDown(16) || IsKeyDown(160) || IsKeyDown(161);
    const bool needsShift = (scan & 0x100) != 0;
    if (needsShift != shiftDown)
        return -1;
    const bool needsCtrl = (scan & 0x200) != 0;
    if (needsCtrl != IsKeyDown(17))
        return -1;
    return KeyPressedRepeat(scan & 0xff) ? (scan & 0xff) : -1;
}

bool InputState::CharPressed(char ch) const
{
    return KeyTyping(ch) >= 0;
}

void InputState::CountPresses()
{
    // A key polled down twice may have been let go and pressed between the
    // two reads, perhaps several times: only the recorded presses tell.
    m_presses = m_devices->TakePresses();
    m_pressCounts.fill(0);
    for (const platform::KeyPress& press : m_presses)
        if (press.virtualKey > 0)
            ++m_pressCounts[size_t(press.virtualKey & 0xff)];
}

void InputState::CollectTyped()
{
    // Polled keys lose the order and the count of the presses between two
    // frames: at a low frame rate "ba" would come out in code order as "ab",
    // "ll" as one "l", and four Backspaces before a name as one Backspace
    // after it. The recorded presses and text keep both.
    m_typed.clear();
    for (const platform::KeyPress& press : m_presses) {
        if (press.virtualKey > 0) {
            m_typed.push_back(TypedKey{0, press.virtualKey & 0xff});
            continue;
        }
        const String text(press.text);
        for (size_t at = 0; at < text.length();)
            m_typed.push_back(TypedKey{utf8::Next(text, at), 0});
    }
    for (int key = 0; key < 256; ++key)
        if (m_repeatFired[size_t(key)] && m_pressCounts[size_t(key)] == 0)
            m_typed.push_back(TypedKey{0, key});
}
