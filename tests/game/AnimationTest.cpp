/*
 * Plays keyframe animations and checks the pair of keys in use, the time inside their segment and
 * the resulting pose. A key's m_time is the length of the segment that ends at it, so the sum over
 * the keys is the period of the loop. Advance adds time and moves on by at most one key, while
 * SetTime finds the segment for an absolute time, wrapped by the period. Reset goes back to the
 * first key at time 0 and starts playback, so it comes before the first Advance in most tests.
 */
#include "game/Animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;

AnimationKey MakeKey(float time, float x, float y, float z)
{
    AnimationKey key;
    key.m_time = time;
    key.x = x;
    key.y = y;
    key.z = z;
    return key;
}

Vector3 PositionOf(const Animation& animation)
{
    return animation.transform.GetPosition();
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectMatrixNear(const Matrix4& actual, const Matrix4& expected, float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

const Vector3 P0(0, 0, 0);
const Vector3 P1(10, 0, 0);
const Vector3 P2(10, 20, 0);

// Keys with times 0, 2, 2 at P0, P1, P2: a loop of 4 seconds.
class ThreeKeys : public ::testing::Test {
protected:
    ThreeKeys()
    {
        animation.keys.push_back(MakeKey(0, P0.x, P0.y, P0.z));
        animation.keys.push_back(MakeKey(2, P1.x, P1.y, P1.z));
        animation.keys.push_back(MakeKey(2, P2.x, P2.y, P2.z));
        // Starts playback, so that the first Advance in a test already moves time.
        animation.Reset();
    }
    void ExpectState(std::size_t current, std::size_t next, float segmentTime, const Vector3& position)
    {
        EXPECT_EQ(animation.GetCurrentKeyIndex(), current);
        EXPECT_EQ(animation.GetNextKeyIndex(), next);
        EXPECT_NEAR(animation.GetSegmentTime(), segmentTime, 1e-4f);
        ExpectNear(PositionOf(animation), position);
    }
    Animation animation;
};

// One step of a scripted run: Advance(value) or SetTime(value), then the state.
struct Step {
    bool setTime;
    float value;
    std::size_t current;
    std::size_t next;
    // May exceed the segment's length: the time left over is kept for later calls while the
    // position holds at the segment's end.
    float segmentTime;
    Vector3 position;
};

struct Script {
    const char* name;
    std::vector<Step> steps;
};

class ThreeKeyScripts : public ThreeKeys, public ::testing::WithParamInterface<Script> {};

TEST_P(ThreeKeyScripts, FollowsTheKeys)
{
    animation.UpdateTransform();
    ExpectNear(PositionOf(animation), P0);
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE(step.value);
        if (step.setTime)
            animation.SetTime(step.value);
        else
            EXPECT_TRUE(animation.Advance(step.value));
        ExpectState(step.current, step.next, step.segmentTime, step.position);
    }
}

const Vector3 kHalfP0P1(5, 0, 0);
const Vector3 kHalfP1P2(10, 10, 0);
const Vector3 kQuarterP1P2(10, 5, 0);

// A segment is left once its length is exceeded, not when it is reached: Advance(2) from the start
// stays at keys 0 and 1, on P1. Advance(10) takes off the first segment's 2 s and keeps 8 s in the
// next, shown at P2; Advance(0) then takes off 2 more. SetTime(7) is 7 - 4 = 3, less the 2 s up to
// key 1, so 1 s into the segment to P2. Whole multiples of 4 mean the end of the loop, but 0
// itself means its start.
INSTANTIATE_TEST_SUITE_P(
    Animation, ThreeKeyScripts,
    ::testing::Values(
        Script{"AdvanceThroughAKey",
               {{false, 1.0f, 0, 1, 1.0f, kHalfP0P1}, {false, 1.5f, 1, 2, 0.5f, kQuarterP1P2}}},
        // Past the last key the loop goes on from the first: the segment that
        // ends at key 0 takes no time, so it jumps straight to P0.
        Script{"LoopsBackToTheFirstKey",
               {{false, 2.0f, 0, 1, 2.0f, P1},
                {false, 2.0f, 1, 2, 2.0f, P2},
                {false, 0.5f, 2, 0, 0.5f, P0},
                {false, 0.5f, 0, 1, 1.0f, kHalfP0P1}}},
        Script{"AtMostOneKeyPerCall",
               {{false, 10.0f, 1, 2, 8.0f, P2}, {false, 0.0f, 2, 0, 6.0f, P0}, {false, 0.0f, 0, 1, 6.0f, P1}}},
        Script{"SetTimeInsideASegment", {{true, 3.0f, 1, 2, 1.0f, kHalfP1P2}}},
        Script{"SetTimeWrapsByThePeriod", {{true, 7.0f, 1, 2, 1.0f, kHalfP1P2}, {true, 4003.0f, 1, 2, 1.0f, kHalfP1P2}}},
        Script{"SetTimeJustPastAKeyStaysInItsSegment", {{true, 2.005f, 0, 1, 2.005f, P1}}},
        Script{"SetTimeZeroResets", {{false, 1.0f, 0, 1, 1.0f, kHalfP0P1}, {true, 0.0f, 0, 1, 0.0f, P0}}},
        Script{"SetTimeOfAWholeLoopIsTheEnd", {{true, 4.0f, 1, 2, 2.0f, P2}, {true, 8.0f, 1, 2, 2.0f, P2}}},
        // Times far beyond the period still land in the loop at once.
        Script{"HugeTimesWrap",
               {{true, 1e9f, 1, 2, 2.0f, P2}, {true, 1048579.0f, 1, 2, 1.0f, kHalfP1P2}}}),
    [](const ::testing::TestParamInfo<Script>& info) { return info.param.name; });

// Filling in keys does not start playback. The first Advance does, and drops the second it was
// given, so it returns false and the segment time stays 0. The next call counts in full: 1 s of 2
// s is halfway to P1.
TEST_F(ThreeKeys, NotStartedUntilTheFirstAdvance)
{
    Animation fresh;
    EXPECT_FALSE(fresh.IsStarted());
    fresh.keys = animation.keys;
    EXPECT_FALSE(fresh.IsStarted());
    EXPECT_FALSE(fresh.Advance(1.0f));
    EXPECT_TRUE(fresh.IsStarted());
    EXPECT_EQ(fresh.GetSegmentTime(), 0.0f);
    EXPECT_TRUE(fresh.Advance(1.0f));
    ExpectNear(PositionOf(fresh), kHalfP0P1);
}

TEST(AnimationWithoutKeys, StaysAtTheIdentity)
{
    Animation animation;
    animation.transform.SetPosition(Vector3(1, 2, 3));
    EXPECT_FALSE(animation.Advance(1.0f));
    animation.SetTime(5.0f);
    EXPECT_EQ(animation.transform.GetMatrix(), Matrix4());
    EXPECT_EQ(animation.GetKey(0), nullptr);
    EXPECT_EQ(animation.GetTimeUpToKey(nullptr), 0.0f);
}

// The one key is both ends of its segment, so the position stays put although 5 * 0.7 = 3.5 s runs
// past the 1 s period several times.
TEST(AnimationSingleKey, StaysAtItsKey)
{
    Animation animation;
    animation.keys.push_back(MakeKey(1, 3, 4, 5));
    animation.Reset();
    EXPECT_EQ(animation.GetCurrentKeyIndex(), 0u);
    EXPECT_EQ(animation.GetNextKeyIndex(), 0u);
    for (int i = 0; i < 5; ++i) {
        animation.Advance(0.7f);
        ExpectNear(PositionOf(animation), Vector3(3, 4, 5));
    }
    animation.SetTime(12.3f);
    ExpectNear(PositionOf(animation), Vector3(3, 4, 5));
}

// The segment to key 1 lasts 0 s, so time divided by length would be 0 / 0. It has to count as
// finished, which shows x = 7 already at time 0.
TEST(AnimationZeroTimeKey, JumpsToItAtOnce)
{
    Animation animation;
    animation.keys.push_back(MakeKey(1, 0, 0, 0));
    animation.keys.push_back(MakeKey(0, 7, 0, 0));
    animation.Reset();
    animation.UpdateTransform();
    ExpectNear(PositionOf(animation), Vector3(7, 0, 0));
}

TEST(AnimationBrokenTimes, NonFiniteTimesDoNotPoisonTheTransform)
{
    Animation animation;
    animation.keys.push_back(MakeKey(1, 0, 0, 0));
    animation.keys.push_back(MakeKey(1, 4, 0, 0));
    animation.Reset();
    animation.Advance(0.5f);
    // A NaN step leaves the pose where 0.5 s of 1 s had put it, at x = 2. Added to the segment
    // time, it would turn later positions into NaN as well.
    animation.Advance(std::numeric_limits<float>::quiet_NaN());
    ExpectNear(PositionOf(animation), Vector3(2, 0, 0));
    // An infinite time has no remainder by the period, so it goes to the first key instead of
    // keeping x = 2.
    animation.SetTime(std::numeric_limits<float>::infinity());
    ExpectNear(PositionOf(animation), Vector3(0, 0, 0));
    animation.SetTime(std::numeric_limits<float>::quiet_NaN());
    ExpectNear(PositionOf(animation), Vector3(0, 0, 0));
}

TEST(AnimationTinyPeriod, SetTimeEndsForAnyPeriod)
{
    // Subtracting a period this small from a large time changes nothing in
    // float arithmetic; the wrap must still end and stay inside the loop.
    Animation animation;
    animation.keys.push_back(MakeKey(1e-7f, 0, 0, 0));
    animation.keys.push_back(MakeKey(1e-7f, 4, 0, 0));
    animation.Reset();
    // The period is 2e-7 s, while neighbouring floats near 1000 lie about 6e-5 apart. Where in the
    // loop the time lands means little, so the test asks just for a position between the two keys.
    animation.SetTime(1000.0f);
    const Vector3 p = PositionOf(animation);
    EXPECT_TRUE(std::isfinite(p.x));
    EXPECT_GE(p.x, 0.0f);
    EXPECT_LE(p.x, 4.0f);
    animation.SetTime(3e38f);
    EXPECT_TRUE(std::isfinite(PositionOf(animation).x));
}

// The curve blends four keys starting at the current one, so the segment from key 0 to key 1 also
// depends on keys 2 and 3.
TEST(AnimationBSpline, FollowsTheUniformCubicBasis)
{
    const Vector3 k[4] = {Vector3(0, 0, 0), Vector3(6, 0, 0), Vector3(6, 6, 0), Vector3(0, 6, 6)};
    Animation animation;
    for (const Vector3& p : k)
        animation.keys.push_back(MakeKey(2, p.x, p.y, p.z));
    animation.BSpline = true;
    animation.Reset();
    animation.UpdateTransform();
    // At s = 0 the curve stands at (K0 + 4 K1 + K2) / 6, not at a key.
    ExpectNear(PositionOf(animation), (k[0] + k[1] * 4.0f + k[2]) * (1.0f / 6.0f));

    animation.Advance(1.0f);
    // 1 s of the 2 s segment. The weights come to 1/48, 23/48, 23/48 and 1/48, which add up to 1
    // and give (5.75, 3, 0.125).
    const float s = 0.5f;
    const float b0 = (1 - s) * (1 - s) * (1 - s) / 6;
    const float b1 = (3 * s * s * s - 6 * s * s + 4) / 6;
    const float b2 = (-3 * s * s * s + 3 * s * s + 3 * s + 1) / 6;
    const float b3 = s * s * s / 6;
    ExpectNear(PositionOf(animation), k[0] * b0 + k[1] * b1 + k[2] * b2 + k[3] * b3);

    // At s = 1 it meets the next segment's start: the following keys wrap.
    animation.Advance(1.0f);
    ExpectNear(PositionOf(animation), (k[1] + k[2] * 4.0f + k[3]) * (1.0f / 6.0f));
    animation.Advance(0.001f);
    // 8 s is the whole loop, which means the end of the segment from key 2 to key 3; the two keys
    // after it wrap to 0 and 1.
    animation.SetTime(6.0f + 2.0f);
    ExpectNear(PositionOf(animation), (k[3] + k[0] * 4.0f + k[1]) * (1.0f / 6.0f));
}

TEST(AnimationRotation, SlerpsTheQuaternionThenTurnsByTheAngles)
{
    Animation animation;
    AnimationKey a = MakeKey(1, 0, 0, 0);
    AnimationKey b = MakeKey(2, 0, 0, 0);
    // 90 degrees about Z.
    b.qz = std::sin(kPi / 4);
    b.qw = std::cos(kPi / 4);
    b.yaw = 1.0f;
    b.pitch = 0.5f;
    b.roll = -0.25f;
    animation.keys.push_back(a);
    animation.keys.push_back(b);
    animation.Reset();
    animation.Advance(1.0f);

    Transform expected;
    // Rebuilds the pose by hand at s = 0.5: the slerped rotation, then half of b's yaw, pitch and
    // roll about Y, X and Z. Turns do not commute, so the order has to match the animation's.
    Quaternion::Slerp(a.GetRotation(), b.GetRotation(), 0.5f).ToMatrix(expected.GetMatrix());
    expected.RotateY(0.5f);
    expected.RotateX(0.25f);
    expected.RotateZ(-0.125f);
    ExpectMatrixNear(animation.transform.GetMatrix(), expected.GetMatrix());

    // Halfway between no turn and 90 degrees about Z is 45 degrees about Z
    // before the extra angles: check the slerp itself once.
    Matrix4 halfway;
    Quaternion::Slerp(a.GetRotation(), b.GetRotation(), 0.5f).ToMatrix(halfway);
    // Elements 0 and 1 belong to the turned X axis, (cos 45, sin 45, 0), since the matrix is
    // stored column by column.
    EXPECT_NEAR(halfway.m[0], std::cos(kPi / 4), 1e-5f);
    EXPECT_NEAR(halfway.m[1], std::sin(kPi / 4), 1e-5f);
    EXPECT_EQ(animation.transform.GetMatrix().m[15], 1.0f);
}

TEST(AnimationKeyDefaults, ANewKeyHasTheIdentityRotation)
{
    const AnimationKey key;
    EXPECT_EQ(key.GetRotation(), Quaternion(0, 0, 0, 1));
    EXPECT_EQ(key.rotation, Matrix3());
    EXPECT_EQ(key.m_time, 0.0f);
    EXPECT_EQ(key.GetPosition(), Vector3());
}

struct InsertCase {
    const char* name;
    int keyCount;
    unsigned index;
    // The place of the new key: index + 1, or the end of the list if the index is too large. With
    // no keys it is 0.
    int expectedResult;
    // The key count after, and which old key each new key copies.
    std::vector<int> copiedFrom;
};

class AnimationInsertKey : public ::testing::TestWithParam<InsertCase> {};

TEST_P(AnimationInsertKey, InsertsACopy)
{
    const InsertCase& c = GetParam();
    Animation animation;
    // Time i + 1 and x = 10 * i tell the keys apart, so a copy shows its source: {0, 1, 1, 2}
    // means x of 0, 10, 10, 20 and times of 1, 2, 2, 3.
    for (int i = 0; i < c.keyCount; ++i)
        animation.keys.push_back(MakeKey(float(i + 1), float(10 * i), 0, 0));
    animation.Reset();
    animation.Advance(0.5f);
    EXPECT_EQ(animation.InsertKey(c.index), c.expectedResult);
    ASSERT_EQ(animation.keys.size(), c.copiedFrom.size());
    for (std::size_t i = 0; i < c.copiedFrom.size(); ++i) {
        const int from = c.copiedFrom[i];
        const float expectedX = from < 0 ? 0.0f : float(10 * from);
        const float expectedTime = from < 0 ? 0.0f : float(from + 1);
        EXPECT_EQ(animation.keys[i].x, expectedX) << i;
        EXPECT_EQ(animation.keys[i].m_time, expectedTime) << i;
    }
    // Inserting resets the animation to its first key.
    EXPECT_EQ(animation.GetCurrentKeyIndex(), 0u);
    EXPECT_EQ(animation.GetSegmentTime(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Animation, AnimationInsertKey,
                         ::testing::Values(InsertCase{"AfterAValidIndex", 3, 1, 2, {0, 1, 1, 2}},
                                           InsertCase{"AfterTheLastKey", 3, 2, 3, {0, 1, 2, 2}},
                                           InsertCase{"PastTheEndAppendsTheLast", 3, 7, 3, {0, 1, 2, 2}},
                                           InsertCase{"NoKeysAppendsADefaultKey", 0, 0, 0, {-1}}),
                         [](const ::testing::TestParamInfo<InsertCase>& info) { return info.param.name; });

TEST(AnimationRemoveKey, RemovesByIdentityOnly)
{
    Animation animation;
    for (int i = 0; i < 3; ++i)
        animation.keys.push_back(MakeKey(1, float(i), 0, 0));
    animation.Reset();
    animation.Advance(0.5f);
    const AnimationKey equalButOther(animation.keys[1]);
    // The address decides, not the content: an equal key elsewhere removes nothing. The call still
    // resets playback, so the 0.5 s is gone.
    animation.RemoveKey(&equalButOther);
    EXPECT_EQ(animation.keys.size(), 3u);
    EXPECT_EQ(animation.GetSegmentTime(), 0.0f);
    animation.RemoveKey(animation.GetKey(1));
    ASSERT_EQ(animation.keys.size(), 2u);
    EXPECT_EQ(animation.keys[0].x, 0.0f);
    EXPECT_EQ(animation.keys[1].x, 2.0f);
    // The pointer is fetched again for the second call because the remaining key has moved to
    // place 0. Removing the last key also ends the started state.
    animation.RemoveKey(animation.GetKey(0));
    animation.RemoveKey(animation.GetKey(0));
    EXPECT_TRUE(animation.keys.empty());
    EXPECT_FALSE(animation.IsStarted());
}

TEST(AnimationKeysLookup, GetKeyAndTimeUpToKey)
{
    Animation animation;
    animation.keys.push_back(MakeKey(0.5f, 0, 0, 0));
    animation.keys.push_back(MakeKey(1.0f, 0, 0, 0));
    animation.keys.push_back(MakeKey(2.0f, 0, 0, 0));
    EXPECT_EQ(animation.GetKey(2), &animation.keys[2]);
    EXPECT_EQ(animation.GetKey(3), nullptr);
    // The sum includes the key's own time, so key 1 gives 0.5 + 1. A key outside the list is never
    // met, and the sum runs to the end: 0.5 + 1 + 2 = 3.5.
    EXPECT_FLOAT_EQ(animation.GetTimeUpToKey(animation.GetKey(0)), 0.5f);
    EXPECT_FLOAT_EQ(animation.GetTimeUpToKey(animation.GetKey(1)), 1.5f);
    const AnimationKey stranger;
    EXPECT_FLOAT_EQ(animation.GetTimeUpToKey(&stranger), 3.5f);
}

TEST(AnimationCopies, AssignmentResetsButACopyKeepsItsPlace)
{
    Animation animation;
    animation.keys.push_back(MakeKey(1, 0, 0, 0));
    animation.keys.push_back(MakeKey(1, 4, 0, 0));
    animation.BSpline = true;
    animation.Reset();
    animation.Advance(0.5f);

    const Animation copy(animation);
    EXPECT_EQ(copy.GetSegmentTime(), 0.5f);
    EXPECT_EQ(copy.GetNextKeyIndex(), 1u);
    EXPECT_TRUE(copy.BSpline);

    Animation assigned;
    assigned = animation;
    EXPECT_EQ(assigned.keys.size(), 2u);
    EXPECT_TRUE(assigned.BSpline);
    EXPECT_EQ(assigned.GetSegmentTime(), 0.0f);
    EXPECT_EQ(assigned.GetCurrentKeyIndex(), 0u);
    // Assignment takes over the keys, the spline flag and the pose but not the time, so this
    // matrix still shows the source's halfway pose although the segment time reads 0.
    EXPECT_EQ(assigned.transform.GetMatrix(), animation.transform.GetMatrix());
}

} // namespace
