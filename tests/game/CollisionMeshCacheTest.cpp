/*
 * Checks how collision models on disk become meshes and how the cache remembers them, failures
 * included. One fixture reads the game's own models from the source tree; the other works in a
 * temporary folder where tests write, remove and break small model files. Bricks created from
 * types that name a model show that the cached mesh reaches the outline and the ball test. The log
 * is captured throughout, because a broken model should be reported once and not for each brick
 * that uses it.
 */
#include "game/Ball.h"
#include "game/Brick.h"
#include "game/CollisionMeshCache.h"
#include "game/GameDescription.h"
#include "game/PlayPlane.h"

#include "LogCapture.h"
#include "WorkingFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>

namespace {

using testing_support::TempFolder;
using testing_support::WriteWholeFile;

// Counts the stored entries, repeats included. Compared with DistinctEdges it shows whether an
// edge was stored twice.
int AdjacencyEntries(const CollisionMesh& mesh)
{
    int n = 0;
    for (const auto& list : mesh.adjacency)
        n += int(list.size());
    return n;
}

std::set<std::pair<int, int>> DistinctEdges(const CollisionMesh& mesh)
{
    std::set<std::pair<int, int>> edges;
    // Puts the smaller index first, so that an edge listed from either of its faces becomes the
    // same pair.
    for (size_t i = 0; i < mesh.adjacency.size(); ++i)
        for (int k : mesh.adjacency[i])
            edges.insert({std::min(int(i), k), std::max(int(i), k)});
    return edges;
}

// The game's own collision models, read from the source tree as the program
// reads them from its working folder.
class ShippedCollisionModels : public ::testing::Test {
protected:
    // Built before the cache, so the relative model names already resolve when a test asks for
    // them.
    WorkingFolder here{VORLIX_SOURCE_DIR};
    LogCapture log;
    CollisionMeshCache cache;
};

// One model with its expected face and edge counts and centre.
struct ModelCase {
    const char* file;
    size_t planes;
    int edges;
    Vector3 centre;
};
class ShippedCollisionModel : public ShippedCollisionModels, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(ShippedCollisionModel, BuildsAClosedConvexBody)
{
    CollisionMesh mesh;
    ASSERT_TRUE(cache.Get(mesh, GetParam().file));
    EXPECT_EQ(mesh.planes.size(), GetParam().planes);
    // Equal totals here and in the next line mean that an edge is stored under just one of its two
    // faces. The counts fit closed bodies: the cube has 6 faces and 12 edges, the wedge 5 and 9.
    // The wedge's centre is off the origin, so a centre left at zero would fail there.
    EXPECT_EQ(AdjacencyEntries(mesh), GetParam().edges);
    EXPECT_EQ(int(DistinctEdges(mesh).size()), GetParam().edges);
    EXPECT_NEAR(mesh.centre.x, GetParam().centre.x, 1e-5f);
    EXPECT_NEAR(mesh.centre.y, GetParam().centre.y, 1e-5f);
    EXPECT_NEAR(mesh.centre.z, GetParam().centre.z, 1e-5f);
    // Outward faces: the centre lies behind every plane.
    for (const Plane& plane : mesh.planes)
        EXPECT_FALSE(plane.IsAbove(mesh.centre));
    EXPECT_TRUE(log.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedCollisionModel,
                         ::testing::Values(ModelCase{"data/models/collision/cube.txt", 6, 12, Vector3(0, 0, 0)},
                                           ModelCase{"data/models/collision/wedge.txt", 5, 9,
                                                     Vector3(-2.0f / 3.0f, -1.0f / 3.0f, 0)}));

TEST_F(ShippedCollisionModels, BoxModelUnderTheEyeGivesTheSameOutlineAsTheBox)
{
    GameDescription description;
    BrickType modelled;
    modelled.width = modelled.height = modelled.depth = 1;
    // Only this type names a model; the other has its box built from the same sizes, so the two
    // bricks should be indistinguishable to a ball.
    modelled.collisionModel = "data/models/collision/cube.txt";
    BrickType boxed;
    boxed.width = boxed.height = boxed.depth = 1;
    description.brickTypes = {modelled, boxed};
    Matrix4 where;
    where[12] = 39;
    where[13] = 37.5f;
    Brick* a = Brick::Create(&description, where, 0, "", 0);
    Brick* b = Brick::Create(&description, where, 1, "", 0);
    ASSERT_TRUE(a && b);
    // The test grid below reaches 2.5 units to each side of the brick while its outline reaches
    // about 1.01, so points inside and outside are both compared. Steps of 0.25 are exact in
    // float, so the last column at 41.5 is included.
    EXPECT_EQ(a->Outline().size(), 4u);
    EXPECT_EQ(b->Outline().size(), 4u);
    // Same polygon: every corner test agrees.
    for (float x = 36.5f; x < 41.6f; x += 0.25f)
        for (float y = 35.0f; y < 40.1f; y += 0.25f)
            EXPECT_EQ(ContainsCircle(a->Outline(), Vector3(x, y, 0), 0.0f),
                      ContainsCircle(b->Outline(), Vector3(x, y, 0), 0.0f))
                << x << " " << y;
    // The mesh is kept in the description's own cache, not in the fixture's.
    EXPECT_TRUE(description.meshCache.Holds("data/models/collision/cube.txt"));
    Brick::GiveBack(a);
    Brick::GiveBack(b);
}

class CollisionModelFile : public ::testing::Test {
protected:
    // The folder must be declared before here: members are built in order of declaration, and here
    // takes its path. They are destroyed in reverse, so here goes first.
    CollisionModelFile() : here(folder.Path()) {}
    TempFolder folder;
    WorkingFolder here;
    LogCapture log;
    CollisionMeshCache cache;
};

// A format string for a model with one triangle over three vertices. The single %d is the
// triangle's third vertex index, so 2 gives a sound model and anything above 2 points past the
// vertices.
const char* kTriangle = "Meshes: 1\n"
                        "\"tri\" 0 -1\n"
                        "3\n"
                        "0 0 0 0 0 0 -1\n"
                        "0 1 0 0 0 0 -1\n"
                        "0 0 1 0 0 0 -1\n"
                        "1\n"
                        "0 0 1\n"
                        "1\n"
                        "0 0 1 %d 0 0 0 1\n"
                        "Materials: 0\n"
                        "Bones: 0\n";

std::string Triangle(int third)
{
    String text;
    text.Format(kTriangle, third);
    return text.Std();
}

TEST_F(CollisionModelFile, MeshIsBuiltOnceAndCopiedAfterwards)
{
    WriteWholeFile(folder / "data/tri.txt", Triangle(2));
    CollisionMesh first, second;
    ASSERT_TRUE(cache.Get(first, "data/tri.txt"));
    EXPECT_EQ(first.planes.size(), 1u);
    // With the file gone, the second Get can only succeed from memory.
    std::filesystem::remove(folder / "data/tri.txt");
    ASSERT_TRUE(cache.Get(second, "data/tri.txt"));
    EXPECT_EQ(second.planes.size(), 1u);
    EXPECT_EQ(second.centre, first.centre);
}

TEST_F(CollisionModelFile, ModelWithoutMeshesGetsNoneOfTheModelReadBefore)
{
    // Every model is read by the one shared Milkshape reader.
    WriteWholeFile(folder / "data/tri.txt", Triangle(2));
    WriteWholeFile(folder / "data/nomesh.txt", "Materials: 0\nBones: 0\n");
    CollisionMesh first;
    ASSERT_TRUE(cache.Get(first, "data/tri.txt"));
    ASSERT_EQ(first.planes.size(), 1u);
    CollisionMesh second;
    // The result is left unchecked; what matters is that no plane or edge of the triangle read
    // just before turns up in this mesh.
    cache.Get(second, "data/nomesh.txt");
    EXPECT_TRUE(second.Empty());
    EXPECT_TRUE(second.adjacency.empty());
}

TEST_F(CollisionModelFile, MissingModelIsLoggedOnceAndStaysFailed)
{
    CollisionMesh mesh;
    // A plane put in beforehand shows whether a failed Get touches the caller's mesh.
    mesh.AddPlane(Vector3(), Vector3(0, 1, 0));
    EXPECT_FALSE(cache.Get(mesh, "data/missing.txt"));
    EXPECT_EQ(mesh.planes.size(), 1u); // left as it was
    // The file appearing later changes nothing: the failure is remembered.
    WriteWholeFile(folder / "data/missing.txt", Triangle(2));
    EXPECT_FALSE(cache.Get(mesh, "data/missing.txt"));
    EXPECT_EQ(log.Count("CollisionMeshCache::Get : Could not load collision model 'data/missing.txt'"), 1);
    // Holds is true for a remembered failure too, so it does not mean that a usable mesh exists.
    EXPECT_TRUE(cache.Holds("data/missing.txt"));
}

TEST_F(CollisionModelFile, BricksOfATypeWithABrokenModelPassThroughSilently)
{
    GameDescription description;
    BrickType broken;
    broken.collisionModel = "data/broken.txt";
    description.brickTypes = {broken};
    WriteWholeFile(folder / "data/broken.txt", Triangle(7)); // vertex 7 of 3
    // Both bricks ask for the same broken model, yet a single log line is expected. Creation still
    // succeeds, with an empty mesh and no outline.
    Brick* a = Brick::Create(&description, Matrix4(), 0, "", 0);
    Brick* b = Brick::Create(&description, Matrix4(), 0, "", 0);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->mesh.Empty());
    EXPECT_TRUE(a->Outline().empty());
    EXPECT_EQ(log.Count("Could not load collision model 'data/broken.txt'"), 1);
    Ball ball;
    BallContact contact;
    // The path runs straight through the brick's place at the origin, so only the empty outline
    // explains the miss.
    ball.previousPosition = Vector3(0, -5, 0);
    ball.position = Vector3(0, 5, 0);
    ball.velocity = Vector3(0, 10, 0);
    EXPECT_FALSE(b->Collide(&ball, contact));
    Brick::GiveBack(a);
    Brick::GiveBack(b);
}

TEST_F(CollisionModelFile, ModelNameOutsideTheGameFoldersIsRefused)
{
    CollisionMesh mesh;
    // The name climbs out of the working folder with "..", and the log says refused, not that
    // loading failed.
    EXPECT_FALSE(cache.Get(mesh, "../outside.txt"));
    EXPECT_EQ(log.Count("CollisionMeshCache::Get : Refused file name '../outside.txt'"), 1);
}

} // namespace
