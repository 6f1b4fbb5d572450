#pragma once
#include <cstdint>

// One colour as four unsigned bytes R, G, B, A, the layout OpenGL reads as
// a GL_UNSIGNED_BYTE colour array.
struct ColorRGBA {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr bool operator==(const ColorRGBA& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const ColorRGBA& o) const { return !(*this == o); }
};
