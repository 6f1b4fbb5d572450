#pragma once
#include <cstdint>

namespace platform {

// One display mode as the renderer records it: colour depth in bits (bytes
// per pixel x 8, so a 24-bit X visual with 4-byte pixels counts as 32), size
// in pixels and refresh rate in Hz (0 when the display does not say).
struct DisplayModeInfo {
    uint32_t bitsPerPixel = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t frequency = 0;

    bool operator==(const DisplayModeInfo& o) const
    {
        return bitsPerPixel == o.bitsPerPixel && width == o.width && height == o.height && frequency == o.frequency;
    }
};

// The modes of the primary display. Each query sets the last error when it
// fails. Tests put a fake list in its place.
class DisplayModes {
public:
    virtual ~DisplayModes() = default;
    // Whether there is a primary display device at all.
    virtual bool HasPrimaryDevice() = 0;
    // The desktop's own mode, and the mode in force now.
    virtual bool RegistryMode(DisplayModeInfo& mode) = 0;
    virtual bool CurrentMode(DisplayModeInfo& mode) = 0;
    // Mode number `index`; false past the last one, which leaves the last
    // error as it was.
    virtual bool Mode(uint32_t index, DisplayModeInfo& mode) = 0;

    // Whether the display offers exactly this mode (a frequency of 0 matches
    // any): the test a fullscreen switch must pass.
    bool Offers(const DisplayModeInfo& mode);

    // The display of the program: SDL's display 0.
    static DisplayModes& System();
};

} // namespace platform
