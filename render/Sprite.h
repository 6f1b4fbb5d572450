#pragma once
#include "core/String.h"
#include "core/Vector3.h"
#include "render/Mesh.h"
#include "render/MeshInstance.h"

#include <cstdint>

class RenderList;

// A textured, coloured quad in the plane with its own mesh and render item,
// positioned, scaled, sized and rotated about z. Vertex i is always corner
// i * scale + position, corners 0 top-left, 1 bottom-left, 2 bottom-right,
// 3 top-right (y grows upwards).
class Sprite {
public:
    // 256 x 256 units centred on the origin, showing the whole texture.
    Sprite();
    ~Sprite() = default;
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // False, keeping the shader held so far, when the shader cannot be had.
    bool SetShader(const String& name);
    // The colour as 0-255 floats in the item's first auxiliary value.
    void SetColor(const uint8_t rgba[4]);
    void SetPosition(const Vector3& position);
    void SetPosition2D(float x, float y);
    void SetScale(float scale);
    // Sets the corners of a width x height quad, turned by the rotation.
    void SetSize(float width, float height);
    // Absolute: turns the corners by the difference to the stored angle.
    void SetRotation(float angle);
    void SetTexRect(float uMin, float vMin, float uMax, float vMax);
    // Submits the item; needed every frame the sprite is to be drawn.
    void AddToRenderList(RenderList* list);

    const Mesh& GetMesh() const { return m_mesh; }
    const MeshInstance& GetItem() const { return m_item; }
    const Vector3& Corner(int i) const { return m_corners[i & 3]; }
    const Vector3& GetPosition() const { return m_position; }
    float GetScale() const { return m_scale; }
    float GetRotation() const { return m_rotation; }

private:
    void UpdateVertices();
    void RotateCorners(float angle);

    Mesh m_mesh;
    MeshInstance m_item;
    Vector3 m_corners[4];
    float m_scale = 1.0f;
    float m_rotation = 0.0f;
    Vector3 m_position;
};
