/*
 * Keeps one 16-vertex grid and reshapes it in place: the constructor writes the indices, and later
 * calls overwrite only coordinates. SetBorders places the inner lines from the stored centre, size
 * and texture size, so those must be current before it runs. SetSize moves the outer ring without
 * storing the size, while SetRect does both and then puts the borders back. Rotate belongs after
 * the sizing calls, since they write single x or y values that fit an unrotated grid.
 */
#include "gui/GuiFrame.h"

#include "render/RenderList.h"

#include <cmath>

namespace {

// Vertex index of G(row, column): the order of first use when the cells are
// listed row by row from the top, left to right.
constexpr int kOrder[4][4] = {{0, 2, 4, 6}, {1, 3, 5, 7}, {8, 9, 10, 11}, {12, 13, 14, 15}};

} // namespace

GuiFrame::GuiFrame()
{
    m_mesh.positions.resize(kVertices);
    m_mesh.texCoords[0].resize(kVertices);
    IndexGroup group;
    group.mode = GL_TRIANGLES;
    group.indices.reserve(kIndices);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Two counter-clockwise triangles share the diagonal from bottom left to top right;
            // the first cell gives 0, 1, 2 and 2, 1, 3.
            const uint16_t cell[6] = {uint16_t(VertexIndex(r, c)),         uint16_t(VertexIndex(r + 1, c)),
                                      uint16_t(VertexIndex(r, c + 1)),     uint16_t(VertexIndex(r, c + 1)),
                                      uint16_t(VertexIndex(r + 1, c)),     uint16_t(VertexIndex(r + 1, c + 1))};
            group.indices.insert(group.indices.end(), cell, cell + 6);
        }
    m_mesh.groups.push_back(group);
    // Reset writes through At and UvAt by index, so the arrays must have their 16 entries by now.
    Reset();
    m_item.SetMesh(&m_mesh);
}

GuiFrame::~GuiFrame() = default;

void GuiFrame::Reset()
{
    static const float kLines[4] = {-128.0f, -118.0f, 118.0f, 128.0f};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            At(r, c) = Vector3(kLines[c], kLines[3 - r], 0.0f);
    // Only the outer edges are fixed at 0 and 1; SetBorders below fills the inner texture
    // coordinates.
    for (int r = 0; r < 4; ++r) {
        UvAt(r, 0).x = 0.0f;
        UvAt(r, 3).x = 1.0f;
    }
    for (int c = 0; c < 4; ++c) {
        UvAt(0, c).y = 1.0f;
        UvAt(3, c).y = 0.0f;
    }
    m_textureWidth = m_textureHeight = 256.0f;
    m_width = m_height = 256.0f;
    m_centreX = m_centreY = 0.0f;
    SetBorders(10, 10, 10, 10);
    // The next sprite starts from a new item's white.
    ResetColor();
}

void GuiFrame::ResetColor()
{
    m_item.variables.StaticColor() = ColorRGBA{255, 255, 255, 255};
}

int GuiFrame::VertexIndex(int row, int column)
{
    // The masks wrap a row or column into 0 to 3, so 4 reads as 0 instead of running past the
    // table.
    return kOrder[row & 3][column & 3];
}

Vector3& GuiFrame::At(int row, int column)
{
    return m_mesh.positions[VertexIndex(row, column)];
}

Vector2& GuiFrame::UvAt(int row, int column)
{
    return m_mesh.texCoords[0][VertexIndex(row, column)];
}

const Vector3& GuiFrame::Point(int row, int column) const
{
    return m_mesh.positions[VertexIndex(row, column)];
}

const Vector2& GuiFrame::TexCoord(int row, int column) const
{
    return m_mesh.texCoords[0][VertexIndex(row, column)];
}

void GuiFrame::SetShader(Shader* shader)
{
    m_item.SetShader(shader);
}

void GuiFrame::SetTextureSize(float width, float height)
{
    m_textureWidth = width;
    m_textureHeight = height;
}

void GuiFrame::SetBorders(int top, int bottom, int left, int right)
{
    // A texture size of 0 would put inf or NaN into the coordinates; the
    // sprites never pass one (their sizes are checked when read).
    const float tw = m_textureWidth > 0.0f ? m_textureWidth : 1.0f;
    const float th = m_textureHeight > 0.0f ? m_textureHeight : 1.0f;
    // Each pass sets one vertex on each of the four inner lines. With width 256, centre 0 and left
    // 10 on a 256-pixel texture, column 1 lands at x = -118 and u = 10 / 256.
    for (int i = 0; i < 4; ++i) {
        At(1, i).y = m_centreY + m_height * 0.5f - float(top);
        UvAt(1, i).y = 1.0f - float(top) / th;
        At(2, i).y = m_centreY - m_height * 0.5f + float(bottom);
        UvAt(2, i).y = float(bottom) / th;
        At(i, 1).x = m_centreX - m_width * 0.5f + float(left);
        UvAt(i, 1).x = float(left) / tw;
        At(i, 2).x = m_centreX + m_width * 0.5f - float(right);
        UvAt(i, 2).x = 1.0f - float(right) / tw;
    }
}

void GuiFrame::SetSize(float width, float height)
{
    for (int i = 0; i < 4; ++i) {
        At(0, i).y = m_centreY + height * 0.5f;
        At(3, i).y = m_centreY - height * 0.5f;
        At(i, 0).x = m_centreX - width * 0.5f;
        At(i, 3).x = m_centreX + width * 0.5f;
    }
}

void GuiFrame::SetPosition(float x, float y)
{
    const float dx = x - m_centreX;
    const float dy = y - m_centreY;
    // Shifting by the difference keeps the shape, rotated or not.
    for (Vector3& p : m_mesh.positions) {
        p.x += dx;
        p.y += dy;
    }
    m_centreX = x;
    m_centreY = y;
}

void GuiFrame::SetRect(float width, float height)
{
    // Measured before SetSize moves the outer ring. For a new height of 40 with a top border of 10
    // and centre 0, row 0 moves to y = 20 and row 1 to y = 10.
    const float top = Point(0, 0).y - Point(1, 0).y;
    const float bottom = Point(2, 0).y - Point(3, 0).y;
    const float left = Point(2, 1).x - Point(2, 0).x;
    const float right = Point(2, 3).x - Point(2, 2).x;
    SetSize(width, height);
    m_width = width;
    m_height = height;
    SetBorders(int(top), int(bottom), int(left), int(right));
}

void GuiFrame::Rotate(float angle)
{
    if (angle == 0.0f)
        return; // every caller passes 0: the vertices stay exactly where they are
    const float cx = m_centreX;
    const float cy = m_centreY;
    // The formula turns about the origin, so the frame is moved there and back; the angle is in
    // radians.
    SetPosition(0.0f, 0.0f);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (Vector3& p : m_mesh.positions)
        p = Vector3(p.x * c - p.y * s, p.x * s + p.y * c, p.z);
    SetPosition(cx, cy);
}

void GuiFrame::AddToRenderList(RenderList& list)
{
    list.AddItem(&m_item);
}
