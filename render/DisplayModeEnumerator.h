#pragma once
#include "platform/DisplayModes.h"
#include "render/DisplayMode.h"

#include <cstdint>
#include <optional>
#include <vector>

// The display modes of the primary display that the options menu offers:
// near 4:3, no wider than the desktop, at the desktop's refresh rate when
// any mode has it.
class DisplayModeEnumerator {
public:
    explicit DisplayModeEnumerator(platform::DisplayModes& modes = platform::DisplayModes::System());
    DisplayModeEnumerator(const DisplayModeEnumerator&) = delete;
    DisplayModeEnumerator& operator=(const DisplayModeEnumerator&) = delete;

    // The desktop's own mode and the mode in force now; a failed query is
    // logged and stores a zeroed mode. "Registry mode" is the design's name
    // for the desktop's own mode, kept in these names.
    void ReadRegistryMode();
    void ReadCurrentMode();
    // Fills the accepted list; false when there is no display device.
    bool EnumerateDisplayModesToDesktop(uint32_t minWidth, uint32_t minBitsPerPixel);
    // Back to the state after construction.
    void Clear();

    const std::vector<DisplayMode>& GetModes() const { return m_modes; }
    // Null until read.
    const DisplayMode* GetRegistryMode() const { return m_registryMode ? &*m_registryMode : nullptr; }
    const DisplayMode* GetCurrentMode() const { return m_currentMode ? &*m_currentMode : nullptr; }

private:
    // One pass over the device's modes; returns how many it reported.
    uint32_t AcceptModes(uint32_t minWidth, uint32_t minBitsPerPixel, bool matchFrequency);

    std::vector<DisplayMode> m_modes;
    std::optional<DisplayMode> m_registryMode;
    std::optional<DisplayMode> m_currentMode;
    platform::DisplayModes& m_source;
};
