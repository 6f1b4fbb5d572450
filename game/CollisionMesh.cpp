#include "game/CollisionMesh.h"

#include "core/Line.h"

void CollisionMesh::Clear()
{
    centre = Vector3(0.0f, 0.0f, 0.0f);
    points.clear();
    planes.clear();
    adjacency.clear();
}

void CollisionMesh::AddPlane(const Vector3& point, const Vector3& normal)
{
    points.push_back(point);
    Plane plane;
    plane.FromNormalPoint(point, normal);
    planes.push_back(plane);
    adjacency.emplace_back();
}

void CollisionMesh::AddAdjacency(int plane, int neighbour)
{
    const int count = int(planes.size());
    if (plane < 0 || plane >= count || neighbour < 0 || neighbour >= count)
        return;
    adjacency[size_t(plane)].push_back(neighbour);
}

namespace {

// Positive when the face looks towards the eye.
float Facing(const Vector3& eye, const Matrix4& world, const Vector3& point, const Plane& plane)
{
    Vector3 w = point;
    w.TransformPoint(world);
    Vector3 n = plane.Normal();
    n.TransformDirection(world);
    return Vector3::Dot(eye - w, n);
}

} // namespace

void CollisionMesh::BuildSilhouette(const Vector3& eye, const Matrix4& world, std::vector<CollisionLine>& out) const
{
    out.clear();
    const int count = int(planes.size());
    std::vector<float>& facing = m_facing;
    facing.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        facing[size_t(i)] = Facing(eye, world, points[size_t(i)], planes[size_t(i)]);
    for (int i = 0; i < count; ++i) {
        const float ei = facing[size_t(i)];
        for (int k : adjacency[size_t(i)]) {
            if (k < 0 || k >= count)
                continue;
            const float ek = facing[size_t(k)];
            if (ei * ek < 0.0f || (ek == 0.0f && ei > 0.0f) || (ek > 0.0f && ei == 0.0f)) {
                Line line;
                planes[size_t(i)].IntersectPlane(planes[size_t(k)], line);
                out.push_back(CollisionLine{line.point, line.direction});
            }
        }
    }
}
