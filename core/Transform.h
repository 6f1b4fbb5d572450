#pragma once
#include "core/Matrix3.h"
#include "core/Matrix4.h"
#include "core/Vector3.h"

#include <cmath>

// The placement of an object: a Matrix4 with a rotation part and a
// translation. Everything placed in a level derives from it.
class Transform {
public:
    Transform() = default;
    virtual ~Transform() = default;
    Transform(const Transform&) = default;
    Transform& operator=(const Transform&) = default;

    Matrix4& GetMatrix() { return m_matrix; }
    const Matrix4& GetMatrix() const { return m_matrix; }
    void SetMatrix(const Matrix4& matrix) { m_matrix = matrix; }

    // The translation, elements 12 to 14.
    void GetPosition(Vector3& out) const { out.Set(m_matrix.m[12], m_matrix.m[13], m_matrix.m[14]); }
    Vector3 GetPosition() const { return Vector3(m_matrix.m[12], m_matrix.m[13], m_matrix.m[14]); }
    void SetPosition(const Vector3& v)
    {
        m_matrix.m[12] = v.x;
        m_matrix.m[13] = v.y;
        m_matrix.m[14] = v.z;
    }
    // Copies the translation into one process-wide vector and returns it;
    // the next call overwrites it, so copy the value at once.
    Vector3* GetPositionStatic() const;

    // R becomes R x R_axis(angle): a turn about the object's own axis.
    void RotateX(float angle) { TurnColumns(1, 2, angle); }
    void RotateY(float angle) { TurnColumns(2, 0, angle); }
    void RotateZ(float angle) { TurnColumns(0, 1, angle); }
    // R becomes R_axis(angle) x R: a turn about the parent's axis.
    void GlobalRotateX(float angle) { TurnRows(1, 2, angle); }
    void GlobalRotateY(float angle) { TurnRows(2, 0, angle); }
    void GlobalRotateZ(float angle) { TurnRows(0, 1, angle); }

    // The matrix becomes M x T(distance along the own axis): the position
    // moves along the object's axis, scaled with the rotation part.
    void TranslateX(float distance) { MoveAlong(0, distance); }
    void TranslateY(float distance) { MoveAlong(1, distance); }
    void TranslateZ(float distance) { MoveAlong(2, distance); }

protected:
    Matrix4 m_matrix;

private:
    // R x R_axis: with (a, b) the two axes the rotation turns, a toward b,
    // column a becomes c a + s b and column b becomes c b - s a.
    void TurnColumns(int a, int b, float angle)
    {
        const float c = std::cos(angle), s = std::sin(angle);
        float* m = m_matrix.m;
        for (int row = 0; row < 3; ++row) {
            const float ca = m[a * 4 + row], cb = m[b * 4 + row];
            m[a * 4 + row] = c * ca + s * cb;
            m[b * 4 + row] = c * cb - s * ca;
        }
    }
    // R_axis x R: rows a and b of the rotation part turn the same way.
    void TurnRows(int a, int b, float angle)
    {
        const float c = std::cos(angle), s = std::sin(angle);
        float* m = m_matrix.m;
        for (int col = 0; col < 3; ++col) {
            const float ra = m[col * 4 + a], rb = m[col * 4 + b];
            m[col * 4 + a] = c * ra - s * rb;
            m[col * 4 + b] = s * ra + c * rb;
        }
    }
    void MoveAlong(int axis, float distance)
    {
        float* m = m_matrix.m;
        for (int row = 0; row < 3; ++row)
            m[12 + row] += m[axis * 4 + row] * distance;
    }
};
