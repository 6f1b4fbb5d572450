#pragma once
#include "core/Vector3.h"

// A segment from an origin to an end. Ray parameters count along delta:
// 0 at the origin, 1 at the end.
struct Ray {
    Vector3 origin;
    Vector3 end;
    Vector3 delta;     // end - origin
    Vector3 direction; // delta at unit length; zero when origin == end

    Ray() = default;
    Ray(const Vector3& from, const Vector3& to) { Set(from, to); }

    void Set(const Vector3& from, const Vector3& to)
    {
        origin = from;
        end = to;
        Vector3::Sub(to, delta, from);
        const float lengthSquared = Vector3::Dot(delta, delta);
        const float k = lengthSquared > 0.0f ? 1.0f / std::sqrt(lengthSquared) : 0.0f;
        Vector3::Scale(delta, direction, std::isfinite(k) ? k : 0.0f);
    }
};
