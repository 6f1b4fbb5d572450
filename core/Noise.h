#pragma once
#include <cmath>
#include <cstdint>

// Deterministic value noise: a hash of the integer lattice, smoothed over the
// neighbours and interpolated linearly, with octave sums and turbulence. No
// state; the same arguments give the same value on every run.
namespace noise_detail {

// Truncation toward zero that stays defined for values beyond the int range
// (and NaN, which gives 0).
inline int32_t Trunc(float v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483648.0f)
        return INT32_MAX;
    if (v <= -2147483648.0f)
        return INT32_MIN;
    return int32_t(v);
}

// p^i by repeated squaring.
inline float Power(float p, int i)
{
    float result = 1.0f;
    for (; i > 0; i >>= 1) {
        if (i & 1)
            result *= p;
        p *= p;
    }
    return result;
}

// A lattice value smoothed over its neighbours: at(dx, dy) is the value dx
// and dy steps away (each -1, 0 or 1).
template <class At>
float Smoothed(const At& at)
{
    const float edges = at(0, 1) + at(0, -1) + at(1, 0) + at(-1, 0);
    const float corners = at(-1, -1) + at(1, -1) + at(-1, 1) + at(1, 1);
    return edges * 0.125f + corners * 0.0625f + at(0, 0) * 0.25f;
}

} // namespace noise_detail

// The lattice value of n, in (-1, 1]. Wrap-around arithmetic on unsigned
// 32 bits: the values of the signed formula without its overflow.
inline float LatticeNoise(uint32_t n)
{
    const uint32_t m = n ^ (n << 13);
    const uint32_t h = (m * (m * m * 15731u + 789221u) - 771171059u) & 0x7fffffffu;
    return float(1.0 - double(h) / 1073741824.0);
}
inline float LatticeNoise2D(int32_t x, int32_t y) { return LatticeNoise(uint32_t(x) + 57u * uint32_t(y)); }

inline float SmoothedNoise2D(float x, float y)
{
    using noise_detail::Trunc;
    const int32_t xs[3] = {Trunc(x - 1.0f), Trunc(x), Trunc(x + 1.0f)};
    const int32_t ys[3] = {Trunc(y - 1.0f), Trunc(y), Trunc(y + 1.0f)};
    return noise_detail::Smoothed([&](int dx, int dy) { return LatticeNoise2D(xs[dx + 1], ys[dy + 1]); });
}

inline float SmoothedNoise1D(float x)
{
    using noise_detail::Trunc;
    return (LatticeNoise(uint32_t(Trunc(x - 1.0f))) + LatticeNoise(uint32_t(Trunc(x + 1.0f)))) * 0.25f +
           LatticeNoise(uint32_t(Trunc(x))) * 0.5f;
}

// Bilinear between the smoothed values of the cell's corners. The cell is
// found by truncation toward zero, so for negative coordinates the fraction
// is negative: cells on both sides of 0 share the boundary.
inline float InterpolatedNoise2D(float x, float y)
{
    const float X0 = float(noise_detail::Trunc(x)), Y0 = float(noise_detail::Trunc(y));
    const float fx = x - X0, fy = y - Y0;
    float s00, s10, s01, s11;
    // Near the origin every neighbour of the cell is exact in float, so the
    // four corners share the 4 x 4 lattice values around the cell: each is
    // hashed once.
    if (std::fabs(X0) < 8388608.0f && std::fabs(Y0) < 8388608.0f) {
        const int32_t cx = int32_t(X0), cy = int32_t(Y0);
        float l[4][4];
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                l[j][i] = LatticeNoise2D(cx - 1 + i, cy - 1 + j);
        const auto smoothed = [&l](int i, int j) {
            return noise_detail::Smoothed([&](int dx, int dy) { return l[j + dy][i + dx]; });
        };
        s00 = smoothed(1, 1);
        s10 = smoothed(2, 1);
        s01 = smoothed(1, 2);
        s11 = smoothed(2, 2);
    } else {
        s00 = SmoothedNoise2D(X0, Y0);
        s10 = SmoothedNoise2D(X0 + 1.0f, Y0);
        s01 = SmoothedNoise2D(X0, Y0 + 1.0f);
        s11 = SmoothedNoise2D(X0 + 1.0f, Y0 + 1.0f);
    }
    return (1.0f - fy) * (s00 * (1.0f - fx) + s10 * fx) + fy * (s01 * (1.0f - fx) + s11 * fx);
}

// Sum over octaves i of InterpolatedNoise2D(x p^i, y p^i) 2^i. With p = 0.5
// each octave samples at half the frequency and counts twice as much. The
// weight 2^i is kept as a float, so many octaves do not overflow.
inline float PerlinNoise2D(float x, float y, float p, int octaves)
{
    float sum = 0.0f, amplitude = 1.0f;
    for (int i = 0; i < octaves; ++i) {
        const float frequency = noise_detail::Power(p, i);
        sum += InterpolatedNoise2D(x * frequency, y * frequency) * amplitude;
        amplitude *= 2.0f;
    }
    return sum;
}

inline float PerlinNoise1D(float x, float p, int octaves)
{
    float sum = 0.0f, amplitude = 1.0f;
    for (int i = 0; i < octaves; ++i) {
        const float position = x * noise_detail::Power(p, i);
        const float X = float(noise_detail::Trunc(position));
        const float v = position - X;
        sum += (SmoothedNoise1D(X) * (1.0f - v) + SmoothedNoise1D(X + 1.0f) * v) * amplitude;
        amplitude *= 2.0f;
    }
    return sum;
}

// count times: |2 PerlinNoise2D(x, y, 0.5, 5) - 1| w, then x and y scaled by
// `scale` and w by `weight`.
inline float Turbulence2D(float x, float y, int count, float scale, float weight)
{
    float sum = 0.0f, w = 1.0f;
    for (int i = 0; i < count; ++i) {
        sum += std::fabs(2.0f * PerlinNoise2D(x, y, 0.5f, 5) - 1.0f) * w;
        x *= scale;
        y *= scale;
        w *= weight;
    }
    return sum;
}
