#pragma once
#include "core/Ray.h"
#include "core/Vector3.h"

#include <cmath>

// A bounding sphere.
struct Sphere {
    Vector3 centre;
    float radius = 0.0f;

    constexpr Sphere() = default;
    constexpr Sphere(const Vector3& c, float r) : centre(c), radius(r) {}

    // Touching spheres overlap.
    bool Overlaps(const Sphere& other) const
    {
        const float r = radius + other.radius;
        const Vector3 v = other.centre - centre;
        return r * r >= Vector3::Dot(v, v);
    }
    // A point on the surface is not inside.
    bool Contains(const Vector3& point) const
    {
        const Vector3 v = point - centre;
        return radius * radius > Vector3::Dot(v, v);
    }

    // Parameters (along the ray's delta) where the ray's line enters and
    // leaves the sphere, tNear <= tFar; false when it misses, and for a ray
    // whose origin and end coincide.
    bool IntersectRay(const Ray& ray, float& tNear, float& tFar) const
    {
        // Each term is worked out in double and stored as a float: e
        // subtracts large squares, which float alone cannot do for a sphere
        // far from the origin.
        const Vector3& o = ray.origin;
        const Vector3& D = ray.delta;
        const float a = float(Dot(D, D));
        if (a == 0.0f)
            return false;
        const float b = float(2.0 * ((double(o.x) - centre.x) * D.x + (double(o.y) - centre.y) * D.y +
                                      (double(o.z) - centre.z) * D.z));
        const float e = float(Dot(centre, centre) + Dot(o, o) - 2.0 * Dot(centre, o) - double(radius) * radius);
        const float disc = float(double(b) * b - 4.0 * a * e);
        if (disc < 0.0f)
            return false;
        if (disc > 0.0f) {
            const double root = std::sqrt(double(disc));
            const float t0 = float((root - b) / (2.0 * a));
            const float t1 = float((-b - root) / (2.0 * a));
            tNear = t0 < t1 ? t0 : t1;
            tFar = t0 < t1 ? t1 : t0;
            return true;
        }
        tNear = tFar = float(-double(b) / (2.0 * a));
        return true;
    }

    // Grows this sphere to the smallest one holding both.
    void Merge(const Sphere& other)
    {
        const Vector3 v = other.centre - centre;
        const float distSquared = Vector3::Dot(v, v);
        const float dr = other.radius - radius;
        if (dr * dr >= distSquared) {
            if (dr >= 0.0f)
                *this = other;
            return;
        }
        const float dist = std::sqrt(distSquared);
        centre += v * ((dr + dist) / (2.0f * dist));
        radius = (dist + radius + other.radius) * 0.5f;
    }

private:
    static double Dot(const Vector3& a, const Vector3& b)
    {
        return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
    }
};
