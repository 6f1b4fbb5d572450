#pragma once
#include "core/Transform.h"
#include "core/XMLSerializable.h"
#include "game/AnimationKey.h"

#include <cstddef>
#include <vector>

// A looping keyframe animation: the transform moves from key to key, each
// segment taking the time stored in the key it ends at. The position follows
// straight lines or a uniform cubic B-spline, the rotation a slerp.
class Animation : public XMLSerializable {
public:
    // A key position that names no key: the animation has not been started
    // or has no keys.
    static constexpr std::size_t kEnd = static_cast<std::size_t>(-1);

    Animation();
    // A faithful copy, position in the keys included.
    Animation(const Animation& other);
    // Copies the transform, the segment time, BSpline and the keys, then
    // resets.
    Animation& operator=(const Animation& other);
    ~Animation() override = default;

    // Back to the first key (current the first, next the second, or the
    // first again for a single key), segment time 0; not started without
    // keys. The transform is not recomputed.
    void Reset();
    // Recomputes the transform from the current keys and segment time.
    void UpdateTransform();
    // Moves on by dt seconds, passing at most one key. False when the call
    // only started an animation that had not been started.
    bool Advance(float dt);
    // Puts the animation at `time` seconds from its start, wrapped to the
    // loop, and recomputes the transform.
    void SetTime(float time);

    // Null when the index is not less than the key count.
    AnimationKey* GetKey(unsigned index);
    const AnimationKey* GetKey(unsigned index) const;
    // The summed key times from the first key up to and including `key`;
    // the sum over all keys when `key` is none of them.
    float GetTimeUpToKey(const AnimationKey* key) const;
    // With a valid index inserts a copy of that key after it and returns
    // index + 1; otherwise appends a copy of the last key (a default key when
    // there is none) and returns its index. Then resets.
    int InsertKey(unsigned index);
    // Removes the key that is that very object, if any; then resets.
    void RemoveKey(const AnimationKey* key);

    // The key positions; kEnd (or any value past the keys) names no key.
    std::size_t GetCurrentKeyIndex() const { return currentKey; }
    std::size_t GetNextKeyIndex() const { return nextKey; }
    float GetSegmentTime() const { return segmentTime; }
    bool IsStarted() const { return IsKey(currentKey) && IsKey(nextKey); }

    std::vector<AnimationKey> keys;
    // The current placement the animation gives.
    Transform transform;
    bool BSpline = false;

private:
    void Bind();
    bool IsKey(std::size_t position) const { return position < keys.size(); }
    std::size_t After(std::size_t position) const { return (position + 1) % keys.size(); }
    Vector3 SplinePoint(float s) const;

    float segmentTime = 0.0f;
    std::size_t currentKey = kEnd;
    std::size_t nextKey = kEnd;
};
