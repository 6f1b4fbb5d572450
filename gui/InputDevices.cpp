/*
 * Forwards each query to the platform layer: key polling and recorded presses go to this object's
 * own KeyState, cursor and fullscreen calls to the shared OGL instance.
 */
#include "gui/InputDevices.h"

#include "platform/KeyState.h"
#include "render/OGL.h"

SystemInputDevices::SystemInputDevices() : m_keys(std::make_unique<platform::KeyState>())
{
}

// Defined here, where KeyState is a complete type, as unique_ptr needs to delete it.
SystemInputDevices::~SystemInputDevices() = default;

int16_t SystemInputDevices::AsyncKeyState(int virtualKey)
{
    return m_keys->Poll(virtualKey);
}

int16_t SystemInputDevices::KeyScan(char c)
{
    return platform::KeyState::VkKeyScan(c);
}

int SystemInputDevices::KeyLabelled(char letter)
{
    return platform::KeyState::KeyLabelled(letter);
}

Vector2 SystemInputDevices::GetCursor()
{
    Vector2 position;
    rnd::OGL::GetInstance().GetCursorPosition(position);
    return position;
}

void SystemInputDevices::SetCursor(const Vector2& fraction)
{
    rnd::OGL::GetInstance().SetCursorPosition(fraction);
}

void SystemInputDevices::ShiftCursorFromReadTo(const Vector2& fraction)
{
    rnd::OGL::GetInstance().ShiftCursorFromReadTo(fraction);
}

// InputState takes the presses before it polls the keys, and its Reset discards them.
std::vector<platform::KeyPress> SystemInputDevices::TakePresses()
{
    return m_keys->TakePresses();
}

bool SystemInputDevices::IsFullscreen()
{
    return rnd::OGL::GetInstance().IsFullscreen();
}
