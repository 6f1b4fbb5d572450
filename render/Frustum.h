#pragma once
#include "core/Matrix4.h"
#include "core/Plane.h"
#include "core/Sphere.h"

// The six view-frustum planes of the one camera, normalised so that
// a x + b y + c z + d is the signed distance, positive inside. The planes are
// class-wide: there is one camera, so one set, shared by every Frustum.
class Frustum {
public:
    enum Side { kRight = 0, kLeft, kBottom, kTop, kFar, kNear, kSides };

    // Planes of K = projection * view: right K3-K0, left K3+K0, bottom K3+K1,
    // top K3-K1, far K3-K2, near K3+K2 (Kr is row r of K).
    static void Extract(const Matrix4& projection, const Matrix4& view);
    // False as soon as the sphere lies at or beyond its radius outside a
    // plane; conservative near the corners.
    static bool SphereVisible(const Sphere& sphere);

    static const Plane& GetPlane(int side) { return s_planes[side]; }

private:
    static Plane s_planes[kSides];
};
