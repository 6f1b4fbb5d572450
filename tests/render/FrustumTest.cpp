#include "render/Frustum.h"

#include <gtest/gtest.h>

namespace {

// With identity matrices the planes are the faces of the cube -1..1.
class FrustumTest : public ::testing::Test {
protected:
    void SetUp() override { Frustum::Extract(Matrix4(), Matrix4()); }
};

TEST_F(FrustumTest, PlanesOfTheIdentityAreTheUnitCube)
{
    const Plane& right = Frustum::GetPlane(Frustum::kRight);
    EXPECT_FLOAT_EQ(right.a, -1.0f);
    EXPECT_FLOAT_EQ(right.d, 1.0f);
    const Plane& top = Frustum::GetPlane(Frustum::kTop);
    EXPECT_FLOAT_EQ(top.b, -1.0f);
    const Plane& nearPlane = Frustum::GetPlane(Frustum::kNear);
    EXPECT_FLOAT_EQ(nearPlane.c, 1.0f);
    EXPECT_FLOAT_EQ(nearPlane.d, 1.0f);
}

struct SphereCase {
    float x, y, z, r;
    bool visible;
};

class FrustumSphereTest : public FrustumTest, public ::testing::WithParamInterface<SphereCase> {};

TEST_P(FrustumSphereTest, CullsSpheresAtOrBeyondTheirRadiusOutside)
{
    const SphereCase& c = GetParam();
    EXPECT_EQ(Frustum::SphereVisible(Sphere(Vector3(c.x, c.y, c.z), c.r)), c.visible);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrustumSphereTest,
    ::testing::Values(SphereCase{0, 0, 0, 0.1f, true},
                      SphereCase{-2.0f, 0, 0, 1.0f, false},   // exactly its radius outside the left plane
                      SphereCase{-1.999f, 0, 0, 1.0f, true},  // a hair closer
                      SphereCase{0, 3.0f, 0, 1.0f, false},
                      SphereCase{0, 0, -2.5f, 1.0f, false},
                      // Near a corner the test is conservative: outside, yet passes.
                      SphereCase{1.6f, 1.6f, 0, 0.75f, true}));

TEST(FrustumExtractTest, PlanesComeFromProjectionTimesView)
{
    // The view moves the world 5 along -x: the box's right face is at x = -4.
    Matrix4 view;
    view.m[12] = 5.0f;
    Frustum::Extract(Matrix4(), view);
    EXPECT_FALSE(Frustum::SphereVisible(Sphere(Vector3(-3.5f, 0, 0), 0.5f)));
    EXPECT_TRUE(Frustum::SphereVisible(Sphere(Vector3(-4.5f, 0, 0), 0.1f)));
}

} // namespace
