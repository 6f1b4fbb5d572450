/*
 * Sweeps a ball's circle along its last step against an outline and fills the contact only when it
 * returns true.
 */
#include "game/FallingBallContact.h"

#include "core/Ray.h"
#include "game/Ball.h"
#include "game/PlayPlane.h"

bool CollideFallingBall(const std::vector<CollisionLine>& lines, const Ball& ball, BallContact& contact)
{
    if (ball.velocity.y > 0.0f)
        return false;
    const Ray ray(ball.previousPosition, ball.position);
    const float r = ball.GetRadius();
    const bool inside = ContainsCircle(lines, ball.position, r);
    float t0 = 0.0f;
    float t1 = 0.0f;
    Vector3 normal;
    if (!SweepCircle(lines, ray, r, t0, t1, normal))
        return false;
    // An entry past 1 lies beyond this step; one at or before 0 counts only if the circle at
    // ball.position is inside.
    if (t0 > 1.0f || (t0 <= 0.0f && !inside))
        return false;
    contact.point = ray.origin + ray.delta * t0;
    contact.normal = normal;
    contact.exitNormal = normal;
    contact.exitTime = t1 > 1.0f ? 1.0f : t1;
    contact.time = t0;
    return true;
}
