#pragma once
#include "core/Vector2.h"
#include "core/Vector3.h"
#include "render/ColorRGBA.h"

#include <vector>

// The per-vertex arithmetic of the vertex commands, kept apart from the
// command cells so that it can be checked as plain numbers. Every function
// writes into an array the caller keeps from frame to frame: a target of an
// unchanged length is rewritten in place and allocates nothing.
class VertexMath {
public:
    enum WaveFunction { Sin = 0, Square = 1, Sawtooth = 2, Triangle = 3, InverseSawtooth = 4, Noise = 5 };
    // ColorWave channel bits: red is the first byte of the colour.
    enum Channel { Red = 8, Green = 4, Blue = 2, Alpha = 1 };

    // f(x) of a wave function; SIN is sin(3.141592 x) when piScaled, sin(x)
    // otherwise. Values outside the table read as SIN.
    static float Wave(int function, float x, bool piScaled);

    // Adds w to each masked byte of the colour, wrapping modulo 256.
    static void ColorWave(ColorRGBA& color, int mask, float w);

    // dst[i] = src[i] + amplitude f(frequency t + |src[i]| + phase) direction.
    // src and dst may be the same array.
    static void Deform3(const std::vector<Vector3>& src, std::vector<Vector3>& dst, int function,
                        const Vector3& direction, float amplitude, float phase, float frequency, float t);
    static void Deform2(const std::vector<Vector2>& src, std::vector<Vector2>& dst, int function,
                        const Vector2& direction, float amplitude, float phase, float frequency, float t);

    static void Scroll(const std::vector<Vector2>& src, std::vector<Vector2>& dst, float xSpeed, float ySpeed,
                       float t);
    // Turns about the texture centre (0.5, 0.5) by t speed radians.
    static void Rotate(const std::vector<Vector2>& src, std::vector<Vector2>& dst, float speed, float t);
    static void Scale(const std::vector<Vector2>& src, std::vector<Vector2>& dst, float xScale, float yScale);
    static void Translate(const std::vector<Vector2>& src, std::vector<Vector2>& dst, float xOffset, float yOffset);

    // Coordinates of a 2D plus a 1D attenuation texture around the light at
    // `light` (object space) with `range`: the sphere of influence maps to
    // 0..1, centred on 0.5. A range of 0 counts as the smallest positive one.
    static void Attenuation(const std::vector<Vector3>& positions, const Vector3& light, float range,
                            std::vector<Vector2>& uv, std::vector<float>& w);

    // The tangent-space light vector per vertex as a colour, alpha the
    // distance in ranges (wrapping past 255). A normal, tangent or binormal
    // array shorter than the positions reads as zero vectors there.
    static void Dot3Colors(const std::vector<Vector3>& positions, const std::vector<Vector3>& normals,
                           const std::vector<Vector3>& tangents, const std::vector<Vector3>& binormals,
                           const Vector3& light, float range, std::vector<ColorRGBA>& colors);
    // The tangent-space half vector of light and eye per vertex, alpha 255.
    static void SpecularDot3Colors(const std::vector<Vector3>& positions, const std::vector<Vector3>& normals,
                                   const std::vector<Vector3>& tangents, const std::vector<Vector3>& binormals,
                                   const Vector3& light, const Vector3& eye, std::vector<ColorRGBA>& colors);
    // The cosine between the direction to the light and the normal, one value
    // per vertex that has both a position and a normal.
    static void CelShade(const std::vector<Vector3>& positions, const std::vector<Vector3>& normals,
                         const Vector3& light, std::vector<float>& w);

    // 255 (0.5 v + 0.5) truncated, its low 8 bits.
    static unsigned char Encode(float v);
    // v / |v|; the zero vector (no direction) stays zero.
    static Vector3 Unit(const Vector3& v);
};
