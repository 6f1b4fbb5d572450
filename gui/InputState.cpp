#include "gui/InputState.h"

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
    m_repeatFired.fill(false);
    m_released.fill(false);
    m_doubleClick = false;
    m_typed.clear();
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
    if (keys[key] == 0) {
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

void InputState::StepRelease(int key)
{
    bool released = false;
    if (keys[key] == 0) {
        if (m_wasDown[key]) {
            m_wasDown[key] = false;
            released = true;
        }
    } else {
        m_wasDown[key] = true;
    }
    m_released[key] = released;
}

void InputState::Update(float dt)
{
    m_frameTime = dt;
    m_anyKeyDown = false;
    for (int code = 0; code < 256; ++code) {
        keys[code] = m_devices->AsyncKeyState(code);
        if (keys[code] != 0)
            m_anyKeyDown = true;
    }
    const Vector2 centre(0.5f, 0.5f);
    if (m_devices->IsFullscreen() || !m_absolute) {
        const Vector2 read = m_devices->GetCursor();
        m_devices->SetCursor(centre);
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
    if (keys[1] == 0 && m_wasDown[1]) {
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

const char kFirstTyped = 32;
const char kLastTyped = 125;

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

char InputState::CharacterOf(const platform::KeyPress& press) const
{
    for (char ch = kFirstTyped; ch <= kLastTyped; ++ch) {
        if (KeypadKeyOf(ch) == press.virtualKey)
            return ch;
    }
    if (press.ctrl)
        return 0;
    for (char ch = kFirstTyped; ch <= kLastTyped; ++ch) {
        const int16_t scan = m_devices->KeyScan(ch);
        if (scan != -1 && (scan & 0xff) == press.virtualKey && ((scan & 0x100) != 0) == press.shift &&
            (scan & 0x200) == 0)
            return ch;
    }
    return 0;
}

void InputState::CollectTyped()
{
    // Polled keys lose the order and the count of the presses between two
    // frames: at a low frame rate "ba" would come out in code order as "ab",
    // and "ll" as one "l". The recorded presses keep both.
    m_typed.clear();
    std::array<bool, 256> recorded{};
    for (const platform::KeyPress& press : m_devices->TakePresses()) {
        recorded[size_t(press.virtualKey & 0xff)] = true;
        if (const char ch = CharacterOf(press))
            m_typed.push_back(ch);
    }
    for (char ch = kFirstTyped; ch <= kLastTyped; ++ch) {
        const int key = KeyTyping(ch);
        if (key >= 0 && !recorded[size_t(key)])
            m_typed.push_back(ch);
    }
}
