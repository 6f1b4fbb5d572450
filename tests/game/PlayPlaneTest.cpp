/*
 * Checks the flat geometry of play: moving a point onto the plane z = 0 along a ray from the eye,
 * and testing a circle, at rest or moving, against a convex outline. The circle tests share one
 * square and treat the circle as a point against edges pushed outward by its radius. Expected
 * values are worked out by hand, so a change in edge order, normal direction or tolerance shows up
 * as a wrong number.
 */
#include "game/PlayPlane.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr float kEps = 1e-4f;

// The square from (-1, -1) to (1, 1), outward normals (direction.y, -direction.x).
std::vector<CollisionLine> UnitSquare()
{
    // Each edge is a point on it, then its direction: top, bottom, right, left. The top edge runs
    // along (-1, 0), which gives the normal (0, 1); reversing a direction would turn that normal
    // inward.
    return {{Vector3(0, 1, 0), Vector3(-1, 0, 0)},
            {Vector3(0, -1, 0), Vector3(1, 0, 0)},
            {Vector3(1, 0, 0), Vector3(0, 1, 0)},
            {Vector3(-1, 0, 0), Vector3(0, -1, 0)}};
}

TEST(PlayPlane, ProjectionAlongTheRaysFromTheEye)
{
    // The numbers fit an eye at (39, 37.5, 70): from height 5 the sideways distance grows by 70 /
    // 65, so x = 39 - 19 * 1.0769 = 18.5385.
    Vector3 p(20, 50, 5);
    ProjectToPlayPlane(p);
    EXPECT_NEAR(p.x, 18.5385f, kEps);
    EXPECT_NEAR(p.y, 50.9615f, kEps);
    EXPECT_EQ(p.z, 0.0f);

    Vector3 onPlane(12.25f, -3.5f, 0);
    ProjectToPlayPlane(onPlane);
    EXPECT_EQ(onPlane, Vector3(12.25f, -3.5f, 0));

    // Straight below the eye nothing moves sideways.
    Vector3 below(39, 37.5f, 20);
    ProjectToPlayPlane(below);
    EXPECT_NEAR(below.x, 39.0f, kEps);
    EXPECT_NEAR(below.y, 37.5f, kEps);
}

struct ContainsCase {
    const char* name;
    Vector3 point;
    float radius;
    bool inside;
};
class PlayPlaneContains : public ::testing::TestWithParam<ContainsCase> {};

TEST_P(PlayPlaneContains, CircleAgainstTheGrownOutline)
{
    EXPECT_EQ(ContainsCircle(UnitSquare(), GetParam().point, GetParam().radius), GetParam().inside);
}

// With radius 0.5 the edges move out to 1.5, so 1.4 is inside and 1.6 is not. The corner stays
// sharp: (1.4, 1.4) counts as inside although it is about 0.57 from the square's corner.
INSTANTIATE_TEST_SUITE_P(PlayPlane, PlayPlaneContains,
                         ::testing::Values(ContainsCase{"Centre", Vector3(0, 0, 0), 0.0f, true},
                                           ContainsCase{"OnEdge", Vector3(1, 0, 0), 0.0f, true},
                                           ContainsCase{"InGrownBand", Vector3(1.4f, 0, 0), 0.5f, true},
                                           ContainsCase{"OutsideGrownBand", Vector3(1.6f, 0, 0), 0.5f, false},
                                           ContainsCase{"GrownCornerIsSquare", Vector3(1.4f, 1.4f, 0), 0.5f, true},
                                           ContainsCase{"Below", Vector3(0, -2, 0), 0.5f, false}),
                         [](const ::testing::TestParamInfo<ContainsCase>& info) { return std::string(info.param.name); });

TEST(PlayPlane, EmptyOutlineHasNoContact)
{
    const std::vector<CollisionLine> none;
    float t0 = 0, t1 = 0;
    Vector3 n;
    // With no edge to fail against, a plain loop would accept the circle, so the empty case needs
    // its own answer.
    EXPECT_FALSE(ContainsCircle(none, Vector3(), 10.0f));
    EXPECT_FALSE(SweepCircle(none, Ray(Vector3(-5, 0, 0), Vector3(5, 0, 0)), 1.0f, t0, t1, n));
}

struct SweepCase {
    const char* name;
    Vector3 from, to;
    float radius;
    bool hit;
    float tEnter, tExit;
    Vector3 normal;
};
class PlayPlaneSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(PlayPlaneSweep, SlabClippingOfTheMovingCircle)
{
    const SweepCase& c = GetParam();
    float t0 = 0, t1 = 0;
    // Starts from a value no case expects, so a hit that leaves the normal unwritten fails.
    Vector3 n(9, 9, 9);
    ASSERT_EQ(SweepCircle(UnitSquare(), Ray(c.from, c.to), c.radius, t0, t1, n), c.hit);
    if (!c.hit)
        return;
    EXPECT_NEAR(t0, c.tEnter, kEps);
    EXPECT_NEAR(t1, c.tExit, kEps);
    EXPECT_NEAR(n.x, c.normal.x, kEps);
    EXPECT_NEAR(n.y, c.normal.y, kEps);
    EXPECT_EQ(n.z, 0.0f);
}

// Entry is the latest crossing into an edge, exit the earliest crossing out. Diagonal crosses the
// bottom at 2/8 and the left at 3/8, so it enters at 0.375 with the left normal. MissesTheCorner
// would enter at 0.625 but has left through the top at 0.375.
INSTANTIATE_TEST_SUITE_P(
    PlayPlane, PlayPlaneSweep,
    ::testing::Values(
        SweepCase{"FromTheLeft", Vector3(-5, 0, 0), Vector3(5, 0, 0), 0.5f, true, 0.35f, 0.65f, Vector3(-1, 0, 0)},
        SweepCase{"FromBelow", Vector3(0.5f, -6, 0), Vector3(0.5f, 4, 0), 1.0f, true, 0.4f, 0.8f, Vector3(0, -1, 0)},
        SweepCase{"Diagonal", Vector3(-4, -3, 0), Vector3(4, 5, 0), 0.0f, true, 0.375f, 0.5f, Vector3(-1, 0, 0)},
        SweepCase{"ParallelOutside", Vector3(-5, 3, 0), Vector3(5, 3, 0), 0.5f, false, 0, 0, Vector3()},
        SweepCase{"ParallelInGrownBand", Vector3(-5, 1.2f, 0), Vector3(5, 1.2f, 0), 0.5f, true, 0.35f, 0.65f,
                  Vector3(-1, 0, 0)},
        SweepCase{"MissesTheCorner", Vector3(-4, 0, 0), Vector3(0, 4, 0), 0.5f, false, 0, 0, Vector3()},
        // At rest or leaving through every edge: no entry, no contact.
        SweepCase{"AtRestInside", Vector3(0.2f, 0, 0), Vector3(0.2f, 0, 0), 0.5f, false, 0, 0, Vector3()},
        SweepCase{"CreepingInside", Vector3(0, 0, 0), Vector3(0.00005f, 0, 0), 0.5f, false, 0, 0, Vector3()},
        // Moving away: both parameters behind the start; the caller rejects it.
        SweepCase{"BehindTheStart", Vector3(3, 0, 0), Vector3(5, 0, 0), 0.5f, true, -2.25f, -0.75f,
                  Vector3(-1, 0, 0)}),
    [](const ::testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

} // namespace
