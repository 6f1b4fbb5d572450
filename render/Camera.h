#pragma once
#include "core/Matrix4.h"
#include "core/Vector2.h"
#include "core/Vector3.h"
#include "render/Frustum.h"

#include <cstdint>

// The one view camera, owned by rnd::OGL. It keeps the camera's world
// transform (looking along its local -z, local y up) and derives the view
// matrix, the view direction and the frustum from it when applied.
class Camera {
public:
    Camera();
    virtual ~Camera() = default;

    void SetTransform(const Matrix4& transform);
    const Matrix4& GetTransform() const { return m_transform; }
    void SetPosition(const Vector3& position);
    Vector3 GetPosition() const;
    // Keeps the position and turns the camera to look at `target`.
    void LookAt(const Vector3& target, const Vector3& up);
    // Tilts about the camera's own x axis; the sum is kept negated.
    void Pitch(float angle);
    // Turns about the camera's vertical axis as it would be without tilt.
    void Yaw(float angle);
    // Moves along the camera's own z (positive: backwards) and x axes.
    void MoveLocalZ(float distance);
    void MoveLocal(float distance);

    // Sets the viewport and the projection: `fov` is the vertical field of
    // view, the horizontal one follows from width / height. The field of
    // view given is not stored.
    void SetPerspective(float fov, int width, int height, float nearDistance, float farDistance);
    void SetNear(float nearDistance);
    void SetFar(float farDistance);
    void SetFov(float fov);
    float GetNear() const { return m_near; }
    float GetFar() const { return m_far; }
    float GetFov() const { return m_fov; }

    // Recomputes the view matrix, view direction and frustum after a change.
    void Apply();

    // Near distance / depth of p along the view direction.
    float ProjectionScale(const Vector3& p) const;
    float Distance(const Vector3& p) const;
    // Window pixels of p (OpenGL window coordinates, viewport y of 1).
    Vector2 Project(const Vector3& p) const;
    // The world point at fractions of the viewport (y up) and a window depth 0..1.
    Vector3 Unproject(const Vector2& fraction, float depth) const;

    const Matrix4& GetViewMatrix() const { return m_view; }
    const Matrix4& GetProjectionMatrix() const { return m_projection; }
    const Vector3& GetViewDirection() const { return m_viewDirection; }
    bool IsViewValid() const { return m_viewValid; }
    float GetAccumulatedPitch() const { return m_accumulatedPitch; }
    float GetAreaFactor() const { return m_areaFactor; }
    const int32_t* GetViewport() const { return m_viewport; }
    Frustum& GetFrustum() { return m_frustum; }

private:
    Frustum m_frustum;
    Matrix4 m_transform;
    Matrix4 m_view;
    Vector3 m_viewDirection;
    bool m_viewValid = false;
    float m_accumulatedPitch = 0.0f;
    float m_areaFactor = 0.0f;
    int32_t m_viewport[4] = {0, 1, 0, 0};
    float m_near = 1.0f;
    float m_far = 1000.0f;
    float m_fov = 60.0f;
    Matrix4 m_projection;
};
