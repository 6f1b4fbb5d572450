#include "platform/KeyState.h"

namespace platform {

namespace {

constexpr int kShift = 16, kCtrl = 17, kAlt = 18;
constexpr int kLeftShift = 160, kRightShift = 161, kLeftCtrl = 162, kRightCtrl = 163, kLeftAlt = 164,
              kRightAlt = 165;

// The two sided keys behind a generic modifier, or none.
bool Sides(int virtualKey, int& left, int& right)
{
    switch (virtualKey) {
    case kShift: left = kLeftShift; right = kRightShift; return true;
    case kCtrl: left = kLeftCtrl; right = kRightCtrl; return true;
    case kAlt: left = kLeftAlt; right = kRightAlt; return true;
    default: return false;
    }
}

} // namespace

KeyState::KeyState()
{
    EventSinks::Add(this);
}

KeyState::~KeyState()
{
    EventSinks::Remove(this);
}

int KeyState::VirtualKeyOf(SDL_Scancode scancode)
{
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return 112 + (scancode - SDL_SCANCODE_F1);
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return 97 + (scancode - SDL_SCANCODE_KP_1);
    switch (scancode) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_KP_0: return 96;
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_TAB: return 9;
    case SDL_SCANCODE_RETURN: return 13;
    case SDL_SCANCODE_KP_ENTER: return 13;
    case SDL_SCANCODE_PAUSE: return 19;
    case SDL_SCANCODE_CAPSLOCK: return 20;
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_SPACE: return 32;
    case SDL_SCANCODE_PAGEUP: return 33;
    case SDL_SCANCODE_PAGEDOWN: return 34;
    case SDL_SCANCODE_END: return 35;
    case SDL_SCANCODE_HOME: return 36;
    case SDL_SCANCODE_LEFT: return 37;
    case SDL_SCANCODE_UP: return 38;
    case SDL_SCANCODE_RIGHT: return 39;
    case SDL_SCANCODE_DOWN: return 40;
    case SDL_SCANCODE_PRINTSCREEN: return 44;
    case SDL_SCANCODE_INSERT: return 45;
    case SDL_SCANCODE_DELETE: return 46;
    case SDL_SCANCODE_LGUI: return 91;
    case SDL_SCANCODE_RGUI: return 92;
    case SDL_SCANCODE_APPLICATION: return 93;
    case SDL_SCANCODE_KP_MULTIPLY: return 106;
    case SDL_SCANCODE_KP_PLUS: return 107;
    case SDL_SCANCODE_KP_MINUS: return 109;
    case SDL_SCANCODE_KP_PERIOD: return 110;
    case SDL_SCANCODE_KP_DIVIDE: return 111;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 144;
    case SDL_SCANCODE_SCROLLLOCK: return 145;
    case SDL_SCANCODE_LSHIFT: return kLeftShift;
    case SDL_SCANCODE_RSHIFT: return kRightShift;
    case SDL_SCANCODE_LCTRL: return kLeftCtrl;
    case SDL_SCANCODE_RCTRL: return kRightCtrl;
    case SDL_SCANCODE_LALT: return kLeftAlt;
    case SDL_SCANCODE_RALT: return kRightAlt;
    case SDL_SCANCODE_SEMICOLON: return 186;
    case SDL_SCANCODE_EQUALS: return 187;
    case SDL_SCANCODE_COMMA: return 188;
    case SDL_SCANCODE_MINUS: return 189;
    case SDL_SCANCODE_PERIOD: return 190;
    case SDL_SCANCODE_SLASH: return 191;
    case SDL_SCANCODE_GRAVE: return 192;
    case SDL_SCANCODE_LEFTBRACKET: return 219;
    case SDL_SCANCODE_BACKSLASH: return 220;
    case SDL_SCANCODE_RIGHTBRACKET: return 221;
    case SDL_SCANCODE_APOSTROPHE: return 222;
    case SDL_SCANCODE_NONUSBACKSLASH: return 226;
    default: return 0;
    }
}

int16_t KeyState::VkKeyScan(char c)
{
    const int shift = 0x100;
    if (c >= 'a' && c <= 'z')
        return static_cast<int16_t>('A' + (c - 'a'));
    if (c >= 'A' && c <= 'Z')
        return static_cast<int16_t>(shift | c);
    if (c >= '0' && c <= '9')
        return static_cast<int16_t>(c);
    static const char kShiftedDigits[] = ")!@#$%^&*(";
    for (int i = 0; i < 10; ++i)
        if (c == kShiftedDigits[i])
            return static_cast<int16_t>(shift | ('0' + i));
    struct Pair {
        char plain, shifted;
        int16_t key;
    };
    static const Pair kPairs[] = {{'-', '_', 0xBD}, {'=', '+', 0xBB},  {'[', '{', 0xDB}, {']', '}', 0xDD},
                                  {'\\', '|', 0xDC}, {';', ':', 0xBA}, {'\'', '"', 0xDE}, {',', '<', 0xBC},
                                  {'.', '>', 0xBE}, {'/', '?', 0xBF},  {'`', '~', 0xC0}};
    for (const Pair& pair : kPairs) {
        if (c == pair.plain)
            return pair.key;
        if (c == pair.shifted)
            return static_cast<int16_t>(shift | pair.key);
    }
    if (c == ' ')
        return 0x20;
    return -1;
}

void KeyState::Press(int virtualKey)
{
    if (virtualKey <= 0 || virtualKey > 255)
        return;
    m_down[virtualKey] = true;
    m_latched[virtualKey] = true;
}

void KeyState::Release(int virtualKey)
{
    if (virtualKey <= 0 || virtualKey > 255)
        return;
    m_down[virtualKey] = false;
}

void KeyState::OnEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const int key = VirtualKeyOf(event.key.keysym.scancode);
        if (event.type == SDL_KEYDOWN) {
            if (!event.key.repeat && key > 0 && m_presses.size() < kMaxPresses)
                m_presses.push_back(KeyPress{key, IsDown(kShift), IsDown(kCtrl)});
            Press(key);
        } else {
            Release(key);
        }
        // The generic modifier latches with either side.
        for (int generic : {kShift, kCtrl, kAlt}) {
            int left = 0, right = 0;
            Sides(generic, left, right);
            if (key == left || key == right) {
                if (event.type == SDL_KEYDOWN)
                    m_latched[generic] = true;
            }
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int key = 0;
        if (event.button.button == SDL_BUTTON_LEFT)
            key = 1;
        else if (event.button.button == SDL_BUTTON_RIGHT)
            key = 2;
        else if (event.button.button == SDL_BUTTON_MIDDLE)
            key = 4;
        if (event.type == SDL_MOUSEBUTTONDOWN)
            Press(key);
        else
            Release(key);
        break;
    }
    case SDL_WINDOWEVENT:
        // Keys released while another window had the keyboard never send an up.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            Clear();
        break;
    default:
        break;
    }
}

bool KeyState::IsDown(int virtualKey) const
{
    if (virtualKey < 0 || virtualKey > 255)
        return false;
    int left = 0, right = 0;
    if (Sides(virtualKey, left, right))
        return m_down[left] || m_down[right];
    return m_down[virtualKey];
}

int16_t KeyState::Poll(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    int result = IsDown(virtualKey) ? 0x8000 : 0;
    if (m_latched[virtualKey])
        result |= 1;
    m_latched[virtualKey] = false;
    return static_cast<int16_t>(result);
}

void KeyState::Clear()
{
    m_down.fill(false);
    m_latched.fill(false);
    m_presses.clear();
}

std::vector<KeyPress> KeyState::TakePresses()
{
    std::vector<KeyPress> presses;
    presses.swap(m_presses);
    return presses;
}

} // namespace platform
