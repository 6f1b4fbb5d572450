#pragma once
#include "core/Matrix3.h"

#include <cmath>

// A 4x4 matrix of floats stored column by column as OpenGL expects: element
// (row r, column c) is m[c * 4 + r]. The rotation part is elements 0-2, 4-6
// and 8-10, the translation elements 12-14; an affine matrix has 0, 0, 0, 1
// in elements 3, 7, 11, 15. Vectors are columns multiplied from the right.
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
    const float* Data() const { return m; }

    void SetIdentity()
    {
        Fill(0.0f);
        m[0] = m[5] = m[10] = m[15] = 1.0f;
    }
    void Fill(float v)
    {
        for (float& e : m)
            e = v;
    }
    void Copy(const Matrix4& source) { *this = source; }
    void Transpose()
    {
        for (int c = 0; c < 4; ++c)
            for (int r = c + 1; r < 4; ++r) {
                const float t = m[c * 4 + r];
                m[c * 4 + r] = m[r * 4 + c];
                m[r * 4 + c] = t;
            }
    }

    // Rotation part from `rotation`, no translation, last row 0, 0, 0, 1.
    void FromMatrix3(const Matrix3& rotation)
    {
        SetRotation(rotation);
        m[3] = m[7] = m[11] = 0.0f;
        m[12] = m[13] = m[14] = 0.0f;
        m[15] = 1.0f;
    }
    // Writes the rotation part only; the other seven elements are kept.
    void SetRotation(const Matrix3& rotation)
    {
        m[0] = rotation.m[0];
        m[1] = rotation.m[1];
        m[2] = rotation.m[2];
        m[4] = rotation.m[3];
        m[5] = rotation.m[4];
        m[6] = rotation.m[5];
        m[8] = rotation.m[6];
        m[9] = rotation.m[7];
        m[10] = rotation.m[8];
    }

    // out = this x other; out may be this or other.
    void Multiply(Matrix4& out, const Matrix4& other) const
    {
        float r[16];
        for (int c = 0; c < 4; ++c) {
            const float* col = other.m + c * 4;
            for (int row = 0; row < 4; ++row)
                r[c * 4 + row] = m[row] * col[0] + m[4 + row] * col[1] + m[8 + row] * col[2] +
                                 m[12 + row] * col[3];
        }
        for (int i = 0; i < 16; ++i)
            out.m[i] = r[i];
    }
    // this = this x other.
    void MultiplyInPlace(const Matrix4& other) { Multiply(*this, other); }

    // In place inverse of an affine matrix (last row 0, 0, 0, 1). A singular
    // or nearly singular 3x3 part leaves the matrix unchanged.
    void InvertAffine()
    {
        const double a00 = m[0], a10 = m[1], a20 = m[2];
        const double a01 = m[4], a11 = m[5], a21 = m[6];
        const double a02 = m[8], a12 = m[9], a22 = m[10];
        double positive = 0.0, negative = 0.0;
        const double terms[6] = {a00 * a11 * a22, a01 * a12 * a20, a02 * a10 * a21,
                                 -a02 * a11 * a20, -a01 * a10 * a22, -a00 * a12 * a21};
        for (double t : terms) {
            if (t >= 0.0)
                positive += t;
            else
                negative += t;
        }
        const double det = positive + negative;
        if (det == 0.0 || std::fabs(det / (positive - negative)) < 1e-15)
            return;
        const double k = 1.0 / det;
        const double i00 = (a11 * a22 - a12 * a21) * k;
        const double i01 = -(a01 * a22 - a02 * a21) * k;
        const double i02 = (a01 * a12 - a02 * a11) * k;
        const double i10 = -(a10 * a22 - a12 * a20) * k;
        const double i11 = (a00 * a22 - a02 * a20) * k;
        const double i12 = -(a00 * a12 - a02 * a10) * k;
        const double i20 = (a10 * a21 - a11 * a20) * k;
        const double i21 = -(a00 * a21 - a01 * a20) * k;
        const double i22 = (a00 * a11 - a01 * a10) * k;
        const double tx = m[12], ty = m[13], tz = m[14];
        m[0] = float(i00);
        m[1] = float(i10);
        m[2] = float(i20);
        m[4] = float(i01);
        m[5] = float(i11);
        m[6] = float(i21);
        m[8] = float(i02);
        m[9] = float(i12);
        m[10] = float(i22);
        m[12] = float(-(i00 * tx + i01 * ty + i02 * tz));
        m[13] = float(-(i10 * tx + i11 * ty + i12 * tz));
        m[14] = float(-(i20 * tx + i21 * ty + i22 * tz));
        m[3] = m[7] = m[11] = 0.0f;
        m[15] = 1.0f;
    }

    Matrix4 operator*(const Matrix4& other) const
    {
        Matrix4 r;
        Multiply(r, other);
        return r;
    }
    bool operator==(const Matrix4& o) const
    {
        for (int i = 0; i < 16; ++i)
            if (m[i] != o.m[i])
                return false;
        return true;
    }
    bool operator!=(const Matrix4& o) const { return !(*this == o); }
};

inline void Matrix3::FromMatrix4(const Matrix4& source)
{
    m[0] = source.m[0];
    m[1] = source.m[1];
    m[2] = source.m[2];
    m[3] = source.m[4];
    m[4] = source.m[5];
    m[5] = source.m[6];
    m[6] = source.m[8];
    m[7] = source.m[9];
    m[8] = source.m[10];
}
