#pragma once
#include "core/Matrix3.h"
#include "core/Matrix4.h"

#include <cmath>

// Three floats: positions, directions, colours and angle triples. The in-place
// operations read the whole vector before writing any component.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

    void Set(float xValue, float yValue, float zValue)
    {
        x = xValue;
        y = yValue;
        z = zValue;
    }

    // out = a + b, out = a - b, out = v s; out may be an operand.
    static void Add(const Vector3& a, Vector3& out, const Vector3& b) { out.Set(a.x + b.x, a.y + b.y, a.z + b.z); }
    static void Sub(const Vector3& a, Vector3& out, const Vector3& b) { out.Set(a.x - b.x, a.y - b.y, a.z - b.z); }
    static void Scale(const Vector3& v, Vector3& out, float s) { out.Set(v.x * s, v.y * s, v.z * s); }
    // The same as values.
    static constexpr Vector3 Add(const Vector3& a, const Vector3& b) { return Vector3(a.x + b.x, a.y + b.y, a.z + b.z); }
    static constexpr Vector3 Sub(const Vector3& a, const Vector3& b) { return Vector3(a.x - b.x, a.y - b.y, a.z - b.z); }
    static constexpr Vector3 Scale(const Vector3& v, float s) { return Vector3(v.x * s, v.y * s, v.z * s); }
    // (v.x + s, v.y + s, v.z + s).
    static constexpr Vector3 AddScalar(const Vector3& v, float s) { return Vector3(v.x + s, v.y + s, v.z + s); }

    // a + (b - a) t for each component.
    static void Lerp(Vector3& out, const Vector3& a, const Vector3& b, float t)
    {
        out.Set(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t)
    {
        Vector3 r;
        Lerp(r, a, b, t);
        return r;
    }
    void SetLerp(const Vector3& a, const Vector3& b, float t) { Lerp(*this, a, b, t); }

    // out = a x b; out may be an operand.
    static void Cross(const Vector3& a, Vector3& out, const Vector3& b)
    {
        out.Set(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
    static Vector3 Cross(const Vector3& a, const Vector3& b)
    {
        Vector3 r;
        Cross(a, r, b);
        return r;
    }
    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float LengthSquared() const { return x * x + y * y + z * z; }

    // Scales to unit length. A vector too short to have a direction (length
    // 0, or so small that its reciprocal overflows) is left as it is, so no
    // NaN or infinity comes out.
    Vector3& Normalize()
    {
        const float length = Length();
        if (length > kShortest) {
            const float k = 1.0f / length;
            x *= k;
            y *= k;
            z *= k;
        }
        return *this;
    }
    // (x k, y k, z k) with k = 1 / s; a zero divisor gives the zero vector.
    Vector3 Divide(float s) const
    {
        if (s == 0.0f)
            return Vector3();
        const float k = 1.0f / s;
        return Vector3(x * k, y * k, z * k);
    }
    static Vector3 Divide(const Vector3& v, float s) { return v.Divide(s); }

    // v = m v.
    void Rotate(const Matrix3& r)
    {
        const float* m = r.m;
        Set(m[0] * x + m[3] * y + m[6] * z, m[1] * x + m[4] * y + m[7] * z, m[2] * x + m[5] * y + m[8] * z);
    }
    // v = M (v, 1): rotation part and translation.
    void TransformPoint(const Matrix4& t)
    {
        const float* m = t.m;
        Set(m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
            m[2] * x + m[6] * y + m[10] * z + m[14]);
    }
    // v = R v, the rotation part only.
    void TransformDirection(const Matrix4& t)
    {
        const float* m = t.m;
        Set(m[0] * x + m[4] * y + m[8] * z, m[1] * x + m[5] * y + m[9] * z, m[2] * x + m[6] * y + m[10] * z);
    }
    // v = R^T v: the inverse rotation when R is orthonormal.
    void RotateByMatrix4(const Matrix4& t)
    {
        const float* m = t.m;
        Set(m[0] * x + m[1] * y + m[2] * z, m[4] * x + m[5] * y + m[6] * z, m[8] * x + m[9] * y + m[10] * z);
    }
    // v = R^T (v - t): a point back into the space of an orthonormal transform.
    void InverseTransform(const Matrix4& t)
    {
        x -= t.m[12];
        y -= t.m[13];
        z -= t.m[14];
        RotateByMatrix4(t);
    }

    constexpr Vector3 operator+(const Vector3& o) const { return Vector3(x + o.x, y + o.y, z + o.z); }
    constexpr Vector3 operator-(const Vector3& o) const { return Vector3(x - o.x, y - o.y, z - o.z); }
    constexpr Vector3 operator-() const { return Vector3(-x, -y, -z); }
    constexpr Vector3 operator*(float s) const { return Vector3(x * s, y * s, z * s); }
    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Vector3& o) const { return !(*this == o); }

    // Below this a length has no usable reciprocal.
    static constexpr float kShortest = 1e-30f;
};
