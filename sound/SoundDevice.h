#pragma once

#include <AL/alc.h>

// The program's one OpenAL device and context. The object lives for the
// whole run; the view opens it after the window exists and closes it at
// shutdown, and its destructor closes whatever is still open at exit.
class SoundDevice {
public:
    // The global device; the first call builds it.
    static SoundDevice& Get();

    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Opens the default device, makes a context on it current and sets the
    // inverse distance model; true when all that raised no OpenAL error.
    // A device already open is closed first.
    bool Open();
    // Destroys the context and closes the device, where there are any.
    void Close();

    bool IsReady() const { return m_ready; }

    // Counts the openings of the program. Buffers and sources remember the
    // opening they were made in, so that names of a closed device are never
    // deleted in a later one, where the same numbers name other objects.
    static unsigned Generation();

private:
    SoundDevice() = default;

    ALCcontext* m_context = nullptr;
    ALCdevice* m_device = nullptr;
    bool m_ready = false;
    bool m_alut = false;
};
