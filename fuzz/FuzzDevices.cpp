/*
 * Each function-local static keeps the outcome of its first call, so a device that failed to open
 * is not tried again in that process.
 */
#include "fuzz/FuzzDevices.h"

#include "render/OGL.h"
#include "sound/SoundDevice.h"

#include <cstdlib>

bool FuzzOpenGl()
{
    static const bool ready = [] {
        const char* display = std::getenv("DISPLAY");
        return display && *display &&
               rnd::OGL::GetInstance().Initiate("Vorlix fuzz", 64, 64, 32, false, 0, 0, 101).empty();
    }();
    return ready;
}

bool FuzzSoundDevice()
{
    static const bool ready = [] {
        setenv("ALSOFT_DRIVERS", "null", 0);
        return SoundDevice::Get().Open();
    }();
    return ready;
}
