#pragma once
#include "core/Vector3.h"
#include "render/Mesh.h"
#include "render/MeshInstance.h"

class RenderList;
class Shader;

// One textured rectangle of any size whose borders keep their pixel size: a
// 4 x 4 grid of vertices cut into nine cells. Corners keep their size, edges
// stretch along one axis, the centre along both. Positions are window pixels
// (origin bottom-left, y up); the borders are both screen and texture pixels.
class GuiFrame {
public:
    static constexpr int kVertices = 16;
    static constexpr int kIndices = 54;

    // A 256 x 256 frame around (0, 0) with 10-pixel borders and no shader.
    GuiFrame();
    virtual ~GuiFrame();
    GuiFrame(const GuiFrame&) = delete;
    GuiFrame& operator=(const GuiFrame&) = delete;

    // Back to the state of a new frame (the item's colour included), keeping
    // the shader and reusing the arrays, so one frame can serve many sprites
    // without reallocating.
    void Reset();
    // The item's colour back to a new item's white: a shader may set it
    // ("SetStaticColor") while it draws.
    void ResetColor();

    // Counted; null leaves the frame drawing nothing.
    void SetShader(Shader* shader);
    // Takes effect at the next SetBorders.
    void SetTextureSize(float width, float height);
    // Inner lines at these distances from the stored size's ring, and the
    // inner texture coordinates cut at the same texture pixels.
    void SetBorders(int top, int bottom, int left, int right);
    // Moves the outer ring only; the stored size stays.
    void SetSize(float width, float height);
    void SetPosition(float x, float y);
    // Resizes around the centre keeping the current border widths.
    void SetRect(float width, float height);
    // Turns every vertex about the centre, counter-clockwise.
    void Rotate(float angle);
    void AddToRenderList(RenderList& list);

    // Grid point (row from the top, column from the left), 0 to 3 each.
    static int VertexIndex(int row, int column);
    const Vector3& Point(int row, int column) const;
    const Vector2& TexCoord(int row, int column) const;
    const Mesh& GetMesh() const { return m_mesh; }
    const MeshInstance& GetItem() const { return m_item; }
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }

private:
    Vector3& At(int row, int column);
    Vector2& UvAt(int row, int column);

    float m_textureWidth = 256.0f;
    float m_textureHeight = 256.0f;
    float m_width = 256.0f;
    float m_height = 256.0f;
    float m_centreX = 0.0f;
    float m_centreY = 0.0f;
    Mesh m_mesh;
    MeshInstance m_item;
};
