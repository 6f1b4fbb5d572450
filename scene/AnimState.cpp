/*
 * Turns the seconds spent in a state into one frame, or a pair of frames and a blend factor,
 * wrapping from the last frame back to the loop start and rewinding the caller's time once the
 * range has been passed.
 */
#include "scene/AnimState.h"

#include <cmath>

bool AnimState::ComputeFrame(float& time, int32_t& frame, int32_t& next, float& blend) const
{
    const float rate = framesPerSecond;
    // A rate of 0 would divide 0 by 0 below.
    if (!(time > 0.0f) || frameCount <= 1 || !(rate > 0.0f) || !std::isfinite(rate)) {
        time = 0.0f;
        frame = firstFrame;
        return false;
    }
    const int64_t end = int64_t(firstFrame) + frameCount;
    const int32_t last = int32_t(end - 1);
    // In double, so that a long-held state cannot overflow the conversion.
    const double position = double(rate) * time + firstFrame;
    const int32_t loop = loopFrames < 0 ? 0 : (loopFrames > frameCount ? frameCount : loopFrames);
    if (position >= double(end)) {
        if (loop == 0) {
            frame = last;
            return false;
        }
        // With first frame 0, 10 frames, rate 10 and loop 4, a time of 1.2 is position 12: frame
        // becomes 6, next 7 and time 0.6.
        frame = int32_t(end - loop);
        next = frame + 1;
        time = float(frame - firstFrame) / rate;
        return false;
    }
    frame = int32_t(std::trunc(position));
    next = frame + 1;
    const auto blendOf = [&] {
        const float b = (time - float(frame - firstFrame) / rate) * rate;
        // Rounding in float can push the result slightly above 1, hence the cap.
        return b > 1.0f ? 1.0f : b;
    };
    if (next < end) {
        blend = blendOf();
        return true;
    }
    if (loop == 0)
        return false;
    // The last frame blends into the loop start: in the same example, time 0.95 gives frame 9,
    // next 6 and blend 0.5.
    next = int32_t(end - loop);
    blend = blendOf();
    return true;
}
