/*
 * Turns a projection and a view matrix into six normalised planes and tests spheres against them.
 * Extract overwrites the whole shared set, so it has to run after a camera change and before the
 * SphereVisible calls that depend on it.
 */
#include "render/Frustum.h"

#include <cmath>

Plane Frustum::s_planes[Frustum::kSides];

namespace {

Plane Normalised(float a, float b, float c, float d)
{
    const float length = std::sqrt(a * a + b * b + c * c);
    // A degenerate matrix gives no plane; it then culls nothing.
    if (!(length > 0.0f) || !std::isfinite(length))
        return Plane(0.0f, 0.0f, 0.0f, 1.0f);
    // d is scaled along with the normal, or the plane equation would not yield a distance.
    const float k = 1.0f / length;
    return Plane(a * k, b * k, c * k, d * k);
}

} // namespace

void Frustum::Extract(const Matrix4& projection, const Matrix4& view)
{
    const Matrix4 k = projection * view;
    // Element (row r, column c) is m[c * 4 + r].
    auto at = [&k](int row, int column) { return k.m[column * 4 + row]; };
    auto combine = [&](int row, float sign) {
        return Normalised(at(3, 0) + sign * at(row, 0), at(3, 1) + sign * at(row, 1), at(3, 2) + sign * at(row, 2),
                          at(3, 3) + sign * at(row, 3));
    };
    s_planes[kRight] = combine(0, -1.0f);
    s_planes[kLeft] = combine(0, 1.0f);
    s_planes[kBottom] = combine(1, 1.0f);
    s_planes[kTop] = combine(1, -1.0f);
    s_planes[kFar] = combine(2, -1.0f);
    s_planes[kNear] = combine(2, 1.0f);
}

bool Frustum::SphereVisible(const Sphere& sphere)
{
    const Vector3& p = sphere.centre;
    for (const Plane& plane : s_planes) {
        // With radius 2, a centre at distance -2 from a plane is rejected, and one at -1.9 passes
        // on to the next plane.
        if (plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d <= -sphere.radius)
            return false;
    }
    return true;
}
