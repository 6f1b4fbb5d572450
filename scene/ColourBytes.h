#pragma once
#include <cstdint>

// Colour components as effect files give them (floats on a 0 to 255 scale)
// and as vertices carry them (bytes).

// Truncated to a byte; values outside it are held at its ends rather than
// wrapped (and no float outside an int is converted).
inline uint8_t ColourByte(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 255.0f)
        return 255;
    return uint8_t(int(value));
}

// trunc(from + (to - from) t), for t from 0 to 1.
inline uint8_t LerpByte(uint8_t from, uint8_t to, float t)
{
    return uint8_t(int(float(from) + float(int(to) - int(from)) * t));
}
