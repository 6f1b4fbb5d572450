/*
 * Turns arrays of positions, texture coordinates and light data into new per-vertex values,
 * keeping no state of its own between calls. The deforming functions take their displacement from
 * Wave, and the time-driven ones work from the absolute time t and the source array, so nothing
 * accumulates while source and target are different arrays. Computed colour bytes pass through
 * LowByte, directly or by way of Encode, and so wrap instead of clamping. The coordinate and
 * deformation functions resize the target and write by index, while the lighting ones clear it and
 * append.
 */
#include "render/VertexMath.h"

#include "core/Noise.h"

#include <cmath>
#include <cstdint>

namespace {

// The float nearest 3.141592, not pi: waves have always used this factor.
constexpr float kWavePi = 3.141592f;
// Below this a light's range would turn distances into infinities.
constexpr float kSmallestRange = 1e-6f;

// The low 8 bits of a value truncated toward zero; values beyond the range
// of an integer (never produced by finite inputs of sane size) read as 0.
unsigned char LowByte(float v)
{
    // The negated comparison is also true for NaN, which a plain >= test would let through.
    // 2147483520 is the largest float below 2^31, so the cast to int32_t below stays defined.
    if (!(std::fabs(v) < 2147483520.0f))
        return 0;
    // Going through a signed integer makes negative values wrap as well: -6 becomes 250.
    return static_cast<unsigned char>(static_cast<uint32_t>(static_cast<int32_t>(v)) & 0xFFu);
}

// A missing entry reads as the zero vector, whose dot product is 0, so Encode turns it into the
// mid value 127.
Vector3 At(const std::vector<Vector3>& a, size_t i) { return i < a.size() ? a[i] : Vector3(); }

} // namespace

float VertexMath::Wave(int function, float x, bool piScaled)
{
    // Truncation is toward zero, so a negative x has a negative fraction: -1.25 splits into -1 and
    // -0.25, and Sawtooth then returns -0.25. For x of 0 or more the square, triangle and both
    // sawtooth shapes stay within 0..1.
    const float whole = std::trunc(x);
    const float fraction = x - whole;
    const bool odd = std::fmod(whole, 2.0f) != 0.0f;
    switch (function) {
    case Square:
        return odd ? 1.0f : 0.0f;
    case Sawtooth:
        return fraction;
    case Triangle:
        // Falls from 1 to 0 over an even unit and climbs back over the odd one: 0.25 gives 0.75,
        // 1.25 gives 0.25.
        return odd ? fraction : 1.0f - fraction;
    case InverseSawtooth:
        return 1.0f - fraction;
    case Noise:
        return PerlinNoise1D(x, 0.5f, 10);
    default:
        return piScaled ? std::sin(kWavePi * x) : std::sin(x);
    }
}

// Maps -1..1 onto a byte: -1 gives 0, 0 gives 127 and 1 gives 255. Input has to stay in that
// range, since 1.01 gives 256, which wraps to 0.
unsigned char VertexMath::Encode(float v) { return LowByte(255.0f * (0.5f * v + 0.5f)); }

Vector3 VertexMath::Unit(const Vector3& v)
{
    Vector3 u = v;
    u.Normalize();
    return u;
}

void VertexMath::ColorWave(ColorRGBA& color, int mask, float w)
{
    // The sum is truncated after adding, so 250 with w = 10 becomes 4, and a w of 0.9 leaves the
    // byte as it was.
    auto add = [w](uint8_t& b) { b = LowByte(static_cast<float>(b) + w); };
    if (mask & Red)
        add(color.r);
    if (mask & Green)
        add(color.g);
    if (mask & Blue)
        add(color.b);
    if (mask & Alpha)
        add(color.a);
}

void VertexMath::Deform3(const std::vector<Vector3>& src, std::vector<Vector3>& dst, int function,
                         const Vector3& direction, float amplitude, float phase, float frequency, float t)
{
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        // Copied before dst[i] is written, because dst may be src. The distance from the origin
        // shifts the wave, so points equally far out move together: with Square, amplitude 2,
        // phase 0 and t = 0, a point at distance 3 moves by 2 times direction.
        const Vector3 p = src[i];
        const float w = amplitude * Wave(function, frequency * t + p.Length() + phase, false);
        dst[i] = p + direction * w;
    }
}

void VertexMath::Deform2(const std::vector<Vector2>& src, std::vector<Vector2>& dst, int function,
                         const Vector2& direction, float amplitude, float phase, float frequency, float t)
{
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        const Vector2 p = src[i];
        // Unlike Deform3 this asks for the pi-scaled sine, so a full sine cycle spans about 2
        // units of the argument here and about 6.28 there. The other wave functions ignore the
        // flag.
        const float w = amplitude * Wave(function, frequency * t + p.Length() + phase, true);
        dst[i] = Vector2(p.x + direction.x * w, p.y + direction.y * w);
    }
}

void VertexMath::Scroll(const std::vector<Vector2>& src, std::vector<Vector2>& dst, float xSpeed, float ySpeed,
                        float t)
{
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i)
        dst[i] = Vector2(src[i].x + t * xSpeed, src[i].y + t * ySpeed);
}

void VertexMath::Rotate(const std::vector<Vector2>& src, std::vector<Vector2>& dst, float speed, float t)
{
    const float a = t * speed;
    const float c = std::cos(a), n = std::sin(a);
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        // Both components are read before the write, which keeps the turn correct when src and dst
        // are one array. A quarter turn takes (1, 0.5) to (0.5, 1).
        const float u = src[i].x - 0.5f, v = src[i].y - 0.5f;
        dst[i] = Vector2(u * c - v * n + 0.5f, u * n + v * c + 0.5f);
    }
}

void VertexMath::Scale(const std::vector<Vector2>& src, std::vector<Vector2>& dst, float xScale, float yScale)
{
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i)
        dst[i] = Vector2(src[i].x * xScale, src[i].y * yScale);
}

void VertexMath::Translate(const std::vector<Vector2>& src, std::vector<Vector2>& dst, float xOffset, float yOffset)
{
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i)
        dst[i] = Vector2(src[i].x + xOffset, src[i].y + yOffset);
}

void VertexMath::Attenuation(const std::vector<Vector3>& positions, const Vector3& light, float range,
                             std::vector<Vector2>& uv, std::vector<float>& w)
{
    const float r = std::fabs(range) < kSmallestRange ? kSmallestRange : range;
    const size_t n = positions.size(); // read first: positions may be a target's own storage
    uv.clear();
    w.clear();
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = positions[i];
        // With the light at x = 10 and a range of 5, x = 5 gives 0, x = 10 gives 0.5 and x = 15
        // gives 1; points farther away fall outside 0..1.
        uv.emplace_back(((p.x - light.x) / r + 1.0f) * 0.5f, ((p.y - light.y) / r + 1.0f) * 0.5f);
        w.push_back(((p.z - light.z) / r + 1.0f) * 0.5f);
    }
}

void VertexMath::Dot3Colors(const std::vector<Vector3>& positions, const std::vector<Vector3>& normals,
                            const std::vector<Vector3>& tangents, const std::vector<Vector3>& binormals,
                            const Vector3& light, float range, std::vector<ColorRGBA>& colors)
{
    const float r = std::fabs(range) < kSmallestRange ? kSmallestRange : range;
    colors.clear();
    for (size_t i = 0; i < positions.size(); ++i) {
        const Vector3 d = light - positions[i];
        const float distance = d.Length();
        const Vector3 unit = d.Divide(distance);
        ColorRGBA c;
        c.r = Encode(Vector3::Dot(unit, At(tangents, i)));
        c.g = Encode(Vector3::Dot(unit, At(binormals, i)));
        c.b = Encode(Vector3::Dot(unit, At(normals, i)));
        // Half the range gives 127 and the full range 255; one and a half ranges give 382, which
        // wraps to 126.
        c.a = LowByte(255.0f * distance / r);
        colors.push_back(c);
    }
}

void VertexMath::SpecularDot3Colors(const std::vector<Vector3>& positions, const std::vector<Vector3>& normals,
                                    const std::vector<Vector3>& tangents, const std::vector<Vector3>& binormals,
                                    const Vector3& light, const Vector3& eye, std::vector<ColorRGBA>& colors)
{
    colors.clear();
    for (size_t i = 0; i < positions.size(); ++i) {
        const Vector3 v = Unit(eye - positions[i]);
        const Vector3 l = Unit(light - positions[i]);
        // Both directions are brought to unit length before they are added, otherwise the farther
        // of light and eye would pull the half vector towards itself.
        const Vector3 h = Unit(l + v);
        ColorRGBA c;
        c.r = Encode(Vector3::Dot(h, At(tangents, i)));
        c.g = Encode(Vector3::Dot(h, At(binormals, i)));
        c.b = Encode(Vector3::Dot(h, At(normals, i)));
        c.a = 255;
        colors.push_back(c);
    }
}

void VertexMath::CelShade(const std::vector<Vector3>& positions, const std::vector<Vector3>& normals,
                          const Vector3& light, std::vector<float>& w)
{
    // The shorter array sets the length of w, which can therefore hold fewer values than there are
    // positions. Results are not clamped: a normal facing away from the light gives a negative
    // value.
    const size_t n = positions.size() < normals.size() ? positions.size() : normals.size();
    w.clear();
    for (size_t i = 0; i < n; ++i)
        w.push_back(Vector3::Dot(Unit(light - positions[i]), normals[i]));
}
