// The pad's motion under the arrow keys: a ramp from rest to the top speed
// over a quarter second, counted in time, and the top speed that the key
// sensitivity gives over the slider's range and beyond it.
#include "view/playing/KeySteering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Holds one direction for `seconds` in frames of dt; the distance moved.
float Hold(KeySteering& keys, int direction, float sensitivity, float seconds, float dt)
{
    float moved = 0.0f;
    for (int f = 0, frames = int(std::lround(seconds / dt)); f < frames; ++f)
        moved += keys.Step(direction, sensitivity, dt);
    return moved;
}

TEST(KeySteering, SpeedsUpOverAQuarterSecondWhateverTheFrameRate)
{
    struct Case {
        float seconds;
        float fields;  // at the slider's lowest setting, 2 fields a second at full speed
    };
    const Case cases[] = {{0.1f, 2.0f * 0.1f * 0.1f / 0.5f}, {0.25f, 2.0f * 0.125f}, {1.0f, 2.0f * 0.875f}};
    for (const Case& c : cases)
        for (float dt : {1.0f / 200.0f, 1.0f / 60.0f, 1.0f / 20.0f}) {
            SCOPED_TRACE(testing::Message() << c.seconds << " s in frames of " << dt);
            KeySteering keys;
            EXPECT_NEAR(Hold(keys, -1, 1.0f, c.seconds, dt), -c.fields, 1e-4f);
        }
}

TEST(KeySteering, LettingGoStopsAndTurningStartsAgainFromRest)
{
    for (int next : {0, 1}) {
        SCOPED_TRACE(next == 0 ? "let go" : "turned");
        KeySteering keys;
        Hold(keys, -1, 1.0f, 1.0f, 0.01f);
        if (next == 0) {
            EXPECT_EQ(keys.Step(0, 1.0f, 0.01f), 0.0f);
        }
        const float first = next == 0 ? -1.0f : 1.0f;
        EXPECT_NEAR(Hold(keys, int(first), 1.0f, 0.1f, 0.01f), first * 2.0f * 0.1f * 0.1f / 0.5f, 1e-4f);
    }
}

TEST(KeySteering, TheSensitivityGivesTheTopSpeedWithinTheSlidersRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float sensitivity;
        float topSpeed;
    } cases[] = {
        {1.0f, 2.0f}, {KeySteering::kDefaultSensitivity, 2.75f}, {21.0f, 5.0f},
        // Stored values beyond the slider's ends play as those ends.
        {0.01f, 2.0f}, {-3.0f, 2.0f}, {30.0f, 5.0f}, {100.0f, 5.0f}, {nan, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sensitivity);
        EXPECT_FLOAT_EQ(KeySteering::TopSpeed(c.sensitivity), c.topSpeed);
        KeySteering keys;
        EXPECT_NEAR(Hold(keys, 1, c.sensitivity, 2.0f, 0.02f), c.topSpeed * 1.875f, 1e-3f);
    }
}

TEST(KeySteering, AFrameWithoutTimeMovesNothing)
{
    for (float dt : {0.0f, -0.1f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        KeySteering keys;
        EXPECT_EQ(keys.Step(1, 1.0f, dt), 0.0f) << dt;
        EXPECT_NEAR(keys.Step(1, 1.0f, 0.1f), 2.0f * 0.1f * 0.1f / 0.5f, 1e-5f) << "then starts from rest";
    }
}

} // namespace
