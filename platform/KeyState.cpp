/*
 * Turns SDL key, text and mouse-button events into three records: the keys that are down, a latch
 * for each key pressed since its last poll, and a bounded queue of presses. OnEvent fills them,
 * naming keys through VirtualKeyOf. Poll resets one latch and TakePresses empties the queue,
 * independently, so a press read through one still shows in the other. Shift, Ctrl and Alt are
 * stored as down by side, and IsDown combines the sides. Losing the focus empties all three
 * records.
 */
#include "platform/KeyState.h"

#include "platform/VirtualKey.h"

namespace platform {

namespace {

// The two sided keys behind a generic modifier, or none.
bool Sides(int virtualKey, int& left, int& right)
{
    switch (virtualKey) {
    case kVkShift: left = kVkLeftShift; right = kVkRightShift; return true;
    case kVkCtrl: left = kVkLeftCtrl; right = kVkRightCtrl; return true;
    case kVkAlt: left = kVkLeftAlt; right = kVkRightAlt; return true;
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
    // SDL places 0 after 9, on the main row and on the keypad alike, while the virtual keys have
    // it before 1. Both zeros therefore stay out of the range arithmetic and are handled in the
    // switch.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return kVkF1 + (scancode - SDL_SCANCODE_F1);
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return kVkNumpad1 + (scancode - SDL_SCANCODE_KP_1);
    switch (scancode) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_KP_0: return kVkNumpad0;
    case SDL_SCANCODE_BACKSPACE: return kVkBackspace;
    case SDL_SCANCODE_TAB: return kVkTab;
    case SDL_SCANCODE_RETURN: return kVkReturn;
    // Both Enter keys share one code, so releasing either marks it up even while the other is
    // held.
    case SDL_SCANCODE_KP_ENTER: return kVkReturn;
    case SDL_SCANCODE_PAUSE: return kVkPause;
    case SDL_SCANCODE_CAPSLOCK: return kVkCapsLock;
    case SDL_SCANCODE_ESCAPE: return kVkEscape;
    case SDL_SCANCODE_SPACE: return kVkSpace;
    case SDL_SCANCODE_PAGEUP: return kVkPageUp;
    case SDL_SCANCODE_PAGEDOWN: return kVkPageDown;
    case SDL_SCANCODE_END: return kVkEnd;
    case SDL_SCANCODE_HOME: return kVkHome;
    case SDL_SCANCODE_LEFT: return kVkLeft;
    case SDL_SCANCODE_UP: return kVkUp;
    case SDL_SCANCODE_RIGHT: return kVkRight;
    case SDL_SCANCODE_DOWN: return kVkDown;
    case SDL_SCANCODE_PRINTSCREEN: return kVkPrintScreen;
    case SDL_SCANCODE_INSERT: return kVkInsert;
    case SDL_SCANCODE_DELETE: return kVkDelete;
    case SDL_SCANCODE_LGUI: return kVkLeftWindows;
    case SDL_SCANCODE_RGUI: return kVkRightWindows;
    case SDL_SCANCODE_APPLICATION: return kVkApplications;
    case SDL_SCANCODE_KP_MULTIPLY: return kVkMultiply;
    case SDL_SCANCODE_KP_PLUS: return kVkAdd;
    case SDL_SCANCODE_KP_MINUS: return kVkSubtract;
    case SDL_SCANCODE_KP_PERIOD: return kVkDecimal;
    case SDL_SCANCODE_KP_DIVIDE: return kVkDivide;
    case SDL_SCANCODE_NUMLOCKCLEAR: return kVkNumLock;
    case SDL_SCANCODE_SCROLLLOCK: return kVkScrollLock;
    case SDL_SCANCODE_LSHIFT: return kVkLeftShift;
    case SDL_SCANCODE_RSHIFT: return kVkRightShift;
    case SDL_SCANCODE_LCTRL: return kVkLeftCtrl;
    case SDL_SCANCODE_RCTRL: return kVkRightCtrl;
    case SDL_SCANCODE_LALT: return kVkLeftAlt;
    case SDL_SCANCODE_RALT: return kVkRightAlt;
    case SDL_SCANCODE_SEMICOLON: return kVkSemicolon;
    case SDL_SCANCODE_EQUALS: return kVkEquals;
    case SDL_SCANCODE_COMMA: return kVkComma;
    case SDL_SCANCODE_MINUS: return kVkMinus;
    case SDL_SCANCODE_PERIOD: return kVkPeriod;
    case SDL_SCANCODE_SLASH: return kVkSlash;
    case SDL_SCANCODE_GRAVE: return kVkGrave;
    case SDL_SCANCODE_LEFTBRACKET: return kVkLeftBracket;
    case SDL_SCANCODE_BACKSLASH: return kVkBackslash;
    case SDL_SCANCODE_RIGHTBRACKET: return kVkRightBracket;
    case SDL_SCANCODE_APOSTROPHE: return kVkApostrophe;
    case SDL_SCANCODE_NONUSBACKSLASH: return kVkOem102;
    default: return 0;
    }
}

// Goes from the label to the scancode that carries it in the active layout, then to that place's
// US virtual key. A character outside 'A' to 'Z' comes back unchanged.
int KeyState::KeyLabelled(char letter)
{
    if (letter < 'A' || letter > 'Z')
        return letter;
    const SDL_Keycode label = SDLK_a + (letter - 'A');
    const int key = VirtualKeyOf(SDL_GetScancodeFromKey(label));
    return key != 0 ? key : letter;
}

// For example 'a' gives 0x41 and 'A' gives 0x141, the same key with the Shift flag. The active
// layout plays no part.
int16_t KeyState::VkKeyScan(char c)
{
    const int shift = 0x100;
    if (c >= 'a' && c <= 'z')
        return static_cast<int16_t>('A' + (c - 'a'));
    if (c >= 'A' && c <= 'Z')
        return static_cast<int16_t>(shift | c);
    if (c >= '0' && c <= '9')
        return static_cast<int16_t>(c);
    // The index of each character is the digit it shares a key with: '%' is at index 5, so it
    // gives 0x100 | '5' = 0x135.
    static const char kShiftedDigits[] = ")!@#$%^&*(";
    for (int i = 0; i < 10; ++i)
        if (c == kShiftedDigits[i])
            return static_cast<int16_t>(shift | ('0' + i));
    struct Pair {
        char plain, shifted;
        int16_t key;
    };
    static const Pair kPairs[] = {
        {'-', '_', kVkMinus},     {'=', '+', kVkEquals},       {'[', '{', kVkLeftBracket},
        {']', '}', kVkRightBracket}, {'\\', '|', kVkBackslash}, {';', ':', kVkSemicolon},
        {'\'', '"', kVkApostrophe}, {',', '<', kVkComma},        {'.', '>', kVkPeriod},
        {'/', '?', kVkSlash},     {'`', '~', kVkGrave}};
    for (const Pair& pair : kPairs) {
        if (c == pair.plain)
            return pair.key;
        if (c == pair.shifted)
            return static_cast<int16_t>(shift | pair.key);
    }
    if (c == ' ')
        return kVkSpace;
    // As -1 has all its bits set, a caller must compare with it before testing the 0x100 flag.
    return -1;
}

// Key 0, which stands for an unmapped key or button, is dropped here. The range check also keeps
// the index inside the 256-entry arrays.
void KeyState::Press(int virtualKey)
{
    if (virtualKey <= 0 || virtualKey > 255)
        return;
    m_down[virtualKey] = true;
    m_latched[virtualKey] = true;
}

// The latch is left set, so a tap that begins and ends between two polls is still reported by the
// next one.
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
            // The modifiers are read before Press records this key, so pressing Shift alone queues
            // an entry with shift false. When the queue is full the new press is dropped and the
            // older ones stay, but the down state and latch are still updated.
            if (!event.key.repeat && key > 0 && m_presses.size() < kMaxPresses)
                m_presses.push_back(KeyPress{key, IsDown(kVkShift), IsDown(kVkCtrl), {}});
            // The system's repeats are kept out of the queue but do reach Press, so a held key is
            // latched again after each poll that cleared it.
            Press(key);
        } else {
            Release(key);
        }
        // The generic modifier latches with either side.
        for (int generic : {kVkShift, kVkCtrl, kVkAlt}) {
            int left = 0, right = 0;
            Sides(generic, left, right);
            if (key == left || key == right) {
                // Only the latch is kept under the generic code. Its down state is worked out from
                // the two sides in IsDown, so releasing one Shift while the other is held still
                // reads as down.
                if (event.type == SDL_KEYDOWN)
                    m_latched[generic] = true;
            }
        }
        break;
    }
    case SDL_TEXTINPUT:
        // The letters of the player's layout, which the scancodes above
        // cannot tell: they name the US key in the same place, and a dead
        // key and a letter, or a letter on no key, have none.
        if (event.text.text[0] != '\0' && m_presses.size() < kMaxPresses)
            m_presses.push_back(KeyPress{0, IsDown(kVkShift), IsDown(kVkCtrl), event.text.text});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // A button other than these three keeps key 0, which is neither queued nor recorded.
        int key = 0;
        if (event.button.button == SDL_BUTTON_LEFT)
            key = 1;
        else if (event.button.button == SDL_BUTTON_RIGHT)
            key = 2;
        else if (event.button.button == SDL_BUTTON_MIDDLE)
            key = 4;
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            if (key > 0 && m_presses.size() < kMaxPresses)
                m_presses.push_back(KeyPress{key, IsDown(kVkShift), IsDown(kVkCtrl), {}});
            Press(key);
        } else {
            Release(key);
        }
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

// A key tapped since the last poll returns 1 and then 0; one newly pressed and still held returns
// 0x8001, then 0x8000 until a repeat latches it again. Both values with the high bit are negative
// as int16_t. Polling a generic modifier clears its own latch and leaves those of the left and
// right keys set.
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
    // The swap hands over the queued entries without copying them and leaves the member empty,
    // ready for the next kMaxPresses.
    std::vector<KeyPress> presses;
    presses.swap(m_presses);
    return presses;
}

} // namespace platform
