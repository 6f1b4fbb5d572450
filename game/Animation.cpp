/*
 * Plays a looping or stepped path through key frames and keeps the resulting placement in
 * transform. The state is a segment, currentKey to nextKey, and the time spent in it; a key's
 * m_time is the length of the segment that leads to it. Advance() moves this state by a frame and
 * SetTime() finds it for a given time, and both then call UpdateTransform() to blend the two keys.
 * Changes to the key list rewind through Reset(), since the indices may no longer fit.
 */
#include "game/Animation.h"

#include "core/XMLObjectList.h"

#include <cmath>

namespace {
// A time this close past a key's end still counts as that key's segment.
constexpr float kKeyTolerance = 0.01f;
// Whole periods taken off a time one by one before the remainder is used.
constexpr int kMaxWrapSteps = 4096;
}

Animation::Animation() : XMLSerializable("animation")
{
    Bind();
    Reset();
}

// Binds its own members, then takes over the playback position too, so a copy goes on from where
// the other stands. Assignment rewinds instead.
Animation::Animation(const Animation& other) : XMLSerializable(other)
{
    Bind();
    keys = other.keys;
    transform = other.transform;
    BSpline = other.BSpline;
    segmentTime = other.segmentTime;
    currentKey = other.currentKey;
    nextKey = other.nextKey;
}

Animation& Animation::operator=(const Animation& other)
{
    // Self-assignment still rewinds, as any other assignment does.
    if (this == &other) {
        Reset();
        return *this;
    }
    XMLSerializable::operator=(other);
    transform = other.transform;
    segmentTime = other.segmentTime;
    BSpline = other.BSpline;
    keys = other.keys;
    Reset();
    return *this;
}

void Animation::Bind()
{
    AddProperty("keyframes", std::make_unique<XMLObjectList<AnimationKey, std::vector<AnimationKey>>>(&keys, "key"));
    AddBool("BSpline", &BSpline, false);
}

// Leaves transform as it was; SetTime() calls UpdateTransform() afterwards for that reason. A
// single key becomes both ends of its segment.
void Animation::Reset()
{
    segmentTime = 0.0f;
    if (keys.empty()) {
        currentKey = kEnd;
        nextKey = kEnd;
        return;
    }
    currentKey = 0;
    nextKey = keys.size() > 1 ? 1 : 0;
}

// Uniform cubic B-spline over four successive keys, with weights that add up to 1. At s = 0 they
// are 1/6, 4/6, 1/6 and 0, at s = 1 they are 0, 1/6, 4/6 and 1/6, so the path is drawn towards the
// keys without having to pass through them.
Vector3 Animation::SplinePoint(float s) const
{
    const std::size_t i1 = After(currentKey);
    const std::size_t i2 = After(i1);
    const std::size_t i3 = After(i2);
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float u = 1.0f - s;
    const float b0 = u * u * u / 6.0f;
    const float b1 = (3.0f * s3 - 6.0f * s2 + 4.0f) / 6.0f;
    const float b2 = (-3.0f * s3 + 3.0f * s2 + 3.0f * s + 1.0f) / 6.0f;
    const float b3 = s3 / 6.0f;
    return keys[currentKey].GetPosition() * b0 + keys[i1].GetPosition() * b1 + keys[i2].GetPosition() * b2 +
           keys[i3].GetPosition() * b3;
}

void Animation::UpdateTransform()
{
    Matrix4& matrix = transform.GetMatrix();
    if (!IsStarted()) {
        matrix.SetIdentity();
        return;
    }
    const AnimationKey& from = keys[currentKey];
    const AnimationKey& to = keys[nextKey];
    Vector3 position;
    Vector3 angles;
    Quaternion rotation;
    // A segment without length would divide by zero below, so it takes the target key as it is.
    if (to.m_time <= 0.0f) {
        position = to.GetPosition();
        angles = to.GetAngles();
        rotation = to.GetRotation();
    } else {
        float s = segmentTime / to.m_time;
        if (s > 1.0f)
            s = 1.0f;
        position = BSpline ? SplinePoint(s) : Vector3::Lerp(from.GetPosition(), to.GetPosition(), s);
        rotation = Quaternion::Slerp(from.GetRotation(), to.GetRotation(), s);
        angles = Vector3::Lerp(from.GetAngles(), to.GetAngles(), s);
    }
    // The quaternion fills the matrix first and the angle turns are added to it. Turns do not
    // commute, so their order matters; note that angles.x turns about Y and angles.y about X.
    rotation.ToMatrix(matrix);
    transform.RotateY(angles.x);
    transform.RotateX(angles.y);
    transform.RotateZ(angles.z);
    transform.SetPosition(position);
}

bool Animation::Advance(float dt)
{
    // Without a next key the call only rewinds to the first segment and reports false; transform
    // keeps its last value.
    if (!IsKey(nextKey)) {
        if (!keys.empty()) {
            currentKey = 0;
            nextKey = keys.size() > 1 ? 1 : 0;
        }
        return false;
    }
    // A broken frame time must not turn the whole animation into NaN.
    if (std::isfinite(dt))
        segmentTime += dt;
    const float length = keys[nextKey].m_time;
    // The excess carries over: 1.3 in a segment of length 1 leaves 0.3 in the next. At most one
    // key is passed per call, so a long frame catches up over several calls.
    if (segmentTime > length) {
        segmentTime -= length;
        currentKey = nextKey;
        nextKey = After(nextKey);
    }
    UpdateTransform();
    return true;
}

void Animation::SetTime(float time)
{
    if (time == 0.0f || !std::isfinite(time)) {
        Reset();
        UpdateTransform();
        return;
    }
    float total = 0.0f;
    for (const AnimationKey& key : keys)
        total += key.m_time;
    // The time is wrapped by whole periods. Subtracting them one at a time
    // never ends when the period is tiny next to the time (the float does not
    // change), so past a bound the remainder is taken directly; it lands in
    // the same range, (tolerance, total + tolerance].
    if (total > 0.0f) {
        int steps = 0;
        // With key times 0, 1 and 2 the period is 3, and 7.5 becomes 1.5. The walk below then
        // takes off 0 and 1, which gives currentKey 1 and segmentTime 0.5. A time of exactly 3 is
        // not wrapped and shows the end of the period, not its start.
        while (time - total > kKeyTolerance && steps < kMaxWrapSteps) {
            time -= total;
            ++steps;
        }
        if (time - total > kKeyTolerance) {
            double rest = std::fmod(double(time) - kKeyTolerance, double(total));
            // A remainder of zero means the end of a period, as the subtraction would have left
            // it.
            if (rest <= 0.0)
                rest += total;
            time = float(rest + kKeyTolerance);
        }
    }
    segmentTime = 0.0f;
    std::size_t i = 0;
    while (i < keys.size() && time - keys[i].m_time > kKeyTolerance) {
        time -= keys[i].m_time;
        ++i;
    }
    if (i < keys.size()) {
        currentKey = i == 0 ? 0 : i - 1;
        nextKey = After(currentKey);
        segmentTime = time;
    }
    UpdateTransform();
}

// The pointer leads into the vector, so inserting or removing keys can invalidate it.
AnimationKey* Animation::GetKey(unsigned index)
{
    return index < keys.size() ? &keys[index] : nullptr;
}

const AnimationKey* Animation::GetKey(unsigned index) const
{
    return index < keys.size() ? &keys[index] : nullptr;
}

// Includes the key's own time and finds the key by address. A pointer that is not in this list
// gives the whole period.
float Animation::GetTimeUpToKey(const AnimationKey* key) const
{
    float sum = 0.0f;
    for (const AnimationKey& k : keys) {
        sum += k.m_time;
        if (&k == key)
            break;
    }
    return sum;
}

// Duplicates the key at index and returns where the copy stands: index 1 gives 2. An index past
// the end duplicates the last key, or adds a default one to an empty list.
int Animation::InsertKey(unsigned index)
{
    int result;
    if (index < keys.size()) {
        const AnimationKey copy(keys[index]);
        keys.insert(keys.begin() + index + 1, copy);
        result = int(index) + 1;
    } else {
        const AnimationKey copy = keys.empty() ? AnimationKey() : keys.back();
        keys.push_back(copy);
        result = int(keys.size()) - 1;
    }
    Reset();
    return result;
}

// Matches by address; a key from elsewhere removes nothing, but playback is still rewound.
void Animation::RemoveKey(const AnimationKey* key)
{
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        if (&*it == key) {
            keys.erase(it);
            break;
        }
    }
    Reset();
}
