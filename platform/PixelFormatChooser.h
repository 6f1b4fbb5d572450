#pragma once
#include "platform/PixelFormat.h"

namespace platform {

// Answers which drawables the display can make. The stand-ins of
// ChoosePixelFormat and wglChoosePixelFormatARB ask the current chooser, so
// tests can put a fake display in its place.
class PixelFormatChooser {
public:
    virtual ~PixelFormatChooser() = default;
    // How many drawable configurations offer at least what `format` asks
    // (at least that many samples too); 0 when none.
    virtual int CountFormats(const PixelFormat& format) = 0;
    // The sample count of the configuration the display picks for `format`:
    // the fewest at or above the count asked for, which may be more than
    // asked; 0 when nothing matches or the pick has no multisample buffer.
    virtual int FewestSamples(const PixelFormat& format) = 0;

    // The chooser in use: the GLX one unless a test installed another.
    static PixelFormatChooser& Current();
    // Installs a chooser; null restores the GLX one.
    static void SetCurrent(PixelFormatChooser* chooser);
};

// Pixel format numbers as the renderer passes them around: 1 is the
// single-sample format of a descriptor, n >= 2 the same with n samples
// (the count the drawable really has, which may exceed the count asked for).
constexpr int kSingleSampleFormat = 1;
inline int SamplesOfFormat(int format)
{
    return format >= 2 ? format : 0;
}

// ChoosePixelFormat: the number of the single-sample format when the display
// offers one meeting `format`; 0 (last error set) otherwise.
int ChoosePixelFormat(const PixelFormat& format);

} // namespace platform
