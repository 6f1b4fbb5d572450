/*
 * Exercises planes, rays, lines and spheres through hand-worked cases whose answers can be checked
 * on paper. Ray and sphere hits are measured as fractions of the ray from its start (0) to its end
 * (1), while a line's parameter counts multiples of its direction vector. Two parameterized suites
 * take their inputs and expected answers from named tables; the remaining tests write theirs
 * inline. Degenerate input, such as collinear points, parallel planes or a ray without length,
 * must give a defined answer rather than NaN.
 */
#include "core/Line.h"
#include "core/Plane.h"
#include "core/Ray.h"
#include "core/Sphere.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Comparisons with NaN are false, so a plane full of NaN could pass an EXPECT_FALSE on IsAbove;
// this check tells the two apart.
bool Finite(const Plane& p)
{
    return std::isfinite(p.a) && std::isfinite(p.b) && std::isfinite(p.c) && std::isfinite(p.d);
}

TEST(PlaneTest, FromPoints)
{
    Plane p;
    // The order of the points sets the normal's side: (1,0,0) x (0,1,0) = (0,0,1), so swapping two
    // points would flip it.
    p.FromPoints(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0));
    EXPECT_EQ(p.a, 0.0f);
    EXPECT_EQ(p.b, 0.0f);
    EXPECT_EQ(p.c, 1.0f);
    EXPECT_EQ(p.d, 0.0f);

    // Normal (0, -5e-7, 1): the tiny component is stored as exactly 0.
    p.FromPoints(Vector3(0, 0, 2), Vector3(1, 0, 2), Vector3(0, 1, 2.0000005f));
    EXPECT_EQ(p.b, 0.0f);
    EXPECT_FLOAT_EQ(p.c, 1.0f);
    EXPECT_NEAR(p.d, -2.0f, 1e-6f);

    p.FromPoints(Vector3(0, 0, 1), Vector3(3, 0, 1), Vector3(3, 0, 5)); // normal -Y
    EXPECT_FLOAT_EQ(p.b, -1.0f);
    EXPECT_TRUE(p.IsAbove(0, -1, 0));
    EXPECT_FALSE(p.IsAbove(7, 0, -3)); // on the plane is not above
}

TEST(PlaneTest, CollinearPointsGiveAPlaneThatNothingHits)
{
    // Starts from non-zero coefficients so that leftovers show: with 1, 2, 3, 4 the point (5,5,5)
    // would give 34 and count as above.
    Plane p(1, 2, 3, 4);
    p.FromPoints(Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2));
    EXPECT_TRUE(Finite(p));
    EXPECT_FALSE(p.IsAbove(5, 5, 5));
    float t = -7.0f;
    EXPECT_FALSE(p.IntersectRay(Ray(Vector3(0, 0, -1), Vector3(0, 0, 1)), t));
}

TEST(PlaneTest, RayAndLineHits)
{
    Plane ground;
    // The point comes first and the normal second, despite the method's name. The normal keeps its
    // length, which cancels out of the hit: 8 / (8 + 8) = 0.5.
    ground.FromNormalPoint(Vector3(0, 0, 0), Vector3(0, 0, 4)); // not unit length
    EXPECT_EQ(ground.c, 4.0f);
    float t = 0.0f;
    ASSERT_TRUE(ground.IntersectRay(Ray(Vector3(1, 1, 2), Vector3(1, 1, -2)), t));
    EXPECT_FLOAT_EQ(t, 0.5f); // halfway along delta
    EXPECT_FALSE(ground.IntersectRay(Ray(Vector3(0, 0, 1), Vector3(5, 0, 1)), t));

    Plane raised;
    raised.FromNormalPoint(Vector3(0, 0, 1), Vector3(0, 0, 1));
    Line line{Vector3(1, 1, 4), Vector3(0, 0, -1)};
    EXPECT_FLOAT_EQ(raised.IntersectRayParam(line), 3.0f);
    // The direction has length 2, so reaching z = 1 takes half of it. The next check shows -1 as
    // the answer for a line parallel to the plane.
    EXPECT_FLOAT_EQ(raised.IntersectRayParam(Vector3(0, 0, 0), Vector3(0, 0, 2)), 0.5f);
    EXPECT_EQ(raised.IntersectRayParam(Line{Vector3(0, 0, 0), Vector3(1, 0, 0)}), -1.0f);
}

// A plane holds the points where ax + by + cz + d = 0. The expected point is the one on the line
// nearest the origin, and the direction is the unit cross product of first and second, so swapping
// the planes reverses its sign.
struct PlanePairCase {
    const char* name;
    Plane first, second;
    Vector3 point, direction;
};

class IntersectPlaneTest : public ::testing::TestWithParam<PlanePairCase> {};

TEST_P(IntersectPlaneTest, LineWhereThePlanesMeet)
{
    const PlanePairCase& c = GetParam();
    Line line;
    c.first.IntersectPlane(c.second, line);
    ExpectNear(line.point, c.point);
    ExpectNear(line.direction, c.direction);
}

const float kHalfRoot2 = 0.70710678f;

// Zero point and direction mean that no line was found. In NearlyParallel the cross product is (0,
// 0, 1e-20); its square is about 1e-40, and the inverse of that exceeds the largest float.
INSTANTIATE_TEST_SUITE_P(
    Pairs, IntersectPlaneTest,
    ::testing::Values(
        PlanePairCase{"UnitNormals", Plane(1, 0, 0, -1), Plane(0, 1, 0, -2), Vector3(1, 2, 0), Vector3(0, 0, 1)},
        // x = 1 written with the normal (2, 0, 0): the same line.
        PlanePairCase{"LongNormal", Plane(2, 0, 0, -2), Plane(0, 1, 0, -2), Vector3(1, 2, 0), Vector3(0, 0, 1)},
        PlanePairCase{"Oblique", Plane(kHalfRoot2, kHalfRoot2, 0, -2 * kHalfRoot2), Plane(0, 0, 1, -3),
                      Vector3(1, 1, 3), Vector3(kHalfRoot2, -kHalfRoot2, 0)},
        PlanePairCase{"Parallel", Plane(0, 0, 1, -1), Plane(0, 0, 2, 5), Vector3(0, 0, 0), Vector3(0, 0, 0)},
        // So nearly parallel that 1 / |u|^2 overflows: no NaN, as if parallel.
        PlanePairCase{"NearlyParallel", Plane(1, 0, 0, -1), Plane(1, 1e-20f, 0, -2), Vector3(0, 0, 0),
                      Vector3(0, 0, 0)}),
    [](const ::testing::TestParamInfo<PlanePairCase>& info) { return info.param.name; });

TEST(RayTest, DeltaAndDirection)
{
    Ray r(Vector3(1, 2, 3), Vector3(1, 2, 7));
    EXPECT_EQ(r.delta, Vector3(0, 0, 4));
    EXPECT_EQ(r.direction, Vector3(0, 0, 1));
    r.Set(Vector3(5, 5, 5), Vector3(5, 5, 5)); // no length, no direction
    EXPECT_EQ(r.direction, Vector3(0, 0, 0));
}

TEST(SphereTest, OverlapAndContainment)
{
    const Sphere unit(Vector3(0, 0, 0), 1.0f);
    EXPECT_TRUE(unit.Overlaps(Sphere(Vector3(2, 0, 0), 1.0f))); // touching
    EXPECT_FALSE(unit.Overlaps(Sphere(Vector3(0, 2.01f, 0), 1.0f)));
    // Containment is strict although touching spheres overlap, so the two boundary rules differ.
    EXPECT_FALSE(unit.Contains(Vector3(0, 0, 1))); // on the surface
    EXPECT_TRUE(unit.Contains(Vector3(0.5f, 0.5f, 0.5f)));
}

struct SphereRayCase {
    const char* name;
    Vector3 from, to;
    bool hits;
    float tNear, tFar;
};

class SphereRayTest : public ::testing::TestWithParam<SphereRayCase> {};

TEST_P(SphereRayTest, Parameters)
{
    const SphereRayCase& c = GetParam();
    const Sphere unit(Vector3(0, 0, 0), 1.0f);
    float tNear = -9.0f, tFar = -9.0f;
    // Must stop the test on a mismatch, as tNear and tFar are compared only for a hit.
    ASSERT_EQ(unit.IntersectRay(Ray(c.from, c.to), tNear, tFar), c.hits);
    if (c.hits) {
        EXPECT_FLOAT_EQ(tNear, c.tNear);
        EXPECT_FLOAT_EQ(tFar, c.tFar);
    }
}

// Through runs 4 units from x = -2, entering at -1 and leaving at 1: 1/4 and 3/4. Grazing meets
// one point, so both values agree. NoLength starts inside the sphere and still misses.
INSTANTIATE_TEST_SUITE_P(
    Rays, SphereRayTest,
    ::testing::Values(SphereRayCase{"Through", Vector3(-2, 0, 0), Vector3(2, 0, 0), true, 0.25f, 0.75f},
                      SphereRayCase{"Backwards", Vector3(2, 0, 0), Vector3(-2, 0, 0), true, 0.25f, 0.75f},
                      SphereRayCase{"Grazing", Vector3(-2, 1, 0), Vector3(2, 1, 0), true, 0.5f, 0.5f},
                      SphereRayCase{"Miss", Vector3(-2, 2, 0), Vector3(2, 2, 0), false, 0, 0},
                      SphereRayCase{"NoLength", Vector3(0, 0, 0), Vector3(0, 0, 0), false, 0, 0}),
    [](const ::testing::TestParamInfo<SphereRayCase>& info) { return info.param.name; });

// Near 10000 squared, neighbouring floats are 8 apart, so an offset squared of 2.25 vanishes. At
// offset 0.5 the half chord is sqrt(1 - 0.25), centred 10 units along a ray of 20.
TEST(SphereTest, RaysAgainstASphereFarFromTheOrigin)
{
    // Squares of 10000 lose the ray's offset in float arithmetic.
    const Sphere distant(Vector3(10000, 0, 0), 1.0f);
    float tNear = -9.0f, tFar = -9.0f;
    EXPECT_FALSE(distant.IntersectRay(Ray(Vector3(10000, 1.5f, -10), Vector3(10000, 1.5f, 10)), tNear, tFar));
    ASSERT_TRUE(distant.IntersectRay(Ray(Vector3(10000, 0.5f, -10), Vector3(10000, 0.5f, 10)), tNear, tFar));
    EXPECT_NEAR(tNear, (10.0 - std::sqrt(0.75)) / 20.0, 1e-6);
    EXPECT_NEAR(tFar, (10.0 + std::sqrt(0.75)) / 20.0, 1e-6);
}

TEST(SphereTest, Merge)
{
    Sphere a(Vector3(0, 0, 0), 1.0f);
    // Together the spheres span x = -1 to 3, hence centre 1 and radius 2.
    a.Merge(Sphere(Vector3(2, 0, 0), 1.0f));
    ExpectNear(a.centre, Vector3(1, 0, 0));
    EXPECT_FLOAT_EQ(a.radius, 2.0f);

    const Sphere big(Vector3(1, 1, 1), 5.0f);
    Sphere small(Vector3(2, 1, 1), 1.0f);
    small.Merge(big); // held by the other: becomes it
    EXPECT_EQ(small.centre, big.centre);
    EXPECT_EQ(small.radius, 5.0f);
    Sphere kept = big;
    kept.Merge(Sphere(Vector3(2, 1, 1), 1.0f)); // holds the other: unchanged
    EXPECT_EQ(kept.centre, big.centre);
    EXPECT_EQ(kept.radius, 5.0f);

    Sphere same(Vector3(3, 3, 3), 2.0f);
    same.Merge(Sphere(Vector3(3, 3, 3), 2.0f)); // no distance to divide by
    EXPECT_EQ(same.centre, Vector3(3, 3, 3));
    EXPECT_EQ(same.radius, 2.0f);
}

} // namespace
