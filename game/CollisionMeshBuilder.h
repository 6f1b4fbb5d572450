#pragma once
#include "core/Vector3.h"
#include "game/CollisionMesh.h"

#include <vector>

// Turns the triangles of a collision model into a CollisionMesh: coplanar
// triangles share one plane, and two planes whose triangles share an edge are
// adjacent (listed by whichever triangle came later).
class CollisionMeshBuilder {
public:
    void AddTriangle(const Vector3& p1, const Vector3& p2, const Vector3& p3);
    // Fills out with the planes in the order they were found, their adjacency
    // and the mean of the distinct vertices.
    void Build(CollisionMesh& out) const;

    int PlaneCount() const { return int(planePoints.size()); }

    std::vector<std::vector<int>> adjacency;
    // The first vertex of the first triangle of each plane, and its normal.
    std::vector<Vector3> planePoints;
    std::vector<Vector3> planeNormals;
    // The distinct vertices.
    std::vector<Vector3> vertices;
    // Per plane: its triangles as triples of vertex indices.
    std::vector<std::vector<int>> faces;

private:
    int AddVertex(const Vector3& p);
    // The index of the plane, or the plane count when there is none.
    int FindPlane(const Plane& plane) const;
};
