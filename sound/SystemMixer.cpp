/*
 * Turns fractions from 0 to 1 into values of the platform's volume control and back. Open takes
 * the handle, finds the control's range and saves the current value; Close writes that value back
 * and lets the handle go. Reads and writes of the control go through GetVolume and SetVolume,
 * which refuse without a handle and a control, so a machine with no mixer device follows the same
 * path with nothing to set.
 */
#include "sound/SystemMixer.h"

#include "core/Log.h"
#include "platform/MasterVolume.h"

#include <string>

namespace sound {

SystemMixer::SystemMixer(platform::MasterVolume& system) : m_system(system) {}

bool SystemMixer::Open(void* /*window*/)
{
    if (m_hasHandle) {
        m_system.Close();
        m_hasHandle = false;
    }
    m_deviceCount = m_system.DeviceCount();
    m_lineName.clear();
    m_controlName.clear();
    m_minimum = 0;
    m_maximum = 0;
    m_hasControl = false;
    m_hasSavedVolume = false;
    if (m_deviceCount >= 1) {
        if (!m_system.Open())
            return false;
        m_hasHandle = true;
    }
    // GetVolume refuses until FindVolumeControl has set m_hasControl, so this order is needed.
    // Without a control nothing is saved, yet Open succeeds.
    FindVolumeControl();
    m_hasSavedVolume = GetVolume(m_savedVolume);
    m_opened = true;
    return true;
}

bool SystemMixer::FindVolumeControl()
{
    m_hasControl = false;
    if (!m_hasHandle)
        return false;
    std::string line;
    std::string control;
    int64_t minimum = 0;
    int64_t maximum = 0;
    if (!m_system.FindVolumeControl(line, control, minimum, maximum))
        return false;
    m_lineName = line;
    m_controlName = control;
    m_minimum = minimum;
    m_maximum = maximum;
    m_hasControl = true;
    return true;
}

bool SystemMixer::GetVolume(int64_t& value)
{
    if (!m_hasHandle || !m_hasControl)
        return false;
    return m_system.GetVolume(value);
}

bool SystemMixer::SetVolume(int64_t value)
{
    if (!m_hasHandle || !m_hasControl)
        return false;
    return m_system.SetVolume(value);
}

void SystemMixer::SetMasterVolume(float v)
{
    if (HasControl()) {
        // Worked out in double and 64 bits: no wrap for ranges below 0 or
        // fractions outside 0..1.
        double fraction = v;
        // The negated test also turns NaN, which fails every comparison, into 0.
        if (!(fraction >= 0.0))
            fraction = 0.0;
        else if (fraction > 1.0)
            fraction = 1.0;
        // For a range of -100 to 100, v = 0.25 gives -100 + 50 = -50.
        SetVolume(m_minimum + static_cast<int64_t>(fraction * static_cast<double>(m_maximum - m_minimum)));
    }
    Log::Printf("sound::WindowsAudioMixer::SetMasterVolume %f", v);
}

float SystemMixer::GetMasterVolume()
{
    int64_t value = 0;
    if (!HasControl() || !GetVolume(value))
        return 1.0f;
    // HasControl requires the maximum to lie above the minimum, so the divisor is not zero.
    double fraction = static_cast<double>(value - m_minimum) / static_cast<double>(m_maximum - m_minimum);
    if (fraction < 0.0)
        fraction = 0.0;
    else if (fraction > 1.0)
        fraction = 1.0;
    Log::Printf("sound::WindowsAudioMixer::GetMasterVolume %f  ( %d, %d )", fraction, static_cast<int>(m_maximum),
                static_cast<int>(m_minimum));
    return static_cast<float>(fraction);
}

bool SystemMixer::Close()
{
    if (!m_opened)
        return false;
    // Only a value that was really read is put back.
    if (m_hasSavedVolume)
        SetVolume(m_savedVolume);
    // Closed only after the write-back, since SetVolume refuses once m_hasHandle is false.
    if (m_hasHandle) {
        m_system.Close();
        m_hasHandle = false;
    }
    m_hasControl = false;
    m_opened = false;
    return true;
}

} // namespace sound
