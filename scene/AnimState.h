#pragma once
#include "core/String.h"

#include <cstdint>

// One named animation state: a range of frames of the bone tracks played at
// a frame rate, whose last `loopFrames` frames repeat (0: the last frame is
// held).
class AnimState {
public:
    AnimState() = default;
    AnimState(const String& stateName, int32_t first, int32_t count, float rate, int32_t loop)
        : firstFrame(first), frameCount(count), framesPerSecond(rate), loopFrames(loop), name(stateName)
    {
    }

    // The frame to show after `time` seconds in the state. True: blend
    // `frame` towards `next` by `blend`; false: show `frame` alone (`next`
    // and `blend` may be untouched). Past the end the time may be rewound
    // to the loop start. A state of at most one frame, a time of 0 or less
    // and a rate that is not positive show the first frame.
    bool ComputeFrame(float& time, int32_t& frame, int32_t& next, float& blend) const;

    int32_t firstFrame = 0;
    int32_t frameCount = 0;
    float framesPerSecond = 0.0f;
    int32_t loopFrames = 0;
    String name;
};
