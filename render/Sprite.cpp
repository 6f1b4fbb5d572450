/*
 * Keeps four corners around the origin and derives the mesh's vertex positions from them. Size and
 * rotation are worked into the corners themselves, while scale and position are applied only when
 * the vertices are rewritten, so a change to any of these ends in UpdateVertices. Shader and
 * colour go straight to the render item, and the texture rectangle to the mesh.
 */
#include "render/Sprite.h"

#include "render/RenderList.h"
#include "render/Shader.h"

#include <cmath>

Sprite::Sprite()
{
    const Vector3 zero;
    // These positions only give the mesh its four vertices; SetPosition below overwrites them from
    // the corners, which must be filled in by then.
    m_mesh.AddVertex(Vector3(0, 256, 0), zero, Vector2(0, 1));
    m_mesh.AddVertex(Vector3(0, 0, 0), zero, Vector2(0, 0));
    m_mesh.AddVertex(Vector3(256, 0, 0), zero, Vector2(1, 0));
    m_mesh.AddVertex(Vector3(256, 256, 0), zero, Vector2(1, 1));
    IndexGroup group;
    group.mode = GL_TRIANGLES;
    group.indices = {0, 1, 3, 1, 2, 3};
    m_mesh.groups.push_back(group);
    m_corners[0] = Vector3(-128, 128, 0);
    m_corners[1] = Vector3(-128, -128, 0);
    m_corners[2] = Vector3(128, -128, 0);
    m_corners[3] = Vector3(128, 128, 0);
    SetPosition(Vector3(0, 0, 0));
    m_item.SetMesh(&m_mesh);
}

bool Sprite::SetShader(const String& name)
{
    const RefPtr<Shader> shader = Shader::Load(name);
    if (!shader)
        return false;
    m_item.SetShader(shader.Get());
    return true;
}

void Sprite::SetColor(const uint8_t rgba[4])
{
    m_item.aux[0].Set(rgba[0], rgba[1], rgba[2], rgba[3]);
}

void Sprite::SetPosition(const Vector3& position)
{
    m_position = position;
    UpdateVertices();
}

void Sprite::SetPosition2D(float x, float y)
{
    SetPosition(Vector3(x, y, 0));
}

void Sprite::SetScale(float scale)
{
    m_scale = scale;
    UpdateVertices();
}

void Sprite::SetSize(float width, float height)
{
    const float w = width / 2;
    const float h = height / 2;
    m_corners[0] = Vector3(-w, h, 0);
    m_corners[1] = Vector3(-w, -h, 0);
    m_corners[2] = Vector3(w, -h, 0);
    m_corners[3] = Vector3(w, h, 0);
    // The fresh corners are upright, so they need the whole stored angle, not a difference.
    if (m_rotation != 0.0f)
        RotateCorners(m_rotation);
    UpdateVertices();
}

void Sprite::SetRotation(float angle)
{
    // Going from a stored 0.5 to 0.8 radians turns the corners by 0.3.
    RotateCorners(angle - m_rotation);
    m_rotation = angle;
    UpdateVertices();
}

void Sprite::SetTexRect(float uMin, float vMin, float uMax, float vMax)
{
    std::vector<Vector2>& uv = m_mesh.texCoords[0];
    uv[0] = Vector2(uMin, vMax);
    uv[1] = Vector2(uMin, vMin);
    uv[2] = Vector2(uMax, vMin);
    uv[3] = Vector2(uMax, vMax);
}

void Sprite::AddToRenderList(RenderList* list)
{
    if (list)
        list->AddItem(&m_item);
}

void Sprite::RotateCorners(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (Vector3& corner : m_corners)
        corner = Vector3(corner.x * c - corner.y * s, corner.x * s + corner.y * c, corner.z);
}

void Sprite::UpdateVertices()
{
    // Corner (-128, 128) at scale 2 and position (10, 20) gives the vertex (-246, 276).
    for (int i = 0; i < 4; ++i)
        m_mesh.positions[i] = m_corners[i] * m_scale + m_position;
}
