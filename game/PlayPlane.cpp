/*
 * Tests circles against a brick outline by treating the outline as the overlap of half planes,
 * each moved out along its line's normal by the radius. This relies on a convex outline with
 * outward normals. ProjectToPlayPlane brings points into the plane where those tests work.
 */
#include "game/PlayPlane.h"

#include "core/Plane.h"

void ProjectToPlayPlane(Vector3& p)
{
    const Plane playPlane(0.0f, 0.0f, 1.0f, 0.0f);
    // Left unnormalized, so t = 1 is p itself: a p at z = 35, halfway down from the eye at 70,
    // gives t = 2.
    const Vector3 direction = p - PROJECTION_EYE;
    const float t = playPlane.IntersectRayParam(PROJECTION_EYE, direction);
    p = PROJECTION_EYE + direction * t;
    p.z = 0.0f;
}

bool ContainsCircle(const std::vector<CollisionLine>& lines, const Vector3& p, float r)
{
    if (lines.empty())
        return false;
    for (const CollisionLine& line : lines) {
        const Vector3 n = line.Normal();
        const Vector3 pushed = line.point + n * r;
        if (Vector3::Dot(n, p - pushed) > 0.0f)
            return false;
    }
    return true;
}

bool SweepCircle(const std::vector<CollisionLine>& lines, const Ray& ray, float r, float& tEnter, float& tExit,
                 Vector3& normal)
{
    if (lines.empty())
        return false;
    tEnter = -1000.0f;
    tExit = 1000.0f;
    const Vector3& o = ray.origin;
    const Vector3& d = ray.delta;
    bool entered = false;
    for (const CollisionLine& line : lines) {
        const Vector3 n = line.Normal();
        const Vector3 q = line.point + n * r;
        const float denom = Vector3::Dot(n, d);
        const float dist = Vector3::Dot(n, o - q);
        if (denom < -0.0001f) {
            const float t = -dist / denom;
            // The circle is inside only once it has crossed every line, so the latest entry
            // counts, and likewise the earliest exit.
            if (t > tEnter) {
                tEnter = t;
                normal = Vector3(n.x, n.y, 0.0f);
                entered = true;
            }
        } else if (denom > 0.0001f) {
            const float t = -dist / denom;
            if (t < tExit)
                tExit = t;
        } else if (dist > 0.0f) {
            return false;
        }
    }
    // A circle that crosses no edge inwards (at rest inside, or leaving) has
    // no entry: its parameter would stay at -1000 and its normal unset.
    return entered && tEnter < tExit;
}
