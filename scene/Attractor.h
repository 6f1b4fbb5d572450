#pragma once
#include "core/Sphere.h"
#include "core/Vector3.h"

// A sphere of influence that pulls particles towards its centre (a
// negative strength pushes). Owned by whoever places it; registered in the
// AttractorList for the frames it acts in.
class Attractor {
public:
    Attractor() = default;

    void SetStrength(float strength) { m_strength = strength; }
    void SetRadius(float radius) { m_sphere.radius = radius; }
    // Moves the position and the sphere's centre.
    void SetPosition(const Vector3& position)
    {
        m_position = position;
        m_sphere.centre = position;
    }
    void Set(const Vector3& position, float radius)
    {
        SetPosition(position);
        m_sphere.radius = radius;
    }

    // The force on a body of `size` at `point`: strength / |d| towards the
    // centre inside size + radius, zero outside, at the edge and at the
    // centre itself.
    Vector3 Force(const Vector3& point, float size) const;

    float GetStrength() const { return m_strength; }
    const Vector3& GetPosition() const { return m_position; }
    const Sphere& GetSphere() const { return m_sphere; }

private:
    float m_strength = 0.0f;
    Vector3 m_position;
    Sphere m_sphere;
};
