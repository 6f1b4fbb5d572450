/*
 * Answers pixel format requests through the installed chooser, or through a GLX one made on first
 * use when none is installed.
 */
#include "platform/PixelFormatChooser.h"

#include "platform/GlxPixelFormatChooser.h"
#include "platform/LastError.h"

#include <cerrno>

namespace platform {

namespace {
PixelFormatChooser* g_installed = nullptr;
}

PixelFormatChooser& PixelFormatChooser::Current()
{
    if (g_installed)
        return *g_installed;
    static GlxPixelFormatChooser glx;
    return glx;
}

void PixelFormatChooser::SetCurrent(PixelFormatChooser* chooser)
{
    g_installed = chooser;
}

int ChoosePixelFormat(const PixelFormat& format)
{
    PixelFormat single = format;
    // The sample count is dropped before counting, so a request for 4 samples still gives format
    // 1.
    single.samples = 0;
    if (PixelFormatChooser::Current().CountFormats(single) > 0)
        return kSingleSampleFormat;
    LastError::SetWithText(EINVAL, "The display offers no drawable with that pixel format");
    return 0;
}

} // namespace platform
