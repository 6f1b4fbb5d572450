#pragma once
#include <cmath>

// Two floats: screen and mouse positions, texture coordinates.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    // Component-wise a + b and a - b.
    static constexpr Vector2 Add(const Vector2& a, const Vector2& b) { return Vector2(a.x + b.x, a.y + b.y); }
    static constexpr Vector2 Subtract(const Vector2& a, const Vector2& b) { return Vector2(a.x - b.x, a.y - b.y); }
    static constexpr Vector2 Scale(const Vector2& v, float s) { return Vector2(v.x * s, v.y * s); }

    // In place: a component above hi becomes hi, otherwise one below lo
    // becomes lo (hi wins when lo > hi).
    Vector2& Clamp(float lo, float hi)
    {
        x = x > hi ? hi : (x < lo ? lo : x);
        y = y > hi ? hi : (y < lo ? lo : y);
        return *this;
    }

    float Length() const { return std::sqrt(x * x + y * y); }

    constexpr Vector2 operator+(const Vector2& o) const { return Vector2(x + o.x, y + o.y); }
    constexpr Vector2 operator-(const Vector2& o) const { return Vector2(x - o.x, y - o.y); }
    constexpr Vector2 operator*(float s) const { return Vector2(x * s, y * s); }
    Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vector2& o) const { return !(*this == o); }
};
