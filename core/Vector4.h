#pragma once

// Four floats: colours with alpha, homogeneous points, shader values.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    void Set(float xValue, float yValue, float zValue, float wValue)
    {
        x = xValue;
        y = yValue;
        z = zValue;
        w = wValue;
    }

    // out = a + b, out = a - b; out may be an operand.
    static void Add(const Vector4& a, Vector4& out, const Vector4& b) { out.Set(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
    static void Sub(const Vector4& a, Vector4& out, const Vector4& b) { out.Set(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
    static constexpr Vector4 Add(const Vector4& a, const Vector4& b) { return Vector4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
    static constexpr Vector4 Sub(const Vector4& a, const Vector4& b) { return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
    // out = v times 1 / k; a zero divisor gives the zero vector.
    static void Divide(const Vector4& v, Vector4& out, float k)
    {
        if (k == 0.0f) {
            out.Set(0.0f, 0.0f, 0.0f, 0.0f);
            return;
        }
        const float r = 1.0f / k;
        out.Set(v.x * r, v.y * r, v.z * r, v.w * r);
    }
    static Vector4 Divide(const Vector4& v, float k)
    {
        Vector4 r;
        Divide(v, r, k);
        return r;
    }

    constexpr bool operator==(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    constexpr bool operator!=(const Vector4& o) const { return !(*this == o); }
};
