/*
 * Builds a list of display modes by filtering what the device reports against the desktop's own
 * mode. An enumeration first stores the registry and current modes, then walks the device's modes
 * by index, and walks them again without the refresh-rate test if the first pass accepted nothing.
 * AcceptModes dereferences the registry mode, so ReadRegistryMode has to run before it.
 */
#include "render/DisplayModeEnumerator.h"

#include "core/Log.h"

#include <cmath>

namespace {

DisplayMode ModeOf(const platform::DisplayModeInfo& info)
{
    DisplayMode mode;
    mode.bitsPerPixel = info.bitsPerPixel;
    mode.width = info.width;
    mode.height = info.height;
    mode.frequency = info.frequency;
    return mode;
}

// Display mode lists are short; the bound keeps a broken driver from
// holding the options menu forever.
constexpr uint32_t kMaxModes = 4096;

} // namespace

DisplayModeEnumerator::DisplayModeEnumerator(platform::DisplayModes& modes) : m_source(modes) {}

void DisplayModeEnumerator::ReadRegistryMode()
{
    m_source.HasPrimaryDevice();
    platform::DisplayModeInfo info;
    if (!m_source.RegistryMode(info)) {
        Log::WriteLastError("EnumDisplaySettingsEx(ddevice.DeviceName, ENUM_REGISTRY_SETTINGS, &devMode, NULL);");
        // A zeroed mode has width 0, which makes AcceptModes turn down every mode, so the list
        // stays empty after a failed query.
        info = platform::DisplayModeInfo{};
    }
    m_registryMode = ModeOf(info);
}

void DisplayModeEnumerator::ReadCurrentMode()
{
    m_source.HasPrimaryDevice();
    platform::DisplayModeInfo info;
    if (!m_source.CurrentMode(info)) {
        Log::WriteLastError("EnumDisplaySettingsEx(ddevice.DeviceName, ENUM_CURRENT_SETTINGS, &devMode, NULL);");
        info = platform::DisplayModeInfo{};
    }
    m_currentMode = ModeOf(info);
}

uint32_t DisplayModeEnumerator::AcceptModes(uint32_t minWidth, uint32_t minBitsPerPixel, bool matchFrequency)
{
    const DisplayMode& desktop = *m_registryMode;
    platform::DisplayModeInfo info;
    uint32_t index = 0;
    for (; index < kMaxModes && m_source.Mode(index, info); ++index) {
        if (info.bitsPerPixel < minBitsPerPixel || info.width < minWidth || info.width > desktop.width)
            continue;
        if (matchFrequency && info.frequency != desktop.frequency)
            continue;
        // Drops square and portrait modes, and a height of 0 before it can reach the division.
        if (info.width <= info.height || info.height == 0)
            continue;
        const float ratio = static_cast<float>(info.width) / static_cast<float>(info.height);
        // Keeps ratios from about 1.233 to 1.433: 1024 x 768 gives 1.333 and 1280 x 1024 gives
        // 1.25, while 1280 x 800 gives 1.6 and is dropped.
        if (!(std::fabs(ratio - 1.3333334f) < 0.1f))
            continue;
        m_modes.push_back(ModeOf(info));
        Log::Printf("Bpp = %d  Size = %d x %d  Freq = %d", static_cast<int>(info.bitsPerPixel),
                    static_cast<int>(info.width), static_cast<int>(info.height), static_cast<int>(info.frequency));
    }
    // Counts the modes looked at, including the rejected ones.
    return index;
}

bool DisplayModeEnumerator::EnumerateDisplayModesToDesktop(uint32_t minWidth, uint32_t minBitsPerPixel)
{
    if (!m_source.HasPrimaryDevice()) {
        Log::Write(" DisplayModeEnumerator::EnumerateDisplayModesToDesktop : EnumDisplayDevices");
        return false;
    }
    ReadRegistryMode();
    ReadCurrentMode();
    m_modes.clear();
    Log::Write("");
    Log::Write("*** DISPLAY MODES ***");
    const uint32_t reported = AcceptModes(minWidth, minBitsPerPixel, true);
    Log::Printf("*** Num modes = %d", static_cast<int>(reported));
    if (m_modes.empty()) {
        Log::Write("*** Trying any Hz mode ***");
        // The list is still empty here, so this pass cannot add a mode twice.
        AcceptModes(minWidth, minBitsPerPixel, false);
    }
    Log::Write("*** END DISPLAY MODES ***");
    return true;
}

void DisplayModeEnumerator::Clear()
{
    m_modes.clear();
    m_registryMode.reset();
    m_currentMode.reset();
}
