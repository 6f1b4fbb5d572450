#pragma once
#include "core/Line.h"
#include "core/Ray.h"
#include "core/Vector3.h"

#include <cmath>

// Every point p with a p.x + b p.y + c p.z + d = 0. (a, b, c) is the normal,
// of unit length only when the plane was made from three points.
struct Plane {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;

    constexpr Plane() = default;
    constexpr Plane(float aValue, float bValue, float cValue, float dValue) : a(aValue), b(bValue), c(cValue), d(dValue) {}

    Vector3 Normal() const { return Vector3(a, b, c); }

    // The plane through three points, normal (p1 - p0) x (p2 - p0) at unit
    // length, components below 1e-6 in magnitude set to exactly 0. Points on
    // one line span no plane: the result is then all zeros (above nothing,
    // hit by no ray).
    Plane& FromPoints(const Vector3& p0, const Vector3& p1, const Vector3& p2)
    {
        Vector3 n = Vector3::Cross(p1 - p0, p2 - p0);
        const float length = n.Length();
        if (!(length > Vector3::kShortest) || !std::isfinite(length)) {
            *this = Plane();
            return *this;
        }
        n.Set(n.x / length, n.y / length, n.z / length);
        a = std::fabs(n.x) < 1e-6f ? 0.0f : n.x;
        b = std::fabs(n.y) < 1e-6f ? 0.0f : n.y;
        c = std::fabs(n.z) < 1e-6f ? 0.0f : n.z;
        d = -(p0.x * a + p0.y * b + p0.z * c);
        return *this;
    }
    // The plane through `point` with `normal` as given (not normalised).
    Plane& FromNormalPoint(const Vector3& point, const Vector3& normal)
    {
        a = normal.x;
        b = normal.y;
        c = normal.z;
        d = -Vector3::Dot(normal, point);
        return *this;
    }
    void Copy(const Plane& source) { *this = source; }

    // Strictly above: a point on the plane is not above.
    bool IsAbove(float x, float y, float z) const { return a * x + b * y + c * z + d > 0.0f; }
    bool IsAbove(const Vector3& p) const { return IsAbove(p.x, p.y, p.z); }

    // The ray parameter t (along delta) of the hit; false when the ray runs
    // parallel to the plane.
    bool IntersectRay(const Ray& ray, float& t) const
    {
        const float h = Vector3::Dot(ray.delta, Normal());
        if (h == 0.0f)
            return false;
        t = (-d - Vector3::Dot(ray.origin, Normal())) / h;
        return true;
    }
    // The parameter along the line's direction at the hit; -1 when parallel.
    float IntersectRayParam(const Line& line) const { return IntersectRayParam(line.point, line.direction); }
    float IntersectRayParam(const Vector3& origin, const Vector3& direction) const
    {
        const float h = Vector3::Dot(direction, Normal());
        if (h == 0.0f)
            return -1.0f;
        return (-d - Vector3::Dot(origin, Normal())) / h;
    }

    // The line where this plane meets `other`; all zeros when they are
    // parallel, or so nearly parallel that the point is out of float range.
    // The point is the line's point nearest the origin, for normals of any
    // length.
    void IntersectPlane(const Plane& other, Line& out) const
    {
        const Vector3 nA = Normal(), nB = other.Normal();
        const Vector3 u = Vector3::Cross(nA, nB);
        const float uu = Vector3::Dot(u, u);
        out.point = Vector3();
        out.direction = Vector3();
        if (uu == 0.0f)
            return;
        // For unit normals |u|^2 = 1 - k^2; |u|^2 keeps the point right
        // when the normals are not unit length.
        const float k = Vector3::Dot(nA, nB);
        const float q = 1.0f / uu;
        const float fa = q * (k * other.d - d * Vector3::Dot(nB, nB));
        const float fb = q * (k * d - other.d * Vector3::Dot(nA, nA));
        const Vector3 point = nA * fa + nB * fb;
        if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
            return;
        out.point = point;
        // Divided by its length, then normalised once more to take out the
        // rounding of the division.
        const float length = u.Length();
        out.direction.Set(u.x / length, u.y / length, u.z / length);
        out.direction.Normalize();
    }
};
