#pragma once
#include "platform/PixelFormatChooser.h"

namespace platform {

// Counts the GLX frame-buffer configurations of the X display ($DISPLAY)
// that can draw to a window with the format. Without an X display (another
// video back end) only the single-sample format is assumed to exist, which
// SDL then chooses itself.
class GlxPixelFormatChooser final : public PixelFormatChooser {
public:
    int CountFormats(const PixelFormat& format) override;
    int FewestSamples(const PixelFormat& format) override;

private:
    // Runs glXChooseFBConfig for the format; `samples` (may be null) gets
    // the sample count of the first, best-matching configuration.
    static int Choose(const PixelFormat& format, int* samples);
};

} // namespace platform
