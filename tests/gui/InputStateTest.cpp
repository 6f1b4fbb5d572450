/*
 * Feeds scripted key, button and cursor changes to InputState and checks what it reports frame by
 * frame. The tests change a shared device record, call Update once for each frame, and then query
 * the state. Queries do not use up what they report, so the answers hold until the next Update.
 * Time passes only through the step given to Update, which makes repeat and double-click timing
 * exact.
 */
#include "gui/FakeInputDevices.h"
#include "gui/InputState.h"

#include <gtest/gtest.h>

namespace {

class InputStateTest : public ::testing::Test {
protected:
    InputStateTest() : input(std::make_unique<FakeInputDevices>(devices)) {}
    void Key(SDL_Scancode scancode, bool down) { FakeInputDevices::Key(devices, scancode, down); }
    // Declared before `input`, because members are built in this order and the fake devices handed
    // to `input` are made from this record. Later changes to it are what the next Update reads.
    FakeInputDevices::Shared devices;
    InputState input;
};

TEST_F(InputStateTest, HeldKeyRepeatsAfterTheDelayThenEveryInterval)
{
    // A power of two, so adding up frame times brings no rounding error into the repeat timing.
    const float dt = 1.0f / 32.0f;
    Key(SDL_SCANCODE_BACKSPACE, true);
    std::vector<int> fired;
    for (int frame = 0; frame < 16; ++frame) {
        input.Update(dt);
        if (input.KeyPressedRepeat(8))
            fired.push_back(frame);
        // A second reader in the same frame gets the same answer.
        EXPECT_EQ(input.KeyPressedRepeat(8), !fired.empty() && fired.back() == frame);
    }
    // The press fires at once, again 7 frames later (0.21875 s), and from then on every 4 frames
    // (0.125 s).
    EXPECT_EQ(fired, (std::vector<int>{0, 7, 11, 15}));
    Key(SDL_SCANCODE_BACKSPACE, false);
    input.Update(dt);
    EXPECT_FALSE(input.KeyPressedRepeat(8));
    EXPECT_TRUE(input.KeyReleased(8));
    // Asked twice on purpose: the first query must not clear the release.
    EXPECT_TRUE(input.KeyReleased(8));
    Key(SDL_SCANCODE_BACKSPACE, true);
    input.Update(dt);
    EXPECT_TRUE(input.KeyPressedRepeat(8));
    EXPECT_FALSE(input.KeyReleased(8));
}

TEST_F(InputStateTest, TapWithinOneFrameIsSeenAsDownAndReleasedNext)
{
    Key(SDL_SCANCODE_ESCAPE, true);
    // Both events come before one Update. The tap has to show as down for that read, and its
    // release moves to the next.
    Key(SDL_SCANCODE_ESCAPE, false);
    input.Update(0.02f);
    EXPECT_TRUE(input.IsKeyDown(27));
    EXPECT_TRUE(input.AnyKeyDown());
    EXPECT_TRUE(input.KeyPressedRepeat(27));
    input.Update(0.02f);
    EXPECT_FALSE(input.IsKeyDown(27));
    EXPECT_FALSE(input.AnyKeyDown());
    EXPECT_TRUE(input.KeyReleased(27));
}

TEST_F(InputStateTest, DigitFromKeypadOrUnshiftedMainKey)
{
    Key(SDL_SCANCODE_KP_5, true);
    input.Update(0.02f);
    EXPECT_TRUE(input.CharPressed('5'));
    Key(SDL_SCANCODE_KP_5, false);
    input.Update(0.02f);
    EXPECT_FALSE(input.CharPressed('5'));
    Key(SDL_SCANCODE_5, true);
    input.Update(0.02f);
    EXPECT_TRUE(input.CharPressed('5'));
    // The same physical key carries both characters, so the Shift state has to match as well: 5
    // without Shift is '5', with Shift it is '%'.
    EXPECT_FALSE(input.CharPressed('%'));
    Key(SDL_SCANCODE_5, false);
    input.Update(0.02f);
    Key(SDL_SCANCODE_LSHIFT, true);
    Key(SDL_SCANCODE_5, true);
    input.Update(0.02f);
    EXPECT_FALSE(input.CharPressed('5'));
    EXPECT_TRUE(input.CharPressed('%'));
}

TEST_F(InputStateTest, CtrlBlocksPlainCharacters)
{
    Key(SDL_SCANCODE_LCTRL, true);
    Key(SDL_SCANCODE_A, true);
    input.Update(0.02f);
    EXPECT_FALSE(input.CharPressed('a'));
    // Ctrl suppresses the character only; the key itself still reads as down, which shortcuts can
    // rely on.
    EXPECT_TRUE(input.IsKeyDown('A'));
}

TEST_F(InputStateTest, ReleasesAtNaughtPointThreeAndNaughtPointThreeFiveAreDoubleClicks)
{
    // Frames of 25 ms: releases at 1.0, 1.3, 1.35 and 1.85 s, each pressed one frame before.
    const std::vector<int> releases{40, 52, 54, 74};
    std::vector<std::string> seen;
    for (int frame = 0; frame <= 80; ++frame) {
        for (int release : releases) {
            if (frame == release - 1)
                FakeInputDevices::Button(devices, true);
            if (frame == release)
                FakeInputDevices::Button(devices, false);
        }
        input.Update(0.025f);
        // DoubleClick is asked first, so a frame that answers yes to both questions is listed
        // once, as a double.
        if (input.DoubleClick())
            seen.push_back("double");
        else if (input.KeyReleased(1))
            seen.push_back("click");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"click", "double", "double", "click"}));
}

// The left button's events before each frame, and what a reader makes of
// each frame's read.
struct ButtonCase {
    const char* what;
    // One inner list for each frame, holding the events before its Update in order: true is a
    // press, false a release. An empty list is a frame without events. `read` needs one word for
    // each frame.
    std::vector<std::vector<bool>> frames;
    std::vector<std::string> read;
};

// Plays the frames in order and returns the reader's word after each Update. The reader is a plain
// function pointer, so a lambda passed here cannot capture anything.
std::vector<std::string> ReadEachFrame(FakeInputDevices::Shared& devices, InputState& state,
                                       const std::vector<std::vector<bool>>& frames,
                                       std::string (*reader)(const InputState&))
{
    std::vector<std::string> read;
    for (const std::vector<bool>& events : frames) {
        for (bool down : events)
            FakeInputDevices::Button(devices, down);
        state.Update(0.025f);
        read.push_back(reader(state));
    }
    return read;
}

// Clicks quicker than the frames: one let go and pressed again between two
// reads while the button was down, and two whole clicks between two reads.
// Each release is reported, the second as a double click.
TEST_F(InputStateTest, ReleasesBetweenTwoReadsAreNotLost)
{
    // In the second case both releases come before the first Update. That read reports one, and
    // the next read reports the other although no new event came.
    const ButtonCase cases[] = {
        {"let go and pressed again between reads", {{true}, {false, true}, {false}, {}},
         {"-", "click", "double", "-"}},
        {"two clicks between two reads", {{true, false, true, false}, {}, {}}, {"click", "double", "-"}},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new state for each case keeps the click history of one case out of the next.
        InputState fresh(std::make_unique<FakeInputDevices>(devices));
        // 30 frames of 0.025 s make 0.75 s, longer than the 0.5 s gap that reads as two single
        // clicks.
        for (int f = 0; f < 30; ++f)
            fresh.Update(0.025f);  // past any double-click window
        EXPECT_EQ(ReadEachFrame(devices, fresh, c.frames,
                                [](const InputState& state) -> std::string {
                                    return state.DoubleClick() ? "double" : (state.KeyReleased(1) ? "click" : "-");
                                }),
                  c.read);
    }
}

// A drag moves with a held button only: the frame the button goes down,
// or goes down again after a release between two reads, it is down but not
// held.
TEST_F(InputStateTest, AButtonIsHeldFromTheReadAfterItsPress)
{
    const ButtonCase cases[] = {
        {"pressed, kept down, let go", {{true}, {}, {}, {false}, {}}, {"down", "held", "held", "-", "-"}},
        {"let go and pressed again between reads", {{true}, {}, {false, true}, {}}, {"down", "held", "down", "held"}},
        // A tap reads as down for one frame, so that it is seen.
        {"a whole click between two reads", {{true, false}, {}}, {"down", "-"}},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.what);
        InputState fresh(std::make_unique<FakeInputDevices>(devices));
        EXPECT_EQ(ReadEachFrame(devices, fresh, c.frames,
                                [](const InputState& state) -> std::string {
                                    // Held is asked first, so "down" here means down but not yet
                                    // held.
                                    return state.IsKeyHeld(1) ? "held" : (state.IsKeyDown(1) ? "down" : "-");
                                }),
                  c.read);
    }
}

TEST_F(InputStateTest, RelativeModeRecentresAndKeepsThePositionInRange)
{
    // The delta is the distance from the centre: 0.9 - 0.5 = 0.4. The position moves by it from
    // 0.5 to 0.9, and the cursor goes back to 0.5 for the next read.
    devices.cursor = Vector2(0.9f, 0.5f);
    input.Update(0.02f);
    EXPECT_NEAR(input.mousePosition.x, 0.9f, 1e-6f);
    EXPECT_NEAR(input.mouseDelta.x, 0.4f, 1e-6f);
    EXPECT_FLOAT_EQ(devices.cursor.x, 0.5f);
    // Another 0.4 to the right would give 1.3, so x stops at 1. Cursor y grows downwards while
    // position y grows upwards: the delta is +0.5 and the position falls from 0.5 to 0.
    devices.cursor = Vector2(0.9f, 1.0f);  // right and down
    input.Update(0.02f);
    EXPECT_FLOAT_EQ(input.mousePosition.x, 1.0f);
    EXPECT_FLOAT_EQ(input.mousePosition.y, 0.0f);
    EXPECT_FLOAT_EQ(input.mouseDelta.y, 0.5f);
}

TEST_F(InputStateTest, AbsoluteModeFollowsTheCursorWithYUpAndLeavingItRecentres)
{
    input.SetAbsoluteMode(true);
    // Counted after the mode switch, so that only a placement made by Update would show.
    const size_t placedBefore = devices.placed.size();
    devices.cursor = Vector2(0.25f, 0.75f);
    input.Update(0.02f);
    EXPECT_EQ(devices.placed.size(), placedBefore);
    EXPECT_FLOAT_EQ(input.mousePosition.x, 0.25f);
    // Y is turned over: 1 - 0.75 = 0.25. The x delta is measured from the previous position, 0.25
    // - 0.5 = -0.25.
    EXPECT_FLOAT_EQ(input.mousePosition.y, 0.25f);
    EXPECT_FLOAT_EQ(input.mouseDelta.x, -0.25f);
    // Takes effect without an Update: position and cursor are central at once, and the jump leaves
    // no delta.
    input.SetAbsoluteMode(false);
    EXPECT_FLOAT_EQ(input.mousePosition.x, 0.5f);
    EXPECT_FLOAT_EQ(devices.cursor.x, 0.5f);
    EXPECT_FLOAT_EQ(input.mouseDelta.x, 0.0f);
}

TEST_F(InputStateTest, FullscreenAlwaysReadsRelative)
{
    devices.fullscreen = true;
    input.SetAbsoluteMode(true);
    devices.cursor = Vector2(0.6f, 0.5f);
    input.Update(0.02f);
    // The cursor being put back shows that relative reading won over the requested absolute mode.
    EXPECT_FLOAT_EQ(devices.cursor.x, 0.5f);
    EXPECT_NEAR(input.mousePosition.x, 0.6f, 1e-6f);
}

} // namespace
