#include "game/CollisionMesh.h"
#include "game/CollisionMeshBuilder.h"
#include "game/PlayPlane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

// A cube of twelve triangles, corners at +-1.
void AddCube(CollisionMeshBuilder& builder)
{
    const Vector3 v[8] = {Vector3(-1, -1, -1), Vector3(1, -1, -1), Vector3(1, 1, -1), Vector3(-1, 1, -1),
                          Vector3(-1, -1, 1),  Vector3(1, -1, 1),  Vector3(1, 1, 1),  Vector3(-1, 1, 1)};
    const int faces[12][3] = {{4, 5, 6}, {4, 6, 7}, {1, 0, 3}, {1, 3, 2}, {5, 1, 2}, {5, 2, 6},
                              {0, 4, 7}, {0, 7, 3}, {7, 6, 2}, {7, 2, 3}, {0, 1, 5}, {0, 5, 4}};
    for (const auto& f : faces)
        builder.AddTriangle(v[f[0]], v[f[1]], v[f[2]]);
}

std::set<std::pair<int, int>> Edges(const CollisionMesh& mesh, int& listed)
{
    std::set<std::pair<int, int>> edges;
    listed = 0;
    for (size_t i = 0; i < mesh.adjacency.size(); ++i)
        for (int k : mesh.adjacency[i]) {
            ++listed;
            edges.insert({std::min(int(i), k), std::max(int(i), k)});
        }
    return edges;
}

TEST(CollisionMeshBuilder, CubeGivesSixPlanesAndEachEdgeOnce)
{
    CollisionMeshBuilder builder;
    AddCube(builder);
    CollisionMesh mesh;
    builder.Build(mesh);
    ASSERT_EQ(mesh.planes.size(), 6u);
    EXPECT_EQ(mesh.points.size(), 6u);
    EXPECT_EQ(builder.vertices.size(), 8u);
    int listed = 0;
    const auto edges = Edges(mesh, listed);
    EXPECT_EQ(listed, 12);
    EXPECT_EQ(edges.size(), 12u);
    EXPECT_EQ(mesh.centre, Vector3(0, 0, 0));
    // Outward unit normals, every corner on or behind every plane.
    for (const Plane& p : mesh.planes) {
        EXPECT_NEAR(p.Normal().Length(), 1.0f, 1e-5f);
        EXPECT_NEAR(p.d, -1.0f, 1e-5f);
        EXPECT_FALSE(p.IsAbove(Vector3(0.99f, 0.99f, 0.99f)));
    }
}

struct CoplanarCase {
    float tilt;
    size_t planes;
};
class CollisionMeshCoplanar : public ::testing::TestWithParam<CoplanarCase> {};

TEST_P(CollisionMeshCoplanar, NormalsWithinTheToleranceShareAPlane)
{
    CollisionMeshBuilder builder;
    builder.AddTriangle(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0));
    // Normal (tilt, 0, 1) at unit length, through the same origin.
    builder.AddTriangle(Vector3(0, 0, 0), Vector3(1, 0, -GetParam().tilt), Vector3(0, 1, 0));
    EXPECT_EQ(size_t(builder.PlaneCount()), GetParam().planes);
}

INSTANTIATE_TEST_SUITE_P(CollisionMeshBuilder, CollisionMeshCoplanar,
                         ::testing::Values(CoplanarCase{0.00005f, 1}, CoplanarCase{0.0002f, 2}));

TEST(CollisionMeshBuilder, SliverTriangleAddsNoFace)
{
    CollisionMeshBuilder builder;
    builder.AddTriangle(Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2));
    EXPECT_EQ(builder.PlaneCount(), 0);
    CollisionMesh mesh;
    builder.Build(mesh);
    EXPECT_TRUE(mesh.Empty());
}

CollisionMesh Box(float w, float h, float d)
{
    CollisionMesh box;
    box.AddPlane(Vector3(0, h, 0), Vector3(0, 1, 0));
    box.AddPlane(Vector3(0, -h, 0), Vector3(0, -1, 0));
    box.AddPlane(Vector3(w, 0, 0), Vector3(1, 0, 0));
    box.AddPlane(Vector3(-w, 0, 0), Vector3(-1, 0, 0));
    box.AddPlane(Vector3(0, 0, d), Vector3(0, 0, 1));
    box.AddPlane(Vector3(0, 0, -d), Vector3(0, 0, -1));
    const int edges[12][2] = {{0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 2}, {1, 3},
                              {1, 4}, {1, 5}, {4, 2}, {4, 3}, {5, 2}, {5, 3}};
    for (const auto& e : edges)
        box.AddAdjacency(e[0], e[1]);
    return box;
}

Matrix4 At(float x, float y, float z)
{
    Matrix4 m;
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

TEST(CollisionMesh, BoxStraightBelowTheEyeShowsTheSidesOfItsFrontFace)
{
    const CollisionMesh box = Box(2, 1, 1);
    std::vector<CollisionLine> lines;
    box.BuildSilhouette(PROJECTION_EYE, At(39, 37.5f, 0), lines);
    ASSERT_EQ(lines.size(), 4u);
    for (const CollisionLine& line : lines) {
        EXPECT_NEAR(line.point.z, 1.0f, 1e-5f); // on the front face's plane
        EXPECT_NEAR(line.direction.Length(), 1.0f, 1e-5f);
    }
}

TEST(CollisionMesh, BoxAsideAlsoShowsTheSideFacingTheEye)
{
    const CollisionMesh box = Box(2, 1, 1);
    std::vector<CollisionLine> lines;
    // Left of and below the eye: the front, right and top faces look at it.
    box.BuildSilhouette(PROJECTION_EYE, At(10, 10, 0), lines);
    EXPECT_EQ(lines.size(), 6u);
    box.BuildSilhouette(PROJECTION_EYE, At(10, 37.5f, 0), lines);
    EXPECT_EQ(lines.size(), 6u);
}

TEST(CollisionMesh, AdjacencyToAMissingPlaneIsIgnored)
{
    CollisionMesh mesh = Box(1, 1, 1);
    mesh.AddAdjacency(0, 6);
    mesh.AddAdjacency(-1, 2);
    mesh.AddAdjacency(7, 0);
    int listed = 0;
    Edges(mesh, listed);
    EXPECT_EQ(listed, 12);
    mesh.Clear();
    EXPECT_TRUE(mesh.Empty());
    EXPECT_TRUE(mesh.adjacency.empty());
}

} // namespace
