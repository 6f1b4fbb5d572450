#include "platform/FramePacer.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct PaceCase {
    const char* name;
    int refresh;                     // Hz; 0 unknown
    bool enabled;
    bool verticalSync;               // granted by the driver
    std::vector<uint32_t> frames;    // milliseconds each frame took, swap included
    std::vector<double> sleeps;      // seconds slept after each, 0 for none
};

void PrintTo(const PaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class FramePacerTest : public ::testing::TestWithParam<PaceCase> {};

// The first frame only sets the start; later frames shorter than the
// period sleep to the period, or with vertical sync granted those shorter
// than three quarters of it; longer ones (a swap that waited, or a heavy
// frame) do not.
TEST_P(FramePacerTest, ShortFramesSleepToTheRefreshPeriod)
{
    const PaceCase& c = GetParam();
    FakeClock clock;
    std::vector<double> slept;
    platform::FramePacer pacer(clock, [&](double seconds) {
        slept.back() = seconds;
        // The sleep takes as long as asked, to the microsecond.
        clock.counter += int64_t(seconds * double(clock.frequency) + 0.5);
        clock.tick += uint32_t(seconds * 1000.0 + 0.5);
    });
    pacer.SetRefreshRate(c.refresh);
    pacer.SetEnabled(c.enabled);
    pacer.SetVerticalSync(c.verticalSync);
    pacer.AfterSwap();
    for (uint32_t ms : c.frames) {
        clock.Advance(ms);
        slept.push_back(0.0);
        pacer.AfterSwap();
    }
    ASSERT_EQ(slept.size(), c.sleeps.size());
    int sleeping = 0;
    for (size_t i = 0; i < slept.size(); ++i) {
        EXPECT_NEAR(slept[i], c.sleeps[i], 1e-6) << "frame " << i;
        sleeping += c.sleeps[i] > 0.0 ? 1 : 0;
    }
    EXPECT_EQ(pacer.SleptFrames(), sleeping);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FramePacerTest,
    ::testing::Values(
        PaceCase{"UnknownRateIsSixtyHertz", 0, true, false, {1, 2, 13, 17}, {1.0 / 60 - 0.001, 1.0 / 60 - 0.002, 1.0 / 60 - 0.013, 0.0}},
        PaceCase{"ASwapThatWaitsNeverSleeps", 60, true, true, {17, 16, 17, 33}, {0.0, 0.0, 0.0, 0.0}},
        PaceCase{"ASyncedSwapThatDidNotWait", 60, true, true, {1, 12, 13}, {1.0 / 60 - 0.001, 1.0 / 60 - 0.012, 0.0}},
        // Eight short frames in a row: the swap does not wait, and a frame
        // of 14 ms (above three quarters) now sleeps to the period as well.
        PaceCase{"ASyncedSwapKnownNotToWait", 60, true, true, {1, 1, 1, 1, 1, 1, 1, 1, 14, 16},
                 {1.0 / 60 - 0.001, 1.0 / 60 - 0.001, 1.0 / 60 - 0.001, 1.0 / 60 - 0.001, 1.0 / 60 - 0.001,
                  1.0 / 60 - 0.001, 1.0 / 60 - 0.001, 1.0 / 60 - 0.001, 1.0 / 60 - 0.014, 1.0 / 60 - 0.016}},
        // Seven are not enough: a driver may queue a few swaps.
        PaceCase{"AFewQueuedSwapsAreNotEnough", 60, true, true, {1, 1, 1, 1, 1, 1, 1, 14},
                 {1.0 / 60 - 0.001, 1.0 / 60 - 0.001, 1.0 / 60 - 0.001, 1.0 / 60 - 0.001, 1.0 / 60 - 0.001,
                  1.0 / 60 - 0.001, 1.0 / 60 - 0.001, 0.0}},
        // A long frame between short ones starts the count again.
        PaceCase{"ALongFrameBreaksTheRun", 60, true, true, {1, 2, 17, 3, 14}, {1.0 / 60 - 0.001, 1.0 / 60 - 0.002, 0.0, 1.0 / 60 - 0.003, 0.0}},
        PaceCase{"ThirtyHertz", 30, true, false, {5, 24, 34}, {1.0 / 30 - 0.005, 1.0 / 30 - 0.024, 0.0}},
        PaceCase{"HundredTwentyHertz", 120, true, true, {1, 7}, {1.0 / 120 - 0.001, 0.0}},
        PaceCase{"SwitchedOff", 60, false, false, {1, 1, 1}, {0.0, 0.0, 0.0}}),
    [](const ::testing::TestParamInfo<PaceCase>& info) { return std::string(info.param.name); });

TEST(FramePacer, TheTimeSleptCountsToTheNextFrame)
{
    // After a sleep, the next frame is measured from the sleep's end: one
    // short frame after another sleeps each time, not every other time.
    FakeClock clock;
    int sleeps = 0;
    platform::FramePacer pacer(clock, [&](double seconds) {
        ++sleeps;
        clock.Advance(uint32_t(seconds * 1000.0 + 0.5));
    });
    pacer.SetRefreshRate(50);
    pacer.AfterSwap();
    for (int frame = 0; frame < 10; ++frame) {
        clock.Advance(2);
        pacer.AfterSwap();
    }
    EXPECT_EQ(sleeps, 10);
    // Ten frames of 20 ms each.
    EXPECT_EQ(clock.tick, 1000u + 200u);
}

TEST(FramePacer, ASleepThatOvershootsIsTakenFromTheNextFrame)
{
    // Every sleep takes a millisecond longer than asked: the frames still
    // end 20 ms apart on average, the last one a millisecond late.
    FakeClock clock;
    platform::FramePacer pacer(clock, [&](double seconds) { clock.Advance(uint32_t(seconds * 1000.0 + 0.5) + 1); });
    pacer.SetRefreshRate(50);
    pacer.AfterSwap();
    for (int frame = 0; frame < 10; ++frame) {
        clock.Advance(2);
        pacer.AfterSwap();
    }
    EXPECT_EQ(pacer.SleptFrames(), 10);
    EXPECT_EQ(clock.tick, 1000u + 200u + 1u);
}

TEST(FramePacer, GrantingVerticalSyncAgainForgetsWhatWasLearnt)
{
    FakeClock clock;
    std::vector<double> slept;
    platform::FramePacer pacer(clock, [&](double seconds) {
        slept.push_back(seconds);
        clock.Advance(uint32_t(seconds * 1000.0 + 0.5));
    });
    pacer.SetVerticalSync(true);
    pacer.AfterSwap();
    for (int frame = 0; frame < 8; ++frame) {
        clock.Advance(1);
        pacer.AfterSwap();
    }
    EXPECT_FALSE(pacer.SwapWaits());
    // A new context: its swap is trusted to wait until frames show otherwise.
    pacer.SetVerticalSync(true);
    EXPECT_TRUE(pacer.SwapWaits());
    slept.clear();
    clock.Advance(14);
    pacer.AfterSwap();
    EXPECT_TRUE(slept.empty());
}

} // namespace
