#pragma once
#include "core/Matrix4.h"
#include "core/Plane.h"
#include "core/Vector3.h"
#include "game/CollisionLine.h"

#include <vector>

// The convex collision body of a brick type in the brick's own coordinates:
// its face planes, a point on each, and which faces share an edge (each edge
// listed on one side at least).
class CollisionMesh {
public:
    void Clear();
    // Appends the plane through point with that outward normal and an empty
    // adjacency list; the new plane's index is the old plane count.
    void AddPlane(const Vector3& point, const Vector3& normal);
    // Records that the two planes share an edge; an index that names no plane
    // is ignored.
    void AddAdjacency(int plane, int neighbour);

    // The edges between a face that looks towards the eye and one that does
    // not, as lines in the mesh's own coordinates; out is emptied first.
    void BuildSilhouette(const Vector3& eye, const Matrix4& world, std::vector<CollisionLine>& out) const;

    bool Empty() const { return planes.empty(); }

    // (0, 0, 0) for boxes; the mean of the distinct vertices for model meshes.
    Vector3 centre;
    std::vector<Vector3> points;
    std::vector<Plane> planes;
    std::vector<std::vector<int>> adjacency;

private:
    // How much each face looks towards the eye, kept between silhouettes so
    // that a brick's update does not allocate.
    mutable std::vector<float> m_facing;
};
