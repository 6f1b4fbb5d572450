/*
 * Gathers triangles into the faces of a convex mesh. AddTriangle merges equal corners, puts
 * triangles of the same plane into one face and notes which earlier faces the new triangle shares
 * an edge with. Once all triangles are in, Build copies planes, neighbour lists and the mean
 * vertex into a CollisionMesh.
 */
#include "game/CollisionMeshBuilder.h"

#include "core/Plane.h"

#include <algorithm>
#include <cmath>

int CollisionMeshBuilder::AddVertex(const Vector3& p)
{
    for (size_t i = 0; i < vertices.size(); ++i)
        if (vertices[i] == p)
            return int(i);
    vertices.push_back(p);
    return int(vertices.size()) - 1;
}

int CollisionMeshBuilder::FindPlane(const Plane& plane) const
{
    const Vector3 n = plane.Normal();
    for (size_t j = 0; j < planeNormals.size(); ++j) {
        const Vector3& nj = planeNormals[j];
        // The same plane means nearly equal normals and a stored point that satisfies the plane's
        // equation. With normal (0, 0, 1), a point at z = 2 and d = -2 sum to 0 and match, while d
        // = 2 gives 4 and does not. Opposite normals stay separate planes.
        if (std::fabs(nj.x - n.x) < 0.0001f && std::fabs(nj.y - n.y) < 0.0001f && std::fabs(nj.z - n.z) < 0.0001f &&
            std::fabs(Vector3::Dot(nj, planePoints[j]) + plane.d) < 0.0001f)
            return int(j);
    }
    // One past the last plane means none matched; AddTriangle uses it as the index of the plane it
    // then appends.
    return int(planeNormals.size());
}

namespace {

int SharedCorners(const int* a, const int* b)
{
    int shared = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (a[i] == b[j]) {
                ++shared;
                // Counts each corner of a at most once.
                break;
            }
    return shared;
}

} // namespace

void CollisionMeshBuilder::AddTriangle(const Vector3& p1, const Vector3& p2, const Vector3& p3)
{
    Plane plane;
    plane.FromPoints(p1, p2, p3);
    // Three points on one line span no face: such a sliver adds nothing.
    if (plane.Normal().LengthSquared() == 0.0f)
        return;
    // Slivers have already returned, so their corners do not enter the mean in Build.
    const int triangle[3] = {AddVertex(p1), AddVertex(p2), AddVertex(p3)};

    const int k = FindPlane(plane);
    if (k == int(planeNormals.size())) {
        planePoints.push_back(p1);
        planeNormals.push_back(plane.Normal());
        faces.emplace_back();
        adjacency.emplace_back();
    }

    // Taken only after the arrays have grown, as emplace_back could leave the reference dangling.
    std::vector<int>& neighbours = adjacency[size_t(k)];
    for (size_t m = 0; m < faces.size(); ++m) {
        if (int(m) == k)
            continue;
        const std::vector<int>& face = faces[m];
        for (size_t t = 0; t + 2 < face.size(); t += 3) {
            // Two common corners make an edge: triangles 0 1 2 and 2 1 3 share corners 1 and 2.
            // The link goes only into the list of the plane whose triangle came later.
            if (SharedCorners(triangle, &face[t]) >= 2) {
                if (std::find(neighbours.begin(), neighbours.end(), int(m)) == neighbours.end())
                    neighbours.push_back(int(m));
                break;
            }
        }
    }

    std::vector<int>& face = faces[size_t(k)];
    face.insert(face.end(), triangle, triangle + 3);
}

void CollisionMeshBuilder::Build(CollisionMesh& out) const
{
    out.Clear();
    for (size_t j = 0; j < planePoints.size(); ++j) {
        out.AddPlane(planePoints[j], planeNormals[j]);
        // Written directly because a list may name a plane with a higher index, not yet in out,
        // which AddAdjacency would ignore.
        out.adjacency[j] = adjacency[j];
    }
    Vector3 sum;
    for (const Vector3& v : vertices)
        sum += v;
    out.centre = vertices.empty() ? Vector3() : sum * (1.0f / float(vertices.size()));
}
