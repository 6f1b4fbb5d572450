/*
 * Puts a camera at (39, 37, 70), looking along negative z at the plane z = 0, and checks
 * projection, movement and culling against numbers worked out from that pose. A new position
 * counts at once, but a new direction reaches the view only through Apply, so tests that turn the
 * camera apply it again or check what stays stale without it. The parameterised test reopens the
 * window at several sizes and measures pixels it reads back, so it covers the drawn result as well
 * as the arithmetic.
 */
#include "GlFixture.h"
#include "render/Camera.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class CameraTest : public GlFixture {
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        // A skip raised in the base SetUp returns only from that function, so without this check
        // the lines below would still try to open a window.
        if (IsSkipped())
            return;
        ASSERT_EQ(Open(800, 600), "");
        m_camera = rnd::OGL::GetInstance().GetCamera();
        ASSERT_NE(m_camera, nullptr);
        // The target lies 70 straight ahead, so points at z = 0 have depth 70 and the near plane
        // at distance 1 lies at z = 69. The expected values below build on these numbers.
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
    // The viewport's y origin is 1, not 0, so the centre is 600 / 2 + 1 = 301 up, while across it
    // is plainly 800 / 2 = 400.
    const Vector2 p = m_camera->Project(Vector3(39.0f, 37.0f, 0.0f));
    EXPECT_NEAR(p.x, 400.0f, 1e-3);
    EXPECT_NEAR(p.y, 301.0f, 1e-3);
}

TEST_F(CameraTest, ProjectsWithTheWindowsProportionsAndYUpwards)
{
    // 70 ahead with a 60 degree view, the half height is 70 tan 30, spread
    // over 300 pixels; across, the same pixels stand for the same length.
    const float half = 70.0f * std::tan(30.0f * static_cast<float>(M_PI) / 180.0f);
    // With half about 40.41, 10 units across are 74.2 pixels and 5 units up are 37.1, which puts
    // the point near (474.2, 338.1).
    const Vector2 p = m_camera->Project(Vector3(39.0f + 10.0f, 37.0f + 5.0f, 0.0f));
    EXPECT_NEAR(p.x, 400.0f + 10.0f / half * 300.0f, 1e-2);
    EXPECT_NEAR(p.y, 301.0f + 5.0f / half * 300.0f, 1e-2);
    // And back: the ray through that pixel, from the near to the far plane,
    // passes through the point.
    const Vector2 fraction(p.x / 800.0f, p.y / 600.0f);
    const Vector3 nearPoint = m_camera->Unproject(fraction, 0.0f);
    const Vector3 farPoint = m_camera->Unproject(fraction, 1.0f);
    // The fraction of the ray at which z is 0: from 69 at the near plane to -930 at the far plane,
    // that is 69 / 999, about 0.069.
    const float t = (0.0f - nearPoint.z) / (farPoint.z - nearPoint.z);
    EXPECT_NEAR(nearPoint.x + t * (farPoint.x - nearPoint.x), 49.0f, 1e-2);
    EXPECT_NEAR(nearPoint.y + t * (farPoint.y - nearPoint.y), 42.0f, 1e-2);
    EXPECT_NEAR(nearPoint.z, 69.0f, 1e-3);
}

TEST_F(CameraTest, UnprojectsTheCentreOntoTheViewAxis)
{
    // Unproject takes window fractions, so the viewport's offset of one has to be included: 301 /
    // 600, not 0.5, is the height of the view axis.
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

// A disc facing the camera, as the ball is seen, drawn in a window of each
// size the game offers (and a wide one): its pixels read back are as wide
// as they are high, on the view axis and off it.
TEST_P(CameraAspectTest, DrawsARoundThingRoundAtEverySize)
{
    const int width = GetParam().width;
    const int height = GetParam().height;
    rnd::OGL& ogl = rnd::OGL::GetInstance();
    // The fixture has already opened an 800 x 600 window, which must be closed before the one
    // under test is opened. The camera is fetched again for the new window, and its pose set anew.
    ogl.Terminate();
    ASSERT_EQ(Open(width, height), "");
    m_camera = ogl.GetCamera();
    ASSERT_NE(m_camera, nullptr);
    m_camera->SetFov(57.5f);
    m_camera->SetPosition(Vector3(39.0f, 37.0f, 70.0f));
    m_camera->LookAt(Vector3(39.0f, 37.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
    m_camera->Apply();
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);

    // The second centre is 23 right of the axis and 15 below it. At depth 70 the half height is
    // about 38.4 and the half width at 1280 x 1024 about 48, so the whole disc of radius 4 stays
    // in view even in the narrowest shape.
    const Vector3 centres[] = {{39.0f, 37.0f, 0.0f}, {62.0f, 22.0f, 0.0f}};
    for (const Vector3& centre : centres) {
        SCOPED_TRACE(testing::Message() << width << " x " << height << " at " << centre.x << ", " << centre.y);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ogl.LoadViewMatrix();
        glColor4ub(255, 255, 255, 255);
        glBegin(GL_TRIANGLE_FAN);
        glVertex3f(centre.x, centre.y, centre.z);
        // Step 64 repeats the rim point of step 0, which closes the fan.
        for (int i = 0; i <= 64; ++i) {
            const float angle = static_cast<float>(i) * 2.0f * static_cast<float>(M_PI) / 64.0f;
            glVertex3f(centre.x + 4.0f * std::cos(angle), centre.y + 4.0f * std::sin(angle), centre.z);
        }
        glEnd();
        glFinish();

        std::vector<unsigned char> pixels(size_t(width) * size_t(height));
        // Rows must follow each other without padding, because the buffer's size and the index y *
        // width both assume one byte a pixel.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
        // The box starts inside out, so the first lit pixel sets all four sides. If no pixel is
        // lit, right stays at -1 and the assertion after the loops fails.
        int left = width, right = -1, bottom = height, top = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (pixels[size_t(y) * size_t(width) + size_t(x)] > 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    bottom = std::min(bottom, y);
                    top = std::max(top, y);
                }
        ASSERT_GE(right, left) << "nothing drawn";
        const int across = right - left + 1;
        const int up = top - bottom + 1;
        // 4 units at 70 ahead: about a twentieth of the window's height.
        EXPECT_NEAR(up, 2.0 * 4.0 / (70.0 * std::tan(57.5 * M_PI / 360.0)) * height / 2.0, 2.0);
        EXPECT_NEAR(across, up, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraAspectTest,
    ::testing::Values(AspectCase{640, 480}, AspectCase{800, 600}, AspectCase{1024, 768}, AspectCase{1280, 1024},
                      AspectCase{1280, 720}));

TEST_F(CameraTest, SetNearKeepsTheFovOfSetFovNotOfADirectPerspective)
{
    // The direct perspective changes the planes in use but not the remembered angle. SetNear then
    // rebuilds with 45 degrees and the far plane of 100, so m[5] is 1 / tan 22.5, about 2.414; the
    // 90 degrees would give 1.
    m_camera->SetFov(45.0f);
    m_camera->SetPerspective(90.0f, 800, 600, 1.0f, 100.0f);
    m_camera->SetNear(5.0f);
    EXPECT_FLOAT_EQ(m_camera->GetNear(), 5.0f);
    EXPECT_FLOAT_EQ(m_camera->GetFar(), 100.0f);
    EXPECT_NEAR(m_camera->GetProjectionMatrix().m[5], 1.0f / std::tan(22.5 * M_PI / 180.0), 1e-5);
}

TEST_F(CameraTest, YawAfterPitchKeepsTheTilt)
{
    // A positive pitch tilts the view down and is accumulated with its sign reversed. Turning
    // about the camera's own tilted up axis would shrink d.y from -0.0998 to about -0.0876, so the
    // check on d.y tells the two kinds of yaw apart.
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
    // The scale is one over the depth along the view direction, here 1 / 70.
    EXPECT_NEAR(m_camera->ProjectionScale(Vector3(39.0f, 37.0f, 0.0f)), 1.0f / 70.0f, 1e-6);
    m_camera->SetPosition(Vector3(39.0f, 37.0f, 20.0f));
    m_camera->LookAt(Vector3(100.0f, 37.0f, 20.0f), Vector3(0.0f, 1.0f, 0.0f));
    // Not applied: the old direction with the new position.
    EXPECT_FALSE(m_camera->IsViewValid());
    // Seen along the old direction the point is 20 ahead. Along the new one, towards positive x,
    // it would be exactly sideways, at depth 0.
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
    // At depth 70 with a 60 degree field of view, the upper edge is 70 tan 30
    // above, the side edge 4/3 of that aside in an 800 x 600 window.
    const float edge = 70.0f * std::tan(30.0f * static_cast<float>(M_PI) / 180.0f);
    // The edge plane leans by 30 degrees, so a centre 0.5 above the edge is 0.5 cos 30, about
    // 0.43, from it and the sphere of radius 1 still reaches in. At 1.5 the distance is about 1.3
    // and it is wholly outside.
    EXPECT_TRUE(Frustum::SphereVisible(Sphere(Vector3(39.0f, 37.0f + edge + 0.5f, 0.0f), 1.0f)));
    EXPECT_FALSE(Frustum::SphereVisible(Sphere(Vector3(39.0f, 37.0f + edge + 1.5f, 0.0f), 1.0f)));
    const float side = edge * 4.0f / 3.0f;
    EXPECT_TRUE(Frustum::SphereVisible(Sphere(Vector3(39.0f + side + 0.5f, 37.0f, 0.0f), 1.0f)));
    EXPECT_FALSE(Frustum::SphereVisible(Sphere(Vector3(39.0f + side + 1.5f, 37.0f, 0.0f), 1.0f)));
}

TEST_F(CameraTest, LookAtTheOwnPositionLeavesTheCameraAsItWas)
{
    // Neither target gives a usable set of axes: the first is the camera's own position and has no
    // direction, the second is straight above and parallel to the up vector. Both calls must leave
    // the transform untouched.
    const Matrix4 before = m_camera->GetTransform();
    m_camera->LookAt(Vector3(39.0f, 37.0f, 70.0f), Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(m_camera->GetTransform(), before);
    m_camera->LookAt(Vector3(39.0f, 50.0f, 70.0f), Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(m_camera->GetTransform(), before);
}

TEST_F(CameraTest, MovesAlongItsOwnAxes)
{
    // The camera looks along negative z, so its local z points backwards and moving by 10 takes it
    // away from the target, from 70 to 80.
    m_camera->MoveLocalZ(10.0f);
    EXPECT_FLOAT_EQ(m_camera->GetPosition().z, 80.0f);
    m_camera->MoveLocal(2.0f);
    EXPECT_FLOAT_EQ(m_camera->GetPosition().x, 41.0f);
}

} // namespace
