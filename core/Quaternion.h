#pragma once
#include "core/Matrix3.h"
#include "core/Matrix4.h"
#include "core/Vector3.h"

#include <cmath>

// A rotation as four floats, w the scalar part; (0, 0, 0, 1) is no rotation.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    void Assign(float xValue, float yValue, float zValue, float wValue)
    {
        x = xValue;
        y = yValue;
        z = zValue;
        w = wValue;
    }
    void Assign(const Quaternion& q) { *this = q; }

    // out = q s, all four components.
    static void Scale(const Quaternion& q, Quaternion& out, float s) { out.Assign(q.x * s, q.y * s, q.z * s, q.w * s); }
    static constexpr Quaternion Scale(const Quaternion& q, float s) { return Quaternion(q.x * s, q.y * s, q.z * s, q.w * s); }
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    // Writes the rotation of this unit quaternion into out's rotation part;
    // out's other seven elements (translation, last row) are kept.
    void ToMatrix(Matrix4& out) const
    {
        float* m = out.m;
        m[0] = 1.0f - 2.0f * y * y - 2.0f * z * z;
        m[1] = 2.0f * (x * y + z * w);
        m[2] = 2.0f * (x * z - y * w);
        m[4] = 2.0f * (x * y - z * w);
        m[5] = 1.0f - 2.0f * x * x - 2.0f * z * z;
        m[6] = 2.0f * (y * z + x * w);
        m[8] = 2.0f * (x * z + y * w);
        m[9] = 2.0f * (y * z - x * w);
        m[10] = 1.0f - 2.0f * x * x - 2.0f * y * y;
    }
    static void ToMatrix(const Quaternion& q, Matrix4& out) { q.ToMatrix(out); }

    // Reads a rotation matrix. Keep this exactly as it stands: its main
    // branch gives the conjugate of the quaternion whose ToMatrix is M (so
    // ToMatrix(FromMatrix(M)) is M transposed, and 90 degrees about Z gives
    // z = -0.7071). The animation keys, the editor and the texture scripts
    // read and write rotations through this convention, so it stays.
    void FromMatrix(const Matrix3& r)
    {
        const float* m = r.m;
        const float t = m[0] + m[4] + m[8] + 1.0f;
        if (t > 1e-7f) {
            const float s = 0.5f / std::sqrt(t);
            w = 0.25f / s;
            x = (m[7] - m[5]) * s;
            y = (m[2] - m[6]) * s;
            z = (m[3] - m[1]) * s;
        } else if (m[0] > m[4] && m[0] > m[8]) {
            const float s = 2.0f * std::sqrt(1.0f + m[0] - m[4] - m[8]);
            x = 0.25f * s;
            y = (m[3] + m[1]) / s;
            z = (m[6] + m[2]) / s;
            w = (m[5] - m[7]) / s;
        } else if (m[4] > m[8]) {
            const float s = 2.0f * std::sqrt(1.0f + m[4] - m[0] - m[8]);
            x = (m[3] + m[1]) / s;
            y = 0.25f * s;
            z = (m[7] + m[5]) / s;
            w = (m[2] - m[6]) / s;
        } else {
            const float s = 2.0f * std::sqrt(1.0f + m[8] - m[0] - m[4]);
            x = (m[6] + m[2]) / s;
            y = (m[7] + m[5]) / s;
            z = 0.25f * s;
            w = (m[1] - m[3]) / s;
        }
    }

    // The rotation Rz(a.z) Ry(a.y) Rx(a.x), angles in radians.
    void FromEuler(const Vector3& a)
    {
        const float sx = std::sin(a.x * 0.5f), cx = std::cos(a.x * 0.5f);
        const float sy = std::sin(a.y * 0.5f), cy = std::cos(a.y * 0.5f);
        const float sz = std::sin(a.z * 0.5f), cz = std::cos(a.z * 0.5f);
        x = cz * cy * sx - sz * sy * cx;
        y = cz * sy * cx + sz * cy * sx;
        z = sz * cy * cx - cz * sy * sx;
        w = cz * cy * cx + sz * sy * sx;
    }

    // Spherical interpolation from a (t = 0) to b (t = 1) the short way.
    // Kept as it stands: close rotations (1 - a.b at most 0.1) are blended
    // linearly and the result is not normalised; the keyframe animations
    // play back exactly these values. The sine branch only runs for
    // a.b < 0.9, so sin(omega) is never near zero.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t)
    {
        float d = Dot(a, b);
        Quaternion to = b;
        if (d < 0.0f) {
            to = Quaternion(-b.x, -b.y, -b.z, -b.w);
            d = -d;
        }
        float k0, k1;
        if (1.0f - d > 0.1f) {
            const float omega = std::acos(d);
            const float sinOmega = std::sin(omega);
            k0 = std::sin((1.0f - t) * omega) / sinOmega;
            k1 = std::sin(t * omega) / sinOmega;
        } else {
            k0 = 1.0f - t;
            k1 = t;
        }
        return Quaternion(k0 * a.x + k1 * to.x, k0 * a.y + k1 * to.y, k0 * a.z + k1 * to.z,
                          k0 * a.w + k1 * to.w);
    }

    constexpr bool operator==(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    constexpr bool operator!=(const Quaternion& o) const { return !(*this == o); }
};
