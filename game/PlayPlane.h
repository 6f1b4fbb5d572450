#pragma once
#include "core/Ray.h"
#include "core/Vector3.h"
#include "game/CollisionLine.h"

#include <vector>

// Collisions happen in the play plane z = 0. Bricks are flattened onto it by
// projecting along the rays from this one eye point, so that their outline is
// the shape the player sees.
constexpr Vector3 PROJECTION_EYE(39.0f, 37.5f, 70.0f);

// p becomes the point where the line from the eye through p meets z = 0.
void ProjectToPlayPlane(Vector3& p);

// True when p lies inside the outline grown by r on every side; false for an
// empty outline.
bool ContainsCircle(const std::vector<CollisionLine>& lines, const Vector3& p, float r);

// Clips the path of a circle of radius r whose centre moves along the ray
// (parameter 0 to 1 along its delta) against the outline grown by r. On true,
// tEnter and tExit are where the centre enters and leaves the grown outline,
// and normal is the normal of the entering line. False for an empty outline,
// for a path that misses it, for a path that crosses no line inwards (at rest
// inside, or leaving), and at once for a path parallel to a line and outside it.
bool SweepCircle(const std::vector<CollisionLine>& lines, const Ray& ray, float r, float& tEnter, float& tExit,
                 Vector3& normal);
