#include "gui/GuiFrame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The x of the four columns and the y of the four rows, read at row 2 and
// column 2 (lines every vertex of that column or row shares while the frame
// is not turned), and the u and v of the same lines.
struct Lines {
    float x[4], y[4], u[4], v[4];
};

Lines Read(const GuiFrame& f)
{
    Lines l;
    for (int i = 0; i < 4; ++i) {
        l.x[i] = f.Point(2, i).x;
        l.y[i] = f.Point(i, 2).y;
        l.u[i] = f.TexCoord(2, i).x;
        l.v[i] = f.TexCoord(i, 2).y;
    }
    return l;
}

// Every vertex of a column has the column's x, every vertex of a row the row's y.
void ExpectGrid(const GuiFrame& f, const Lines& want)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_FLOAT_EQ(f.Point(r, c).x, want.x[c]) << r << "," << c;
            EXPECT_FLOAT_EQ(f.Point(r, c).y, want.y[r]) << r << "," << c;
            EXPECT_FLOAT_EQ(f.Point(r, c).z, 0.0f);
            EXPECT_FLOAT_EQ(f.TexCoord(r, c).x, want.u[c]) << r << "," << c;
            EXPECT_FLOAT_EQ(f.TexCoord(r, c).y, want.v[r]) << r << "," << c;
        }
}

TEST(GuiFrameTest, ANewFrameIsA256SquareWithTenPixelBordersAndNoShader)
{
    GuiFrame f;
    ExpectGrid(f, {{-128, -118, 118, 128}, {128, 118, -118, -128}, {0, 10.0f / 256, 246.0f / 256, 1},
                   {1, 246.0f / 256, 10.0f / 256, 0}});
    EXPECT_EQ(f.GetMesh().VertexCount(), 16u);
    EXPECT_EQ(f.GetItem().GetShader(), nullptr);
    EXPECT_EQ(f.GetItem().GetMesh(), &f.GetMesh());
}

TEST(GuiFrameTest, VerticesAreStoredInTheOrderOfFirstUseAndCellsAreCounterClockwise)
{
    const int order[16][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3},
                              {2, 0}, {2, 1}, {2, 2}, {2, 3}, {3, 0}, {3, 1}, {3, 2}, {3, 3}};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(GuiFrame::VertexIndex(order[i][0], order[i][1]), i);

    GuiFrame f;
    ASSERT_EQ(f.GetMesh().groups.size(), 1u);
    const IndexGroup& group = f.GetMesh().groups[0];
    EXPECT_EQ(group.mode, GLenum(GL_TRIANGLES));
    ASSERT_EQ(group.indices.size(), 54u);
    const auto& p = f.GetMesh().positions;
    float area = 0;
    for (size_t t = 0; t < 54; t += 3) {
        const Vector3& a = p[group.indices[t]];
        const Vector3& b = p[group.indices[t + 1]];
        const Vector3& c = p[group.indices[t + 2]];
        const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GT(cross, 0.0f) << "triangle " << t / 3 << " is not counter-clockwise";
        area += cross * 0.5f;
    }
    EXPECT_FLOAT_EQ(area, 256.0f * 256.0f) << "the nine cells tile the frame";
    // The first cell, the top-left corner: G(0,0), G(1,0), G(0,1), then G(0,1), G(1,0), G(1,1).
    EXPECT_EQ(std::vector<uint16_t>(group.indices.begin(), group.indices.begin() + 6),
              (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
}

TEST(GuiFrameTest, AWidgetSpriteKeepsItsBordersAtTheWidgetsSize)
{
    GuiFrame f;
    f.SetTextureSize(64, 64);
    f.SetBorders(14, 14, 14, 14);
    f.SetPosition(100, 100);
    f.SetRect(200, 50);
    ExpectGrid(f, {{0, 14, 186, 200}, {125, 111, 89, 75}, {0, 14.0f / 64, 50.0f / 64, 1},
                   {1, 50.0f / 64, 14.0f / 64, 0}});
    EXPECT_FLOAT_EQ(f.GetWidth(), 200.0f);
    EXPECT_FLOAT_EQ(f.GetHeight(), 50.0f);

    // Resized again, the borders stay 14 pixels.
    f.SetRect(60, 40);
    ExpectGrid(f, {{70, 84, 116, 130}, {120, 106, 94, 80}, {0, 14.0f / 64, 50.0f / 64, 1},
                   {1, 50.0f / 64, 14.0f / 64, 0}});
}

TEST(GuiFrameTest, SizeAloneMovesOnlyTheRingAndBordersFollowTheStoredSize)
{
    GuiFrame f;
    f.SetSize(100, 60);
    ExpectGrid(f, {{-50, -118, 118, 50}, {30, 118, -118, -30}, {0, 10.0f / 256, 246.0f / 256, 1},
                   {1, 246.0f / 256, 10.0f / 256, 0}});
    f.SetBorders(5, 5, 5, 5);
    EXPECT_FLOAT_EQ(f.Point(2, 1).x, -123.0f) << "from the stored 256, not the new ring";
    EXPECT_FLOAT_EQ(f.Point(1, 2).y, 123.0f);

    // Narrower than its borders: the inner lines cross and nothing clamps them.
    GuiFrame narrow;
    narrow.SetTextureSize(64, 64);
    narrow.SetBorders(14, 14, 14, 14);
    narrow.SetRect(20, 20);
    EXPECT_FLOAT_EQ(narrow.Point(2, 1).x, 4.0f);
    EXPECT_FLOAT_EQ(narrow.Point(2, 2).x, -4.0f);
}

TEST(GuiFrameTest, RotationTurnsAboutTheCentreAndZeroLeavesEveryVertex)
{
    GuiFrame f;
    f.SetTextureSize(64, 64);
    f.SetBorders(14, 14, 14, 14);
    f.SetPosition(100, 50);
    f.SetRect(40, 20);
    const Lines before = Read(f);
    f.Rotate(0.0f);
    ExpectGrid(f, before);

    f.Rotate(float(M_PI / 2));
    // The top-left corner (80, 60) turns a quarter counter-clockwise about (100, 50).
    EXPECT_NEAR(f.Point(0, 0).x, 90.0f, 1e-3);
    EXPECT_NEAR(f.Point(0, 0).y, 30.0f, 1e-3);
    EXPECT_NEAR(f.Point(3, 3).x, 110.0f, 1e-3);
    EXPECT_NEAR(f.Point(3, 3).y, 70.0f, 1e-3);
}

TEST(GuiFrameTest, ResetGivesBackANewFramesGeometryAndKeepsTheArrays)
{
    GuiFrame used;
    used.SetTextureSize(32, 16);
    used.SetBorders(3, 4, 5, 6);
    used.SetPosition(-7, 9);
    used.SetRect(13, 11);
    used.Rotate(0.3f);
    const Vector3* positions = used.GetMesh().positions.data();
    used.Reset();
    const GuiFrame fresh;
    ExpectGrid(used, Read(fresh));
    EXPECT_EQ(used.GetMesh().positions.data(), positions);
    EXPECT_EQ(used.GetMesh().groups[0].indices, fresh.GetMesh().groups[0].indices);
}

} // namespace
