#pragma once
#include <cstdint>

// One display mode: colour depth in bits per pixel, size in pixels, refresh
// rate in Hz.
struct DisplayMode {
    uint32_t bitsPerPixel = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t frequency = 0;
};
