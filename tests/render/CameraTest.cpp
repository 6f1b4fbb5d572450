#include "GlFixture.h"
#include "render/Camera.h"

#include <cmath>

namespace {

class CameraTest : public GlFixture {
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(Open(800, 600), "");
        m_camera = rnd::OGL::GetInstance().GetCamera();
        ASSERT_NE(m_camera, nullptr);
        m_camera->SetPosition(Vector3(39.0f, 37.0f, 70.0f));
        m_camera->LookAt(Vector3(39.0f, 37.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
        m_camera->Apply();
    }
    Camera* m_camera = nullptr;
};

TEST_F(CameraTest, StartsWithItsDefaults)
{
    EXPECT_FLOAT_EQ(m_camera->GetFov(), 60.0f);
    EXPECT_FLOAT_EQ(m_camera->GetNear(), 1.0f);
    EXPECT_FLOAT_EQ(m_camera->GetFar(), 1000.0f);
    EXPECT_FLOAT_EQ(m_camera->GetAreaFactor(), 1.0f);
    EXPECT_EQ(m_camera->GetViewport()[1], 1);
}

TEST_F(CameraTest, ProjectsTheLookAtPointToTheViewportCentreOffsetByOne)
{
    const Vector2 p = m_camera->Project(Vector3(39.0f, 37.0f, 0.0f));
    EXPECT_NEAR(p.x, 400.0f, 1e-3);
    EXPECT_NEAR(p.y, 301.0f, 1e-3);
}

TEST_F(CameraTest, ProjectsWithTheSameAngleAcrossAsUpAndYUpwards)
{
    // 70 ahead with a 60 degree view, the half height is 70 tan 30; with an
    // aspect of 1 the half width is the same, spread over 400 pixels.
    const float half = 70.0f * std::tan(30.0f * static_cast<float>(M_PI) / 180.0f);
    const Vector2 p = m_camera->Project(Vector3(39.0f + 10.0f, 37.0f + 5.0f, 0.0f));
    EXPECT_NEAR(p.x, 400.0f + 10.0f / half * 400.0f, 1e-2);
    EXPECT_NEAR(p.y, 301.0f + 5.0f / half * 300.0f, 1e-2);
    // And back: the ray through that pixel, from the near to the far plane,
    // passes through the point.
    const Vector2 fraction(p.x / 800.0f, p.y / 600.0f);
    const Vector3 nearPoint = m_camera->Unproject(fraction, 0.0f);
    const Vector3 farPoint = m_camera->Unproject(fraction, 1.0f);
    const float t = (0.0f - nearPoint.z) / (farPoint.z - nearPoint.z);
    EXPECT_NEAR(nearPoint.x + t * (farPoint.x - nearPoint.x), 49.0f, 1e-2);
    EXPECT_NEAR(nearPoint.y + t * (farPoint.y - nearPoint.y), 42.0f, 1e-2);
    EXPECT_NEAR(nearPoint.z, 69.0f, 1e-3);
}

TEST_F(CameraTest, UnprojectsTheCentreOntoTheViewAxis)
{
    const Vector3 nearPoint = m_camera->Unproject(Vector2(0.5f, 301.0f / 600.0f), 0.0f);
    EXPECT_NEAR(nearPoint.x, 39.0f, 1e-3);
    EXPECT_NEAR(nearPoint.y, 37.0f, 1e-3);
    EXPECT_NEAR(nearPoint.z, 69.0f, 1e-3);
    const Vector3 farPoint = m_camera->Unproject(Vector2(0.5f, 301.0f / 600.0f), 1.0f);
    EXPECT_NEAR(farPoint.z, 70.0f - 1000.0f, 0.5);
}

struct AspectCase {
    int width, height;
};

class CameraAspectTest : public CameraTest, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(CameraAspectTest, IntegerAspectStretchesTheImage)
{
    m_camera->SetPerspective(60.0f, GetParam().width, GetParam().height, 1.0f, 1000.0f);
    const Matrix4& projection = m_camera->GetProjectionMatrix();
    EXPECT_FLOAT_EQ(projection.m[0], projection.m[5]);
    EXPECT_NEAR(projection.m[5], 1.0f / std::tan(30.0 * M_PI / 180.0), 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraAspectTest,
    ::testing::Values(AspectCase{800, 600}, AspectCase{1024, 768}, AspectCase{640, 480}));

TEST_F(CameraTest, SetNearKeepsTheFovOfSetFovNotOfADirectPerspective)
{
    m_camera->SetFov(45.0f);
    m_camera->SetPerspective(90.0f, 800, 600, 1.0f, 100.0f);
    m_camera->SetNear(5.0f);
    EXPECT_FLOAT_EQ(m_camera->GetNear(), 5.0f);
    EXPECT_FLOAT_EQ(m_camera->GetFar(), 100.0f);
    EXPECT_NEAR(m_camera->GetProjectionMatrix().m[5], 1.0f / std::tan(22.5 * M_PI / 180.0), 1e-5);
}

TEST_F(CameraTest, YawAfterPitchKeepsTheTilt)
{
    m_camera->Pitch(0.1f);
    m_camera->Yaw(0.5f);
    m_camera->Apply();
    EXPECT_FLOAT_EQ(m_camera->GetAccumulatedPitch(), -0.1f);
    const Vector3& d = m_camera->GetViewDirection();
    EXPECT_NEAR(d.y, -std::sin(0.1f), 1e-5);
    // The turn is about the vertical: the horizontal part turned by 0.5.
    const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
    EXPECT_NEAR(horizontal, std::cos(0.1f), 1e-5);
    EXPECT_NEAR(std::atan2(-d.x, -d.z), -0.5f, 1e-5);
}

TEST_F(CameraTest, QueriesUseTheLastAppliedViewDirection)
{
    EXPECT_NEAR(m_camera->ProjectionScale(Vector3(39.0f, 37.0f, 0.0f)), 1.0f / 70.0f, 1e-6);
    m_camera->SetPosition(Vector3(39.0f, 37.0f, 20.0f));
    m_camera->LookAt(Vector3(100.0f, 37.0f, 20.0f), Vector3(0.0f, 1.0f, 0.0f));
    // Not applied: the old direction with the new position.
    EXPECT_FALSE(m_camera->IsViewValid());
    EXPECT_NEAR(m_camera->ProjectionScale(Vector3(39.0f, 37.0f, 0.0f)), 1.0f / 20.0f, 1e-6);
    EXPECT_FLOAT_EQ(m_camera->Distance(Vector3(39.0f, 40.0f, 24.0f)), 5.0f);
    m_camera->Apply();
    EXPECT_NEAR(m_camera->GetViewDirection().x, 1.0f, 1e-6);
}

TEST_F(CameraTest, FrustumOfTheCameraCullsWhatIsBehindOrAside)
{
    EXPECT_TRUE(Frustum::SphereVisible(Sphere(Vector3(39.0f, 37.0f, 0.0f), 1.0f)));
    EXPECT_FALSE(Frustum::SphereVisible(Sphere(Vector3(39.0f, 37.0f, 80.0f), 1.0f)));   // behind
    EXPECT_FALSE(Frustum::SphereVisible(Sphere(Vector3(39.0f, 37.0f, -1000.0f), 1.0f))); // past the far plane
    // At depth 70 with a 60 degree field of view, the edge is 70 tan 30 aside.
    const float edge = 70.0f * std::tan(30.0f * static_cast<float>(M_PI) / 180.0f);
    EXPECT_TRUE(Frustum::SphereVisible(Sphere(Vector3(39.0f + edge + 0.5f, 37.0f, 0.0f), 1.0f)));
    EXPECT_FALSE(Frustum::SphereVisible(Sphere(Vector3(39.0f + edge + 1.5f, 37.0f, 0.0f), 1.0f)));
}

TEST_F(CameraTest, LookAtTheOwnPositionLeavesTheCameraAsItWas)
{
    const Matrix4 before = m_camera->GetTransform();
    m_camera->LookAt(Vector3(39.0f, 37.0f, 70.0f), Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(m_camera->GetTransform(), before);
    m_camera->LookAt(Vector3(39.0f, 50.0f, 70.0f), Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(m_camera->GetTransform(), before);
}

TEST_F(CameraTest, MovesAlongItsOwnAxes)
{
    m_camera->MoveLocalZ(10.0f);
    EXPECT_FLOAT_EQ(m_camera->GetPosition().z, 80.0f);
    m_camera->MoveLocal(2.0f);
    EXPECT_FLOAT_EQ(m_camera->GetPosition().x, 41.0f);
}

} // namespace
