/*
 * Tests the step from loose triangles to a convex mesh of planes and edges, and from that mesh to
 * the silhouette seen by the eye. The builder merges corners and coplanar triangles; the mesh then
 * picks the edges between a face that looks at the eye and one that does not. The last test
 * compares the mesh's two silhouette methods, which keep results between calls, with a plain
 * calculation made here. That comparison is exact to the bit, so a change in the order of the
 * float operations can break it.
 */
#include "game/CollisionMesh.h"
#include "game/CollisionMeshBuilder.h"
#include "game/PlayPlane.h"
#include "core/Line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

namespace {

// A cube of twelve triangles, corners at +-1.
void AddCube(CollisionMeshBuilder& builder)
{
    const Vector3 v[8] = {Vector3(-1, -1, -1), Vector3(1, -1, -1), Vector3(1, 1, -1), Vector3(-1, 1, -1),
                          Vector3(-1, -1, 1),  Vector3(1, -1, 1),  Vector3(1, 1, 1),  Vector3(-1, 1, 1)};
    // Corners run counterclockwise seen from outside, which makes the normals point outwards: 4,
    // 5, 6 gives +z. Each row pairs up triangles of the same face, so twelve triangles should
    // merge into six planes.
    const int faces[12][3] = {{4, 5, 6}, {4, 6, 7}, {1, 0, 3}, {1, 3, 2}, {5, 1, 2}, {5, 2, 6},
                              {0, 4, 7}, {0, 7, 3}, {7, 6, 2}, {7, 2, 3}, {0, 1, 5}, {0, 5, 4}};
    for (const auto& f : faces)
        builder.AddTriangle(v[f[0]], v[f[1]], v[f[2]]);
}

// Returns the distinct edges and sets listed to the number of stored entries; if the two agree, no
// edge is stored twice.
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
    // The 36 corners handed in must merge into the cube's 8.
    EXPECT_EQ(builder.vertices.size(), 8u);
    int listed = 0;
    const auto edges = Edges(mesh, listed);
    EXPECT_EQ(listed, 12);
    EXPECT_EQ(edges.size(), 12u);
    EXPECT_EQ(mesh.centre, Vector3(0, 0, 0));
    // Outward unit normals, every corner on or behind every plane.
    for (const Plane& p : mesh.planes) {
        EXPECT_NEAR(p.Normal().Length(), 1.0f, 1e-5f);
        // A plane is normal * point + d = 0, so a face one unit from the origin with an outward
        // normal has d = -1.
        EXPECT_NEAR(p.d, -1.0f, 1e-5f);
        EXPECT_FALSE(p.IsAbove(Vector3(0.99f, 0.99f, 0.99f)));
    }
}

// Two triangles whose normals differ by tilt, and the number of planes that should remain.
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

// The two tilts bracket the tolerance: 0.00005 still merges and 0.0002 does not.
INSTANTIATE_TEST_SUITE_P(CollisionMeshBuilder, CollisionMeshCoplanar,
                         ::testing::Values(CoplanarCase{0.00005f, 1}, CoplanarCase{0.0002f, 2}));

TEST(CollisionMeshBuilder, SliverTriangleAddsNoFace)
{
    CollisionMeshBuilder builder;
    // The three corners lie on one line, so the cross product is zero and there is no normal to
    // build a plane from.
    builder.AddTriangle(Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2));
    EXPECT_EQ(builder.PlaneCount(), 0);
    CollisionMesh mesh;
    builder.Build(mesh);
    EXPECT_TRUE(mesh.Empty());
}

// Takes half extents and places each plane's point at the middle of its face. Planes come in
// opposite pairs (0 and 1, 2 and 3, 4 and 5) that share no edge, which leaves 15 - 3 = 12 pairs
// for the edge list.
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
    // Only the front face looks at the eye, so its borders with the four side faces are the whole
    // silhouette.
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
    // Three visible faces meeting at a corner share 3 of the 12 edges, the three hidden ones share
    // another 3, and the other 6 divide visible from hidden.
    EXPECT_EQ(lines.size(), 6u);
    // Level with the eye only the front and right faces are visible: 4 + 4 sides less their common
    // edge, counted twice, gives 6 again. The vector is reused, so the count also shows that old
    // lines are replaced, not added to.
    box.BuildSilhouette(PROJECTION_EYE, At(10, 37.5f, 0), lines);
    EXPECT_EQ(lines.size(), 6u);
}

TEST(CollisionMesh, AdjacencyToAMissingPlaneIsIgnored)
{
    CollisionMesh mesh = Box(1, 1, 1);
    // A box has planes 0 to 5, so each of these pairs names one that does not exist, once as the
    // second index and twice as the first.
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

// Compares the stored bits instead of using ==, which would treat 0 and -0 as equal.
bool SameBits(const Vector3& a, const Vector3& b)
{
    return std::memcmp(&a.x, &b.x, sizeof(float)) == 0 && std::memcmp(&a.y, &b.y, sizeof(float)) == 0 &&
           std::memcmp(&a.z, &b.z, sizeof(float)) == 0;
}

// The silhouette worked out from scratch: every listed edge whose faces look
// different ways, as the line where the two planes meet.
std::vector<CollisionLine> FreshSilhouette(const CollisionMesh& mesh, const Vector3& eye, const Matrix4& world)
{
    // Positive when the face looks at the eye, negative when it looks away, zero when it is seen
    // edge-on. Point and normal are turned into world space first, because the eye is given there.
    auto facing = [&](size_t i) {
        Vector3 w = mesh.points[i];
        w.TransformPoint(world);
        Vector3 n = mesh.planes[i].Normal();
        n.TransformDirection(world);
        return Vector3::Dot(eye - w, n);
    };
    std::vector<CollisionLine> out;
    for (size_t i = 0; i < mesh.planes.size(); ++i)
        for (int k : mesh.adjacency[i]) {
            const float ei = facing(i), ek = facing(size_t(k));
            // An edge counts when the signs differ. A face seen edge-on is treated as turned away:
            // paired with a positive one it gives a line, paired with a negative or another zero
            // it gives none.
            if (ei * ek < 0.0f || (ek == 0.0f && ei > 0.0f) || (ek > 0.0f && ei == 0.0f)) {
                Line line;
                // Uses the untransformed planes, so the line is in the mesh's own space. Keeping i
                // before k gives the line the same direction whichever of the two faces is
                // visible.
                mesh.planes[i].IntersectPlane(mesh.planes[size_t(k)], line);
                out.push_back(CollisionLine{line.point, line.direction});
            }
        }
    return out;
}

// Tilts about the x axis first and then turns about z, then moves. Elements 0 to 2, 4 to 6 and 8
// to 10 hold the images of the x, y and z axes.
Matrix4 Turned(float about, float tilt, float x, float y, float z)
{
    Matrix4 m;
    m.SetIdentity();
    const float ca = std::cos(about), sa = std::sin(about), cb = std::cos(tilt), sb = std::sin(tilt);
    m.m[0] = ca;
    m.m[1] = sa;
    m.m[4] = -sa * cb;
    m.m[5] = ca * cb;
    m.m[6] = sb;
    m.m[8] = sa * sb;
    m.m[9] = -ca * sb;
    m.m[10] = cb;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

// The lines kept between silhouettes (the edge lines, and the points, normals
// and lines turned by one rotation) give the same silhouette, to the bit, as
// working everything out anew, through moves that keep the rotation, turns
// that change it, and a mesh that changes between calls.
TEST(CollisionMesh, KeptLinesGiveTheSilhouetteWorkedOutAnew)
{
    CollisionMeshBuilder builder;
    AddCube(builder);
    CollisionMesh mesh;
    builder.Build(mesh);
    // The order matters: three moves without rotation, three that share one rotation, then a
    // different one, and last the fourth world again. Coming back shows that values kept for the
    // rotation in between are not used for the earlier one.
    const std::vector<Matrix4> worlds = {
        Turned(0.0f, 0.0f, 39.0f, 37.5f, 0.0f),  Turned(0.0f, 0.0f, 10.0f, 60.0f, 3.0f),
        Turned(0.0f, 0.0f, 70.0f, 5.0f, -4.0f),  Turned(0.7f, 0.2f, 20.0f, 50.0f, 0.0f),
        Turned(0.7f, 0.2f, 21.5f, 49.0f, 0.5f),  Turned(0.7f, 0.2f, 60.0f, 10.0f, 6.0f),
        Turned(-2.9f, 0.9f, 30.0f, 30.0f, 1.0f), Turned(0.7f, 0.2f, 20.0f, 50.0f, 0.0f),
    };
    // Captures the mesh by reference, so each stage sees it as it is then. A failed ASSERT leaves
    // only this lambda; the later stages still run.
    auto check = [&](const char* stage) {
        for (size_t w = 0; w < worlds.size(); ++w) {
            const Matrix4& world = worlds[w];
            const std::vector<CollisionLine> fresh = FreshSilhouette(mesh, PROJECTION_EYE, world);
            std::vector<CollisionLine> kept, turned;
            mesh.BuildSilhouette(PROJECTION_EYE, world, kept);
            mesh.BuildTurnedSilhouette(PROJECTION_EYE, world, turned);
            ASSERT_EQ(kept.size(), fresh.size()) << stage << " world " << w;
            ASSERT_EQ(turned.size(), fresh.size()) << stage << " world " << w;
            EXPECT_FALSE(fresh.empty());
            const Vector3 translation(world.m[12], world.m[13], world.m[14]);
            for (size_t i = 0; i < fresh.size(); ++i) {
                EXPECT_TRUE(SameBits(kept[i].point, fresh[i].point)) << stage << " world " << w << " line " << i;
                EXPECT_TRUE(SameBits(kept[i].direction, fresh[i].direction)) << stage << " world " << w;
                Vector3 point = fresh[i].point, direction = fresh[i].direction;
                point.TransformPoint(world);
                direction.TransformDirection(world);
                // BuildTurnedSilhouette gives lines already rotated but not moved, so the
                // translation is added here before comparing.
                EXPECT_TRUE(SameBits(turned[i].point + translation, point)) << stage << " world " << w;
                EXPECT_TRUE(SameBits(turned[i].direction, direction)) << stage << " world " << w;
            }
        }
    };
    check("cube");
    // Cut a corner off: the new plane and its edges must show at once.
    const Vector3 n = Vector3(1.0f, 1.0f, 1.0f) * (1.0f / std::sqrt(3.0f));
    // The cube's corner is 1.732 from the centre along n, so a plane at 1.2 cuts it off, while the
    // next corners reach only 0.577 and stay.
    mesh.AddPlane(n * 1.2f, n);
    const int cut = int(mesh.planes.size()) - 1;
    for (int face = 0; face < cut; ++face)
        if (Vector3::Dot(mesh.planes[size_t(face)].Normal(), n) > 0.5f)
            mesh.AddAdjacency(cut, face);
    check("cut cube");
    // A cleared mesh refilled as a box of other sizes.
    mesh.Clear();
    // Six planes again, as the cube had, but at other distances, so lines kept from the cube would
    // be wrong here.
    const Vector3 half(2.0f, 0.5f, 1.0f);
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {1.0f, -1.0f}) {
            Vector3 normal;
            (&normal.x)[axis] = side;
            mesh.AddPlane(Vector3(normal.x * half.x, normal.y * half.y, normal.z * half.z), normal);
        }
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b)
            if (a / 2 != b / 2)
                mesh.AddAdjacency(a, b);
    check("box");
}

} // namespace
