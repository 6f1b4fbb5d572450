/*
 * Computes the pull of one sphere on one body.
 */
#include "scene/Attractor.h"

Vector3 Attractor::Force(const Vector3& point, float size) const
{
    const Vector3 d = m_sphere.centre - point;
    const float distanceSquared = d.LengthSquared();
    if (distanceSquared <= 0.0f)
        return d * m_strength;
    const float reach = size + m_sphere.radius;
    // d already has length |d|: strength 6 at distance 2 gives d * 1.5, length 3.
    if (distanceSquared < reach * reach)
        return d * (m_strength / distanceSquared);
    return Vector3();
}
