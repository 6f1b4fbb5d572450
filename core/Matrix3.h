#pragma once
#include <cmath>

struct Matrix4;

// A 3x3 matrix of floats stored column by column: element (row r, column c)
// is m[c * 3 + r]. Vectors are columns multiplied from the right, so in A B
// the matrix B acts first.
struct Matrix3 {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }

    void SetIdentity() { SetScale(1.0f); }
    // k on the diagonal, 0 elsewhere.
    void SetScale(float k)
    {
        Fill(0.0f);
        m[0] = m[4] = m[8] = k;
    }
    void Fill(float v)
    {
        for (float& e : m)
            e = v;
    }
    void Copy(const Matrix3& source) { *this = source; }
    // The rotation part (upper-left 3x3) of a Matrix4.
    inline void FromMatrix4(const Matrix4& source);

    // out = this x other; out may be this or other.
    void Multiply(Matrix3& out, const Matrix3& other) const
    {
        float r[9];
        for (int c = 0; c < 3; ++c)
            for (int row = 0; row < 3; ++row)
                r[c * 3 + row] = m[row] * other.m[c * 3] + m[3 + row] * other.m[c * 3 + 1] +
                                 m[6 + row] * other.m[c * 3 + 2];
        for (int i = 0; i < 9; ++i)
            out.m[i] = r[i];
    }
    // this = this x other.
    void MultiplyInPlace(const Matrix3& other) { Multiply(*this, other); }

    // Counter-clockwise rotations about an axis, angles in radians.
    void SetRotationX(float angle)
    {
        const float c = std::cos(angle), s = std::sin(angle);
        Fill(0.0f);
        m[0] = 1.0f;
        m[4] = c;
        m[5] = s;
        m[7] = -s;
        m[8] = c;
    }
    void SetRotationY(float angle)
    {
        const float c = std::cos(angle), s = std::sin(angle);
        Fill(0.0f);
        m[0] = c;
        m[2] = -s;
        m[4] = 1.0f;
        m[6] = s;
        m[8] = c;
    }
    void SetRotationZ(float angle)
    {
        const float c = std::cos(angle), s = std::sin(angle);
        Fill(0.0f);
        m[0] = c;
        m[1] = s;
        m[3] = -s;
        m[4] = c;
        m[8] = 1.0f;
    }
    // Rz(az) x Ry(ay) x Rx(ax): X is applied first.
    void SetEuler(float ax, float ay, float az)
    {
        Matrix3 rx, ry;
        rx.SetRotationX(ax);
        ry.SetRotationY(ay);
        SetRotationZ(az);
        Multiply(*this, ry);
        Multiply(*this, rx);
    }

    Matrix3 operator*(const Matrix3& other) const
    {
        Matrix3 r;
        Multiply(r, other);
        return r;
    }
    bool operator==(const Matrix3& o) const
    {
        for (int i = 0; i < 9; ++i)
            if (m[i] != o.m[i])
                return false;
        return true;
    }
    bool operator!=(const Matrix3& o) const { return !(*this == o); }
};

// Matrix4 defines FromMatrix4, once both types are complete.
#include "core/Matrix4.h"
