/*
 * Keeps one world transform as the camera's state and derives the view from it. Moves, turns and
 * placements change the transform and clear m_viewValid; Apply then rebuilds the view matrix, the
 * view direction and the frustum together, and does nothing while the flag is set. A new
 * projection clears the flag too, since the frustum depends on both. Project, Unproject and
 * ProjectionScale use what the last Apply left, so call it after a change and before them.
 */
#include "render/Camera.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace {

// Column-major rotations about x and y and a translation.
Matrix4 RotationX(float angle)
{
    // Only the entries that differ from the identity are written here and in the next two
    // functions, so a new Matrix4 has to start as one.
    Matrix4 r;
    const float c = std::cos(angle), s = std::sin(angle);
    r.m[5] = c;
    r.m[6] = s;
    r.m[9] = -s;
    r.m[10] = c;
    return r;
}

Matrix4 RotationY(float angle)
{
    Matrix4 r;
    const float c = std::cos(angle), s = std::sin(angle);
    r.m[0] = c;
    r.m[2] = -s;
    r.m[8] = s;
    r.m[10] = c;
    return r;
}

Matrix4 Translation(float x, float y, float z)
{
    Matrix4 t;
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    return t;
}

void ToDoubles(const Matrix4& m, GLdouble (&out)[16])
{
    for (int i = 0; i < 16; ++i)
        out[i] = m.m[i];
}

} // namespace

Camera::Camera() = default;

void Camera::SetTransform(const Matrix4& transform)
{
    m_transform = transform;
    m_viewValid = false;
}

void Camera::SetPosition(const Vector3& position)
{
    m_transform.m[12] = position.x;
    m_transform.m[13] = position.y;
    m_transform.m[14] = position.z;
    m_viewValid = false;
}

Vector3 Camera::GetPosition() const
{
    return Vector3(m_transform.m[12], m_transform.m[13], m_transform.m[14]);
}

void Camera::LookAt(const Vector3& target, const Vector3& up)
{
    const Vector3 position = GetPosition();
    Vector3 f = target - position;
    const float fLength = f.Length();
    Vector3 s = Vector3::Cross(f, up);
    // This length grows with the distance to the target, so the test below scales its limit by
    // fLength; a far target is then judged like a near one.
    const float sLength = s.Length();
    // A target at the position or an up along the view has no orientation:
    // the camera is left as it is.
    if (!(fLength > Vector3::kShortest) || !(sLength > Vector3::kShortest * fLength))
        return;
    f = f * (1.0f / fLength);
    s = Vector3::Cross(f, up).Normalize();
    const Vector3 u = Vector3::Cross(s, f).Normalize();
    Matrix4 m;
    m.m[0] = s.x;
    m.m[1] = s.y;
    m.m[2] = s.z;
    m.m[4] = u.x;
    m.m[5] = u.y;
    m.m[6] = u.z;
    m.m[8] = -f.x;
    m.m[9] = -f.y;
    m.m[10] = -f.z;
    m.m[12] = position.x;
    m.m[13] = position.y;
    m.m[14] = position.z;
    m_transform = m;
    m_viewValid = false;
}

void Camera::Pitch(float angle)
{
    m_transform = m_transform * RotationX(-angle);
    m_accumulatedPitch -= angle;
    m_viewValid = false;
}

void Camera::Yaw(float angle)
{
    // The tilt is undone, the turn made, and the tilt put back. After Pitch(0.3) the sum is -0.3:
    // Pitch(-0.3) brings it to 0, and Pitch(0.3) after the turn brings it to -0.3 again.
    const float pitch = m_accumulatedPitch;
    Pitch(pitch);
    m_transform = m_transform * RotationY(-angle);
    Pitch(-pitch);
}

void Camera::MoveLocalZ(float distance)
{
    m_transform = m_transform * Translation(0.0f, 0.0f, distance);
    m_viewValid = false;
}

void Camera::MoveLocal(float distance)
{
    m_transform = m_transform * Translation(distance, 0.0f, 0.0f);
    m_viewValid = false;
}

void Camera::SetPerspective(float fov, int width, int height, float nearDistance, float farDistance)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The window's own proportions, so that a round thing is drawn round.
    const double aspect = width > 0 && height > 0 ? static_cast<double>(width) / static_cast<double>(height) : 1.0;
    gluPerspective(fov, aspect, nearDistance, farDistance);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Read back from OpenGL, so a context must be current; the query does not depend on the matrix
    // mode.
    glGetFloatv(GL_PROJECTION_MATRIX, m_projection.m);

    m_viewport[0] = 0;
    m_viewport[1] = 1;
    m_viewport[2] = width;
    m_viewport[3] = height;
    m_near = nearDistance;
    m_far = farDistance;
    // Proportional to the pixel area: 1600 by 1200 gives about 4.
    m_areaFactor = static_cast<float>(width * height) * (1.0f / 480000.0f);
    m_viewValid = false;
}

void Camera::SetNear(float nearDistance)
{
    // The field of view is the one SetFov stored last, or 60, not the one last given to
    // SetPerspective.
    SetPerspective(m_fov, m_viewport[2], m_viewport[3], nearDistance, m_far);
}

void Camera::SetFar(float farDistance)
{
    SetPerspective(m_fov, m_viewport[2], m_viewport[3], m_near, farDistance);
}

void Camera::SetFov(float fov)
{
    m_fov = fov;
    SetPerspective(fov, m_viewport[2], m_viewport[3], m_near, m_far);
}

void Camera::Apply()
{
    if (m_viewValid)
        return;
    m_viewValid = true;
    m_view = m_transform;
    m_view.InvertAffine();
    Vector3 direction(0.0f, 0.0f, -1.0f);
    direction.TransformDirection(m_transform);
    m_viewDirection = direction;
    Frustum::Extract(m_projection, m_view);
}

float Camera::ProjectionScale(const Vector3& p) const
{
    // With a near distance of 1, a point 10 units ahead gives 0.1. A point behind the camera gives
    // a negative scale, and one at depth 0 divides by zero.
    return m_near / Vector3::Dot(p - GetPosition(), m_viewDirection);
}

float Camera::Distance(const Vector3& p) const
{
    return (p - GetPosition()).Length();
}

Vector2 Camera::Project(const Vector3& p) const
{
    GLdouble model[16], projection[16];
    ToDoubles(m_view, model);
    ToDoubles(m_projection, projection);
    const GLint viewport[4] = {m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]};
    GLdouble x = 0.0, y = 0.0, z = 0.0;
    gluProject(p.x, p.y, p.z, model, projection, viewport, &x, &y, &z);
    return Vector2(static_cast<float>(x), static_cast<float>(y));
}

Vector3 Camera::Unproject(const Vector2& fraction, float depth) const
{
    GLdouble model[16], projection[16];
    ToDoubles(m_view, model);
    ToDoubles(m_projection, projection);
    const GLint viewport[4] = {m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]};
    GLdouble x = 0.0, y = 0.0, z = 0.0;
    // The fractions become pixels first: (0.5, 0.5) in an 800 by 600 viewport is (400, 300). Depth
    // 0 lies on the near plane and 1 on the far plane.
    gluUnProject(static_cast<double>(m_viewport[2]) * fraction.x, static_cast<double>(m_viewport[3]) * fraction.y,
                 depth, model, projection, viewport, &x, &y, &z);
    return Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}
