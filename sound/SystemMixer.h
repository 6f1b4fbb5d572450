#pragma once
#include "core/String.h"

#include <cstdint>

namespace platform {
class MasterVolume;
}

namespace sound {

// The system master volume (the ALSA mixer here) as the sound manager sees
// it: the value found when the mixer opens is kept and written back when it
// closes; a fraction from 0 to 1 maps linearly onto the control's range.
// Its log lines keep the mixer's design name, "sound::WindowsAudioMixer".
class SystemMixer {
public:
    // Over the given system mixer (not owned).
    explicit SystemMixer(platform::MasterVolume& system);

    // Opens the first mixer device, finds its volume control and saves its
    // value. Without any mixer device it succeeds with no control; false
    // when a device exists but cannot be opened. The window is not used.
    bool Open(void* window);
    bool FindVolumeControl();
    bool GetVolume(int64_t& value);
    bool SetVolume(int64_t value);

    // Sets the control to the fraction v (clamped to 0..1) of its range
    // and logs "sound::WindowsAudioMixer::SetMasterVolume %f".
    void SetMasterVolume(float v);
    // The control's value as a fraction of its range, logged; 1.0 without
    // a control or when it cannot be read.
    float GetMasterVolume();

    // Writes the saved value back and closes the mixer; false when it was
    // never opened.
    bool Close();

    const String& GetLineName() const { return m_lineName; }
    const String& GetControlName() const { return m_controlName; }

private:
    bool HasControl() const { return m_hasControl && m_maximum > m_minimum; }

    platform::MasterVolume& m_system;
    unsigned m_deviceCount = 0;
    bool m_hasHandle = false;
    String m_lineName;
    String m_controlName;
    int64_t m_minimum = 0;
    int64_t m_maximum = 0;
    bool m_hasControl = false;
    int64_t m_savedVolume = 0;
    bool m_hasSavedVolume = false;
    bool m_opened = false;
};

} // namespace sound
