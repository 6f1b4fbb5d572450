#include "gui/InputDevices.h"
#include "gui/InputState.h"
#include "render/GlFixture.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The program's own devices, with a hook run just after the frame has read
// the cursor: the hand moving while the frame runs.
class MovedWhileTheFrameRuns final : public InputDevices {
public:
    explicit MovedWhileTheFrameRuns(std::function<void()>& afterRead) : m_afterRead(afterRead) {}
    int16_t AsyncKeyState(int virtualKey) override { return m_system.AsyncKeyState(virtualKey); }
    int16_t KeyScan(char c) override { return m_system.KeyScan(c); }
    Vector2 GetCursor() override
    {
        const Vector2 read = m_system.GetCursor();
        if (m_afterRead)
            m_afterRead();
        return read;
    }
    void SetCursor(const Vector2& fraction) override { m_system.SetCursor(fraction); }
    void ShiftCursorFromReadTo(const Vector2& fraction) override { m_system.ShiftCursorFromReadTo(fraction); }
    bool IsFullscreen() override { return m_system.IsFullscreen(); }

private:
    SystemInputDevices m_system;
    std::function<void()>& m_afterRead;
};

struct Motion {
    int x = 0;
    int y = 0;
    bool operator==(const Motion& other) const { return x == other.x && y == other.y; }
};

void PrintTo(const Motion& m, std::ostream* out)
{
    *out << "(" << m.x << ", " << m.y << ")";
}

// A window of the program, whose pointer another client of the display
// moves as a mouse does: by an offset from wherever it is.
class SystemCursorTest : public GlFixture {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override
    {
        GlFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(Open(kWidth, kHeight), "");
        m_hand.reset(XOpenDisplay(nullptr));
        ASSERT_NE(m_hand, nullptr);
        m_input = std::make_unique<InputState>(std::make_unique<MovedWhileTheFrameRuns>(m_afterRead));
    }
    void TearDown() override
    {
        m_input.reset();
        GlFixture::TearDown();
    }
    // Once the call returns the server has moved the pointer and sent its
    // motion events.
    void Move(const Motion& by)
    {
        if (by.x == 0 && by.y == 0)
            return;
        XWarpPointer(m_hand.get(), None, None, 0, 0, 0, 0, by.x, by.y);
        XSync(m_hand.get(), False);
    }
    // One frame of the game: the messages that came, then the input read
    // in the mode the menu asks for, as the application view reads it; its
    // motion in pixels.
    Motion Frame(bool absolute = false)
    {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        m_input->SetAbsoluteMode(absolute);
        m_input->Update(0.02f);
        return Motion{int(std::lround(m_input->mouseDelta.x * kWidth)),
                      int(std::lround(m_input->mouseDelta.y * kHeight))};
    }

    struct CloseDisplay {
        void operator()(Display* display) const { XCloseDisplay(display); }
    };
    std::unique_ptr<Display, CloseDisplay> m_hand;
    std::function<void()> m_afterRead;
    std::unique_ptr<InputState> m_input;
};

// Motion between two frames is read by the next one; motion that comes in
// the middle of a frame, after its read and before the pointer goes back to
// the centre, is read by the frame after. None is lost, none counted twice,
// also when it takes the pointer beyond the window's edge.
TEST_F(SystemCursorTest, RelativeReadsTakeEveryMotionOnceHoweverTheFramesFall)
{
    struct Step {
        Motion between;  // before the frame
        Motion during;   // after its read
    };
    const std::vector<Step> steps = {
        {{30, 0}, {}},
        {{}, {40, -10}},
        {{-25, 5}, {-60, 20}},
        {{}, {200, 0}},  // 360 of 320: out at the right
        {{}, {}},
        {{3, 0}, {-3, 0}},
        {{}, {}},
    };
    const std::vector<Motion> expected = {{30, 0}, {0, 0}, {15, -5}, {-60, 20}, {200, 0}, {3, 0}, {-3, 0}};
    ASSERT_EQ(Frame(), (Motion{0, 0}));
    std::vector<Motion> read;
    Motion during;
    m_afterRead = [this, &during] { Move(during); };
    for (const Step& step : steps) {
        Move(step.between);
        during = step.during;
        read.push_back(Frame());
    }
    EXPECT_EQ(read, expected);
}

// The frame the menu goes, the pointer is put at the centre and read there
// at once: the distance it was put back by is no move of the player's.
TEST_F(SystemCursorTest, LeavingAbsoluteModeReadsNoMotionFromThePutBack)
{
    Frame(true);
    Move({70, 45});
    Frame(true);
    EXPECT_NEAR(m_input->mousePosition.x, (160.0f + 70.0f) / kWidth, 1e-4f);
    EXPECT_NEAR(m_input->mousePosition.y, 1.0f - (120.0f + 45.0f) / kHeight, 1e-4f);
    EXPECT_EQ(Frame(), (Motion{0, 0}));
    EXPECT_EQ(Frame(), (Motion{0, 0}));
    Move({-12, 0});
    EXPECT_EQ(Frame(), (Motion{-12, 0}));
}

} // namespace
