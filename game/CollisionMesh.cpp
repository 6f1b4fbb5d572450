/*
 * Holds a convex body as face planes with neighbour lists and finds its outline as seen from an
 * eye point. A face's facing value is positive when it looks towards the eye, and a listed pair of
 * faces gives an outline edge when only one of them does. The line of each pair is worked out once
 * in EdgeLines and turned in Turn, and both are kept until the planes, the lists or the rotation
 * change. These caches and the facing values are written by const methods, so two threads must not
 * build silhouettes from one mesh at once.
 */
#include "game/CollisionMesh.h"

#include "core/Line.h"

#include <algorithm>
#include <cstring>

void CollisionMesh::Clear()
{
    centre = Vector3(0.0f, 0.0f, 0.0f);
    points.clear();
    planes.clear();
    adjacency.clear();
    m_edgeLinesValid = false;
    m_turnedValid = false;
    m_isBox = false;
    m_boxHalfSize = Vector3(0.0f, 0.0f, 0.0f);
}

void CollisionMesh::MakeBox(const Vector3& halfSize)
{
    Clear();
    const float w = halfSize.x, h = halfSize.y, d = halfSize.z;
    AddPlane(Vector3(0.0f, h, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
    AddPlane(Vector3(0.0f, -h, 0.0f), Vector3(0.0f, -1.0f, 0.0f));
    AddPlane(Vector3(w, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f));
    AddPlane(Vector3(-w, 0.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f));
    AddPlane(Vector3(0.0f, 0.0f, d), Vector3(0.0f, 0.0f, 1.0f));
    AddPlane(Vector3(0.0f, 0.0f, -d), Vector3(0.0f, 0.0f, -1.0f));
    // Planes 0 and 1 face up and down y, 2 and 3 along x, 4 and 5 along z, in the order added
    // above. Each edge is listed once, under one of its two faces; opposite faces never meet and
    // are not paired.
    static const int kEdges[12][2] = {{0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 2}, {1, 3},
                                      {1, 4}, {1, 5}, {4, 2}, {4, 3}, {5, 2}, {5, 3}};
    for (const auto& edge : kEdges)
        AddAdjacency(edge[0], edge[1]);
    // Must come after the planes and edges, because AddPlane and AddAdjacency both clear m_isBox.
    m_boxHalfSize = halfSize;
    m_isBox = true;
}

void CollisionMesh::AddPlane(const Vector3& point, const Vector3& normal)
{
    points.push_back(point);
    Plane plane;
    plane.FromNormalPoint(point, normal);
    planes.push_back(plane);
    adjacency.emplace_back();
    m_edgeLinesValid = false;
    m_turnedValid = false;
    m_isBox = false;
}

void CollisionMesh::AddAdjacency(int plane, int neighbour)
{
    const int count = int(planes.size());
    if (plane < 0 || plane >= count || neighbour < 0 || neighbour >= count)
        return;
    // Goes into one list only. Adding the same edge from the other face too would put its line
    // into the silhouette twice.
    adjacency[size_t(plane)].push_back(neighbour);
    m_edgeLinesValid = false;
    m_turnedValid = false;
    m_isBox = false;
}

namespace {

// Positive when the face looks towards the eye.
float Facing(const Vector3& eye, const Matrix4& world, const Vector3& point, const Plane& plane)
{
    Vector3 w = point;
    w.TransformPoint(world);
    Vector3 n = plane.Normal();
    n.TransformDirection(world);
    // Only the sign and an exact zero matter to IsSilhouette, so the value is not scaled to a
    // distance.
    return Vector3::Dot(eye - w, n);
}

} // namespace

const std::vector<CollisionLine>& CollisionMesh::EdgeLines() const
{
    if (m_edgeLinesValid)
        return m_edgeLines;
    const size_t lists = std::min(planes.size(), adjacency.size());
    m_edgeLines.clear();
    const int planeCount = int(planes.size());
    for (int i = 0; size_t(i) < lists; ++i)
        for (int k : adjacency[size_t(i)]) {
            Line line;
            if (k >= 0 && k < planeCount)
                planes[size_t(i)].IntersectPlane(planes[size_t(k)], line);
            // A pair with a bad index still gets an entry, because the silhouette loops step
            // through the lines by counting pairs; leaving one out would shift all lines after it.
            m_edgeLines.push_back(CollisionLine{line.point, line.direction});
        }
    m_edgeLinesValid = true;
    // The turned edges were made from the old lines.
    m_turnedValid = false;
    return m_edgeLines;
}

bool CollisionMesh::IsSilhouette(float ei, float ek)
{
    // A face seen exactly edge-on (0) counts as looking away: (3, 0) and (0, 3) are outline edges,
    // (0, 0) and (0, -2) are not.
    return ei * ek < 0.0f || (ek == 0.0f && ei > 0.0f) || (ek > 0.0f && ei == 0.0f);
}

void CollisionMesh::Turn(const Matrix4& world) const
{
    // Fetched before the check below, since rebuilding the lines clears m_turnedValid.
    const std::vector<CollisionLine>& edges = EdgeLines();
    const float rotation[9] = {world.m[0], world.m[1], world.m[2], world.m[4], world.m[5],
                               world.m[6], world.m[8], world.m[9], world.m[10]};
    // Bit for bit, as the world point and direction are computed.
    if (m_turnedValid && std::memcmp(rotation, m_turnedBy, sizeof(rotation)) == 0)
        return;
    std::memcpy(m_turnedBy, rotation, sizeof(rotation));
    const size_t count = std::min(planes.size(), adjacency.size());
    m_turnedPoints.resize(count);
    m_turnedNormals.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // The rotation part of TransformPoint, before the translation.
        m_turnedPoints[i] = points[i];
        m_turnedPoints[i].TransformDirection(world);
        m_turnedNormals[i] = planes[i].Normal();
        m_turnedNormals[i].TransformDirection(world);
    }
    m_turnedEdges.resize(edges.size());
    for (size_t e = 0; e < edges.size(); ++e) {
        m_turnedEdges[e] = edges[e];
        m_turnedEdges[e].point.TransformDirection(world);
        m_turnedEdges[e].direction.TransformDirection(world);
    }
    m_turnedValid = true;
}

// Takes the rotation from Turn's cache and adds the translation only for the facing test, so a
// mesh that moves without turning redoes just the dot products and the selection.
void CollisionMesh::BuildTurnedSilhouette(const Vector3& eye, const Matrix4& world,
                                          std::vector<CollisionLine>& out) const
{
    out.clear();
    Turn(world);
    const Vector3 translation(world.m[12], world.m[13], world.m[14]);
    const int count = int(m_turnedPoints.size());
    std::vector<float>& facing = m_facing;
    facing.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        facing[size_t(i)] = Vector3::Dot(eye - (m_turnedPoints[size_t(i)] + translation), m_turnedNormals[size_t(i)]);
    size_t edge = 0;
    for (int i = 0; i < count; ++i) {
        const float ei = facing[size_t(i)];
        for (int k : adjacency[size_t(i)]) {
            // Advances for every listed pair, chosen or not, to stay in step with the order in
            // which EdgeLines stored them.
            const CollisionLine& line = m_turnedEdges[edge++];
            if (k >= 0 && k < count && IsSilhouette(ei, facing[size_t(k)]))
                out.push_back(line);
        }
    }
}

// Uses world only to decide which faces look towards the eye; the lines themselves stay
// untransformed. For a box of half size 2 under the identity and an eye at (0, 0, 10), the +z face
// gives 8, the -z face -12 and the four sides -2, so the four edges around the +z face come out.
void CollisionMesh::BuildSilhouette(const Vector3& eye, const Matrix4& world, std::vector<CollisionLine>& out) const
{
    out.clear();
    const std::vector<CollisionLine>& edges = EdgeLines();
    const int count = int(std::min(planes.size(), adjacency.size()));
    std::vector<float>& facing = m_facing;
    facing.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        facing[size_t(i)] = Facing(eye, world, points[size_t(i)], planes[size_t(i)]);
    size_t edge = 0;
    for (int i = 0; i < count; ++i) {
        const float ei = facing[size_t(i)];
        for (int k : adjacency[size_t(i)]) {
            const CollisionLine& line = edges[edge++];
            if (k < 0 || k >= count)
                continue;
            if (IsSilhouette(ei, facing[size_t(k)]))
                out.push_back(line);
        }
    }
}
