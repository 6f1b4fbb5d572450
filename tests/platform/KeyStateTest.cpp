/*
 * Feeds hand-made SDL events to KeyState and checks the two ways of reading them back. Poll and
 * IsDown give the state of one virtual key, with a press kept until a poll takes it, while
 * TakePresses hands over the presses and typed texts in order and empties the list. Each test
 * starts with its own KeyState, so no key carries over. The tables at the end check the static
 * mappings from scancode to virtual key and from character to key and shift.
 */
#include "platform/KeyState.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// Only the type and scancode are set. The rest stays zero, so the event is no repeat and carries
// no key symbol: KeyState has to go by the scancode.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = scancode;
    return e;
}

SDL_Event ButtonEvent(Uint32 type, Uint8 button)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    return e;
}

TEST(KeyStateTest, DownKeysReadHighBitAndAPressBetweenPollsIsLatchedOnce)
{
    platform::KeyState keys;
    keys.OnEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A));
    // The mask leaves the low bit open, as this first poll may also report the new press.
    EXPECT_EQ(keys.Poll('A') & 0x8000, 0x8000);
    // Exactly 0x8000 now: the key is still down, but the first poll has used up the press. The
    // cast lets a sign-extended return value compare equal.
    EXPECT_EQ(static_cast<uint16_t>(keys.Poll('A')), 0x8000u);
    keys.OnEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_A));
    EXPECT_EQ(keys.Poll('A'), 0);

    // A tap inside one pump: both events before the poll.
    keys.OnEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    keys.OnEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE));
    // The key is up again, so the high bit is clear and only the latched press, 1, is left.
    // Reading it clears it, hence 0 on the next poll.
    EXPECT_EQ(keys.Poll(32), 1);
    EXPECT_EQ(keys.Poll(32), 0);
}

// The system's text input comes with the presses, in the order of the
// events, and presses no key: a letter of another layout or one made with a
// dead key is text only, and the system's repeat of a held letter is text
// again while the key's own repeat is no press.
TEST(KeyStateTest, TypedTextComesBetweenThePressesAndPressesNoKey)
{
    platform::KeyState keys;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    keys.OnEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Y));
    std::snprintf(text.text.text, sizeof(text.text.text), "z");
    keys.OnEvent(text);
    SDL_Event repeat = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Y);
    repeat.key.repeat = 1;
    keys.OnEvent(repeat);
    keys.OnEvent(text);
    keys.OnEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE));
    // One letter of two UTF-8 bytes, which must come back whole in a single entry.
    std::snprintf(text.text.text, sizeof(text.text.text), "\xC3\xAB");
    keys.OnEvent(text);
    std::vector<std::pair<int, std::string>> presses;
    for (const platform::KeyPress& press : keys.TakePresses())
        presses.emplace_back(press.virtualKey, press.text);
    // Six events give five entries, since the repeated key down is dropped. A text entry has
    // virtual key 0, and a press has an empty text.
    EXPECT_EQ(presses, (std::vector<std::pair<int, std::string>>{
                           {'Y', ""}, {0, "z"}, {0, "z"}, {8, ""}, {0, "\xC3\xAB"}}));
    // Text entries carry key 0, which must not be marked as pressed by them.
    EXPECT_EQ(keys.Poll(0), 0);
    text.text.text[0] = '\0';
    keys.OnEvent(text);
    EXPECT_TRUE(keys.TakePresses().empty()) << "an empty text is no typing";
}

// A flood between two reads (a paste, a key stuck in a remote session)
// keeps a frame's typing bounded: the first 64 presses and texts, in order;
// the keys' own state still follows every event.
TEST(KeyStateTest, AFloodOfTypingKeepsTheFirstSixtyFourEntriesOfAFrame)
{
    platform::KeyState keys;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof(text.text.text), "a");
    // Each round adds two entries, the press and the text, and the release adds none. So 32 rounds
    // fill the 64 places, and the later press of B finds no room in the list.
    for (int i = 0; i < 500; ++i) {
        keys.OnEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A));
        keys.OnEvent(text);
        keys.OnEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_A));
    }
    keys.OnEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_B));
    const std::vector<platform::KeyPress> presses = keys.TakePresses();
    ASSERT_EQ(presses.size(), 64u);
    for (size_t i = 0; i < presses.size(); ++i)
        EXPECT_EQ(presses[i].virtualKey, i % 2 == 0 ? 'A' : 0) << i;
    EXPECT_NE(keys.Poll('B') & 0x8000, 0) << "the key state is not bounded";
    // A was released in the last round, so only its latched press is left.
    EXPECT_EQ(keys.Poll('A'), 1);
    // The next frame starts with room again.
    keys.OnEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_C));
    ASSERT_EQ(keys.TakePresses().size(), 1u);
}

TEST(KeyStateTest, EitherSideCountsForTheGenericModifier)
{
    platform::KeyState keys;
    keys.OnEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT));
    keys.OnEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LCTRL));
    // 16 and 17 stand for either Shift and either Ctrl; 160 and 161 are left and right Shift, and
    // 162 is left Ctrl.
    EXPECT_NE(keys.Poll(16), 0);
    EXPECT_NE(keys.Poll(161), 0);
    EXPECT_EQ(keys.Poll(160), 0);
    EXPECT_NE(keys.Poll(17), 0);
    EXPECT_NE(keys.Poll(162), 0);
    keys.OnEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_RSHIFT));
    // This is 0 only because the poll of 16 above already took the press; otherwise the latch
    // would still show.
    EXPECT_EQ(keys.Poll(16), 0);
    // Left Ctrl is still down here. Its release would go to another window once focus is lost, so
    // the loss itself must let the key go, or it would stay down.
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    keys.OnEvent(lost);
    EXPECT_EQ(keys.Poll(17), 0);
}

TEST(KeyStateTest, MouseButtonsAreVirtualKeysOneTwoAndFour)
{
    platform::KeyState keys;
    keys.OnEvent(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    keys.OnEvent(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT));
    keys.OnEvent(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE));
    EXPECT_TRUE(keys.IsDown(1));
    EXPECT_TRUE(keys.IsDown(2));
    // The middle button is 4, not 3, so the values do not follow SDL's button numbers.
    EXPECT_TRUE(keys.IsDown(4));
    keys.OnEvent(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));
    EXPECT_FALSE(keys.IsDown(1));
    // The press is still latched after the release and the IsDown calls: IsDown looks without
    // taking it, and only Poll does.
    EXPECT_EQ(keys.Poll(1), 1);
}

struct ScanCase {
    SDL_Scancode scancode;
    int virtualKey;
};

class VirtualKeyTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(VirtualKeyTest, MapsTheUsPosition)
{
    EXPECT_EQ(platform::KeyState::VirtualKeyOf(GetParam().scancode), GetParam().virtualKey);
}

// Both Enter keys give 13, while keypad digits differ from the top row: 0 is 96 there and 48 here.
// Shift and Ctrl give the code of their own side, and punctuation has codes that are not its
// characters.
INSTANTIATE_TEST_SUITE_P(
    Keys, VirtualKeyTest,
    ::testing::Values(ScanCase{SDL_SCANCODE_A, 65}, ScanCase{SDL_SCANCODE_Z, 90}, ScanCase{SDL_SCANCODE_0, 48},
                      ScanCase{SDL_SCANCODE_9, 57}, ScanCase{SDL_SCANCODE_KP_0, 96}, ScanCase{SDL_SCANCODE_KP_5, 101},
                      ScanCase{SDL_SCANCODE_KP_9, 105}, ScanCase{SDL_SCANCODE_KP_MULTIPLY, 106},
                      ScanCase{SDL_SCANCODE_KP_PLUS, 107}, ScanCase{SDL_SCANCODE_KP_MINUS, 109},
                      ScanCase{SDL_SCANCODE_KP_PERIOD, 110}, ScanCase{SDL_SCANCODE_KP_DIVIDE, 111},
                      ScanCase{SDL_SCANCODE_KP_ENTER, 13}, ScanCase{SDL_SCANCODE_RETURN, 13},
                      ScanCase{SDL_SCANCODE_BACKSPACE, 8}, ScanCase{SDL_SCANCODE_ESCAPE, 27},
                      ScanCase{SDL_SCANCODE_LEFT, 37}, ScanCase{SDL_SCANCODE_DOWN, 40},
                      ScanCase{SDL_SCANCODE_DELETE, 46}, ScanCase{SDL_SCANCODE_F1, 112},
                      ScanCase{SDL_SCANCODE_F5, 116}, ScanCase{SDL_SCANCODE_F12, 123},
                      ScanCase{SDL_SCANCODE_PAGEUP, 33}, ScanCase{SDL_SCANCODE_TAB, 9},
                      ScanCase{SDL_SCANCODE_SEMICOLON, 186}, ScanCase{SDL_SCANCODE_APOSTROPHE, 222},
                      ScanCase{SDL_SCANCODE_LSHIFT, 160}, ScanCase{SDL_SCANCODE_RCTRL, 163}));

struct CharCase {
    char c;
    int scan;
};

class VkKeyScanTest : public ::testing::TestWithParam<CharCase> {};

TEST_P(VkKeyScanTest, GivesKeyAndShift)
{
    EXPECT_EQ(platform::KeyState::VkKeyScan(GetParam().c), GetParam().scan);
}

// The low byte is the virtual key and 0x100 is added for Shift: 'a' is 0x41 and 'A' is 0x141, and
// ')' is Shift with the 0 key, 0x130. Tab is expected to give -1, no key.
INSTANTIATE_TEST_SUITE_P(
    UsLayout, VkKeyScanTest,
    ::testing::Values(CharCase{' ', 0x20}, CharCase{'0', 0x30}, CharCase{'9', 0x39}, CharCase{'a', 0x41},
                      CharCase{'z', 0x5A}, CharCase{'A', 0x141}, CharCase{'Z', 0x15A}, CharCase{')', 0x130},
                      CharCase{'!', 0x131}, CharCase{'(', 0x139}, CharCase{'-', 0xBD}, CharCase{'_', 0x1BD},
                      CharCase{'=', 0xBB}, CharCase{'+', 0x1BB}, CharCase{'{', 0x1DB}, CharCase{'}', 0x1DD},
                      CharCase{'|', 0x1DC}, CharCase{':', 0x1BA}, CharCase{'"', 0x1DE}, CharCase{'<', 0x1BC},
                      CharCase{'.', 0xBE}, CharCase{'?', 0x1BF}, CharCase{'`', 0xC0}, CharCase{'~', 0x1C0},
                      CharCase{'\t', -1}));

// The table's tests run under the name UsLayout/VkKeyScanTest, so this plain test can share the
// suite name without a clash.
TEST(VkKeyScanTest, EveryPrintableCharacterHasAKey)
{
    // From space to '~', both included, the printable ASCII range.
    for (int c = 32; c <= 126; ++c)
        EXPECT_NE(platform::KeyState::VkKeyScan(static_cast<char>(c)), -1) << c;
}

} // namespace
