#include "platform/EventWait.h"
#include "platform/GlWindow.h"
#include "platform/SdlMessagePump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

std::vector<platform::WindowMessage> g_messages;

void Record(platform::WindowMessage message)
{
    g_messages.push_back(message);
}

class GlWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no X display";
        g_messages.clear();
    }
    std::unique_ptr<platform::GlWindow> Make(int samples = 0)
    {
        platform::GlWindow::Options options;
        options.title = "Vorlix";
        options.width = 320;
        options.height = 200;
        options.format.samples = samples;
        options.formatNumber = samples >= 2 ? samples : 1;
        options.procedure = &Record;
        return platform::GlWindow::Create(options);
    }
    void Pump()
    {
        platform::Message message;
        while (m_pump.Peek(message))
            m_pump.Dispatch(message);
    }
    // Pumps as messages come until the condition holds; false when it does
    // not within a bound generous enough for a loaded machine.
    template <typename Condition>
    bool PumpUntil(Condition condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        Pump();
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            platform::WaitForMessage(100);
            Pump();
        }
        return true;
    }
    platform::SdlMessagePump m_pump;
};

TEST_F(GlWindowTest, MakesACompatibilityContextOfThirtyTwoBitPixels)
{
    auto window = Make();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ColourDepth(), 32);
    EXPECT_TRUE(window->SetPixelFormat(1));
    EXPECT_FALSE(window->SetPixelFormat(4));
    ASSERT_TRUE(window->CreateContext());
    ASSERT_TRUE(window->MakeCurrent());
    int profile = -1;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_NE(profile, SDL_GL_CONTEXT_PROFILE_CORE);
    EXPECT_TRUE(window->DeleteContext());
    EXPECT_FALSE(window->HasContext());
}

TEST_F(GlWindowTest, ShowingCountsAsFocusAndCloseIsARequest)
{
    auto window = Make();
    ASSERT_NE(window, nullptr);
    window->Show();
    // The server maps the window in its own time, later when other windows
    // came and went before: the shown message may take more than one pump.
    ASSERT_TRUE(PumpUntil([] { return !g_messages.empty(); }));
    EXPECT_EQ(g_messages.front(), platform::WindowMessage::SetFocus);
    // Let the X server's own focus and expose messages arrive first.
    for (int i = 0; i < 10; ++i) {
        platform::WaitForMessage(20);
        Pump();
    }

    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window->Id();
    const std::pair<Uint8, std::vector<platform::WindowMessage>> cases[] = {
        {SDL_WINDOWEVENT_CLOSE, {platform::WindowMessage::Close}},
        {SDL_WINDOWEVENT_FOCUS_LOST, {platform::WindowMessage::Deactivate, platform::WindowMessage::KillFocus}},
        {SDL_WINDOWEVENT_FOCUS_GAINED, {platform::WindowMessage::Activate, platform::WindowMessage::SetFocus}},
        {SDL_WINDOWEVENT_MINIMIZED, {platform::WindowMessage::KillFocus}},
        {SDL_WINDOWEVENT_LEAVE, {platform::WindowMessage::NonClientMouseMove}},
    };
    for (const auto& c : cases) {
        g_messages.clear();
        event.window.event = c.first;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        Pump();
        EXPECT_NE(std::search(g_messages.begin(), g_messages.end(), c.second.begin(), c.second.end()),
                  g_messages.end())
            << int(c.first);
        EXPECT_EQ(std::count(g_messages.begin(), g_messages.end(), platform::WindowMessage::Close),
                  c.first == SDL_WINDOWEVENT_CLOSE ? 1 : 0);
    }
    // A close is no quit message.
    platform::Message message;
    EXPECT_FALSE(m_pump.Peek(message));
}

TEST_F(GlWindowTest, WaitingRestsUntilAMessageOrTheTimeout)
{
    // The display is shared with other tests, whose clients may make the
    // server tell every client something (a changed key map): a wait that
    // such a message ends is tried again, and one of a few must run its time.
    bool quiet = false;
    std::chrono::steady_clock::duration waited{};
    for (int attempt = 0; attempt < 5 && !quiet; ++attempt) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        const auto start = std::chrono::steady_clock::now();
        quiet = !platform::WaitForMessage(20);
        waited = std::chrono::steady_clock::now() - start;
    }
    EXPECT_TRUE(quiet);
    EXPECT_GE(waited, std::chrono::milliseconds(15));
    // Generous: a loaded machine may come back late, but not from a wait
    // that never ends.
    EXPECT_LT(waited, std::chrono::milliseconds(5000));

    SDL_Event user{};
    user.type = SDL_USEREVENT;
    ASSERT_EQ(SDL_PushEvent(&user), 1);
    EXPECT_TRUE(platform::WaitForMessage(1000));
    // The message is still queued for the pump.
    platform::Message message;
    EXPECT_TRUE(m_pump.Peek(message));
}

// The context asks for vertical sync; whether the driver's swap waits or
// not, an idle loop of swaps runs no faster than about the refresh rate.
// The pacer keeps a schedule rather than a gap per frame (a frame after a
// sleep that overshot may run short to catch up), so what holds on a loaded
// machine too is that no frame ends ahead of the schedule: each frame is at
// least three quarters of a period (a swap that may wait) after the one
// before in the schedule, which may have started up to a period before the
// loop did. Switched off, the swaps are not held back.
TEST_F(GlWindowTest, SwapsOfAnIdleLoopArePacedToTheRefreshRate)
{
    auto window = Make();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->CreateContext());
    ASSERT_TRUE(window->MakeCurrent());
    EXPECT_EQ(window->GetSwapInterval(), SDL_GL_GetSwapInterval());
    EXPECT_TRUE(window->IsFramePacing());
    const double period = window->GetPacer().GetPeriod();
    EXPECT_GT(period, 1.0 / 400.0);
    EXPECT_LE(period, 1.0 / 20.0);

    const int frames = 30;
    window->Swap();
    const auto wallStart = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        window->Swap();
        const double sinceStart = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        const double earliest = (i + 1) * 0.75 * period - period;
        EXPECT_GE(sinceStart, earliest) << "frame " << i << " ended ahead of the refresh rate";
    }

    window->SetFramePacing(false);
    const int64_t slept = window->GetPacer().SleptFrames();
    for (int i = 0; i < frames; ++i)
        window->Swap();
    EXPECT_EQ(window->GetPacer().SleptFrames(), slept);
}

} // namespace
