/*
 * Checks the frame time Application works out from a clock that offers a tick and, optionally, a
 * counter. Each duration goes into a ring of seven samples that starts with zeros, and the result
 * is their average. A sample far above that average is replaced by it in the ring, so one slow
 * frame fades quickly, while a lasting change takes many frames to show in full.
 */
#include "app/Application.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

namespace {

class TimerApp final : public Application {
public:
    explicit TimerApp(const platform::Clock& clock) : Application(clock) {}
    bool Update(float) override { return true; }
    String Initialize() override { return String(); }
    String Terminate() override { return String(); }
};

class FrameTimerTest : public ::testing::Test {
protected:
    FakeClock m_clock;
    TimerApp m_app{m_clock};

    double Frame(uint32_t ms)
    {
        m_clock.Advance(ms);
        return m_app.GetFrameTime();
    }
};

TEST_F(FrameTimerTest, SteadyIntervalClimbsToTheRealOneOverThirtyFrames)
{
    const double T = 1.0;
    // The first second gives 1 / 7 = 0.142857, and that average takes the sample's slot. The next
    // gives (1/7 + 1) / 7 = 0.163265.
    const double expected[] = {0.142857, 0.163265, 0.186589, 0.213244, 0.243708, 0.278523, 0.318312, 0.3434};
    for (double e : expected)
        EXPECT_NEAR(Frame(1000), e * T, 1e-4);
    double t = 0.0;
    for (int frame = 9; frame <= 24; ++frame)
        t = Frame(1000);
    // From this frame on the samples are close enough to the average to stay whole, which quickens
    // the climb. At frame 29 one replaced slot is left, and at frame 30 seven whole seconds fill
    // the ring, hence the exact 1.0.
    EXPECT_NEAR(t, 0.670579, 1e-5);
    EXPECT_NEAR(Frame(1000), 0.731578, 1e-5);
    for (int frame = 26; frame <= 29; ++frame)
        t = Frame(1000);
    EXPECT_NEAR(t, 0.9509, 1e-4);
    for (int frame = 30; frame <= 40; ++frame)
        EXPECT_DOUBLE_EQ(Frame(1000), 1.0) << "frame " << frame;
}

TEST_F(FrameTimerTest, ASpikeIsReplacedByTheAverage)
{
    for (int i = 0; i < 40; ++i)
        Frame(10);
    // Six slots of T and one of 10T: 16T / 7. The next frame averages six of T with the replaced
    // slot, (6T + 16T/7) / 7 = 58T / 49.
    EXPECT_NEAR(Frame(100), 16.0 * 0.010 / 7.0, 1e-9);
    // The slot kept 16T/7, not 10T.
    EXPECT_NEAR(Frame(10), 58.0 * 0.010 / 49.0, 1e-9);
}

TEST_F(FrameTimerTest, TickWrapGivesTheSmallPositiveDuration)
{
    m_clock.hasCounter = false;
    m_clock.tick = 0xFFFFFF00u;
    m_app.ResetFrameTimer();
    // Unsigned subtraction carries over the wrap: 0x100 - 0xFFFFFF00 = 0x200, or 512 ms.
    m_clock.tick = 0x100u;
    EXPECT_NEAR(m_app.GetFrameTime(), 0.512 / 7.0, 1e-9);
}

TEST_F(FrameTimerTest, WithoutACounterTheTickAloneCounts)
{
    m_clock.hasCounter = false;
    // Starts the measurement anew, now that the counter is gone.
    m_app.ResetFrameTimer();
    m_clock.tick += 70;
    EXPECT_NEAR(m_app.GetFrameTime(), 0.010, 1e-12);
}

struct AgreementCase {
    int64_t counterMs;
    uint32_t tickMs;
    double expected;
};

class FrameTimerAgreementTest : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(FrameTimerAgreementTest, MeanOnlyWhileTheAveragesAgreeWithinASecond)
{
    FakeClock clock;
    TimerApp app(clock);
    const AgreementCase& c = GetParam();
    // The two are moved separately, to let them disagree; the counter runs at a thousand counts
    // per millisecond.
    clock.counter += c.counterMs * 1000;
    clock.tick += c.tickMs;
    EXPECT_NEAR(app.GetFrameTime(), c.expected, 1e-9);
}

// Samples are seven times the averages below, since a fresh ring holds zeros.
INSTANTIATE_TEST_SUITE_P(Cases, FrameTimerAgreementTest,
    ::testing::Values(AgreementCase{700, 1400, 0.15},       // 0.1 and 0.2 apart by 0.1: mean
                      AgreementCase{7000, 0, 0.0},           // exactly 1.0 apart: tick alone
                      AgreementCase{6993, 0, 0.4995},        // 0.999 apart: mean
                      AgreementCase{0, 14000, 2.0},          // -2.0 apart: tick alone
                      AgreementCase{14000, 7000, 1.0}));     // 2.0 against 1.0: tick alone

TEST(ApplicationSlotTest, HoldsTheLiveApplication)
{
    // Holds only while no other application is alive, so none may outlive its test.
    EXPECT_EQ(Application::Instance(), nullptr);
    {
        FakeClock clock;
        TimerApp app(clock);
        EXPECT_EQ(Application::Instance(), &app);
    }
    EXPECT_EQ(Application::Instance(), nullptr);
}

} // namespace
