/*
 * Writes small billboard files, loads them through Billboard::Create and checks the quads that
 * Draw leaves in the shared mesh of their template. Tests that draw go through the same steps:
 * make the billboard, Update it, advance RenderList::FrameNumber, Draw with a camera and read the
 * mesh back. Billboards drawn under one frame number collect in one mesh and one render item, and
 * a new number starts that mesh afresh. The remaining tests cover how templates are shared and
 * counted, and which files and shader names give no billboard.
 */
#include "EffectFiles.h"
#include "render/Camera.h"
#include "render/RenderList.h"
#include "scene/Billboard.h"
#include "scene/BillboardTemplate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

class BillboardTest : public EffectFiles {
protected:
    // Wraps the keys in a complete file whose shader loads without OpenGL, so a test names just
    // the keys it is about. The name matters where letter case is tested.
    std::string File(const std::string& keys, const std::string& name = "glow.billboard")
    {
        return Write(name, "BILLBOARD_BEGIN SHADER " + ColourShader() + " " + keys + " BILLBOARD_END");
    }
    std::unique_ptr<Billboard> Make(const std::string& file)
    {
        return std::unique_ptr<Billboard>(Billboard::Create(file.c_str()));
    }
    // A camera turned a quarter about y: its right axis is (0, 0, -1), its
    // up axis (0, 1, 0).
    Camera TurnedCamera()
    {
        Camera camera;
        Matrix4 m;
        // The first column of the matrix is the right axis and the third the backward axis, here
        // (1, 0, 0). The up axis keeps its identity value.
        m.m[0] = 0, m.m[2] = -1, m.m[8] = 1, m.m[10] = 0;
        camera.SetTransform(m);
        return camera;
    }
};

void ExpectPoint(const Vector3& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

TEST_F(BillboardTest, BillboardsOfOneTemplateShareOneItemAndOneMesh)
{
    const std::string file = File("SIZE 2 1");
    auto a = Make(file);
    auto b = Make(file);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetTemplate(), b->GetTemplate());
    a->SetPosition(Vector3(1, 0, 0));
    b->SetPosition(Vector3(0, 5, 0));
    b->SetColor({10, 20, 30, 40});
    a->Update(0);
    b->Update(0);

    Camera camera;
    RenderList list;
    // Both draws must fall under one frame number. Advancing it between them would start the mesh
    // again and leave b's quad alone in it.
    ++RenderList::FrameNumber;
    a->Draw(&camera, &list);
    b->Draw(&camera, &list);
    ASSERT_EQ(list.Items().size(), 1u);
    const BillboardTemplate& t = *a->GetTemplate();
    EXPECT_EQ(list.Items()[0], &t.Item());
    const Mesh& mesh = t.GetMesh();
    ASSERT_EQ(mesh.positions.size(), 8u);
    ASSERT_EQ(mesh.groups.size(), 1u);
    // Each quad is two triangles, TL BL TR and TR BL BR, which run counter-clockwise seen from the
    // camera. The second quad repeats the pattern with 4 added to each index.
    EXPECT_EQ(mesh.groups[0].indices, (std::vector<uint16_t>{0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7}));
    ASSERT_EQ(mesh.texCoords[0].size(), 8u);
    const Vector2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(mesh.texCoords[0][i].x, uv[i % 4].x) << i;
        EXPECT_EQ(mesh.texCoords[0][i].y, uv[i % 4].y) << i;
    }
    // Half extents 2 across and 1 up, in vertex order TL, TR, BL, BR.
    ExpectPoint(mesh.positions[0], -1, 1, 0);
    ExpectPoint(mesh.positions[1], 3, 1, 0);
    ExpectPoint(mesh.positions[2], -1, -1, 0);
    ExpectPoint(mesh.positions[3], 3, -1, 0);
    ExpectPoint(mesh.positions[4], -2, 6, 0);
    // Billboard a was never given a colour, so its vertices are opaque white. Vertex 7 is the last
    // corner of b's quad, which shows that colours stay separate within the shared mesh.
    EXPECT_EQ(mesh.colors[0], (ColorRGBA{255, 255, 255, 255}));
    EXPECT_EQ(mesh.colors[7], (ColorRGBA{10, 20, 30, 40}));
    // The item's sphere covers both quads, so lights reach it.
    const Sphere& s = t.Item().sphere;
    for (const Vector3& p : mesh.positions)
        EXPECT_LE((p - s.centre).Length(), s.radius + 1e-4f);

    // The next frame starts the mesh again.
    RenderList next;
    ++RenderList::FrameNumber;
    b->Draw(&camera, &next);
    EXPECT_EQ(next.Items().size(), 1u);
    EXPECT_EQ(mesh.positions.size(), 4u);
    EXPECT_EQ(mesh.groups[0].indices.size(), 6u);
    // Texture coordinates are the same for every quad, so the eight from the fuller frame stay
    // while positions and indices shrink to one quad.
    EXPECT_EQ(mesh.texCoords[0].size(), 8u);
}

struct AlignCase {
    const char* keys;
    bool aligned;
};

class BillboardAlignTest : public BillboardTest, public ::testing::WithParamInterface<AlignCase> {};

// With a camera that is merely turned about y, both modes would give the same quad, so this one is
// rolled. The aligned corner is -right + up = (0, -1, 0) + (-1, 0, 0) = (-1, -1, 0). Upright quads
// still take their right axis from the camera and replace just the up axis.
TEST_P(BillboardAlignTest, AlignedQuadsFaceTheCameraUprightOnesKeepWorldUp)
{
    auto board = Make(File(GetParam().keys));
    ASSERT_TRUE(board);
    EXPECT_EQ(board->GetTemplate()->IsAligned(), GetParam().aligned);
    board->Update(0);
    // A camera rolled a quarter: right is (0, 1, 0), up is (-1, 0, 0).
    Camera camera;
    Matrix4 m;
    m.m[0] = 0, m.m[1] = 1, m.m[4] = -1, m.m[5] = 0;
    camera.SetTransform(m);
    RenderList list;
    ++RenderList::FrameNumber;
    board->Draw(&camera, &list);
    const Mesh& mesh = board->GetTemplate()->GetMesh();
    ASSERT_EQ(mesh.positions.size(), 4u);
    if (GetParam().aligned)
        ExpectPoint(mesh.positions[0], -1, -1, 0);
    else
        ExpectPoint(mesh.positions[0], 0, 0, 0); // -right + world up
}

INSTANTIATE_TEST_SUITE_P(Words, BillboardAlignTest,
                         ::testing::Values(AlignCase{"", true}, AlignCase{"ALIGN XYZ", true},
                                           AlignCase{"ALIGN xyz", true}, AlignCase{"ALIGN Y", false}));

// Without SIZE the half extents are 1 and 1, hence the radius sqrt(1 + 1). The scale of 3
// stretches the quad but not the offset: the top left corner is (0.5, -1 + 3, 0 + 3).
TEST_F(BillboardTest, DefaultSizeGivesTwoByTwoQuadsAndRadiusRootTwo)
{
    auto board = Make(File("OFFSET 0.5 -1"));
    ASSERT_TRUE(board);
    EXPECT_FLOAT_EQ(board->GetLocalSphere().radius, std::sqrt(2.0f));
    board->SetScale(3);
    board->Update(0);
    Camera camera = TurnedCamera();
    RenderList list;
    ++RenderList::FrameNumber;
    board->Draw(&camera, &list);
    const Mesh& mesh = board->GetTemplate()->GetMesh();
    // P = (0.5, -1, 0); right (0, 0, -1) and up scaled by 3.
    ExpectPoint(mesh.positions[0], 0.5f, 2, 3);
    ExpectPoint(mesh.positions[3], 0.5f, -4, -3);
}

TEST_F(BillboardTest, NamesDifferingInCaseShareATemplateAndCopiesCountIt)
{
    const std::string file = File("SIZE 1 1", "Glow.billboard");
    std::string other = file;
    // Replaces just the four letters "Glow", so the folder part of the path keeps its case.
    other.replace(other.size() - std::string("Glow.billboard").size(), 4, "GLOW");
    BillboardTemplate* t = nullptr;
    {
        auto a = Make(file);
        ASSERT_TRUE(a);
        t = a->GetTemplate();
        EXPECT_EQ(BillboardTemplate::Load(other.c_str()), t);
        a->SetColor({1, 2, 3, 4});
        Billboard copy(*a);
        EXPECT_EQ(copy.GetTemplate(), t);
        EXPECT_EQ(copy.GetColor(), (ColorRGBA{1, 2, 3, 4}));
        // The two billboards are counted, one of them made by copying. The bare Load above added
        // nothing, so a caller that wants to keep its result must count it.
        EXPECT_EQ(t->Count(), 2);
    }
    // The last billboard took the template with it.
    EXPECT_EQ(BillboardTemplate::Manager().Size(), 0u);
}

// A missing SHADER key is no error: the billboard is made, and Draw adds no item for it.
TEST_F(BillboardTest, ATemplateWithoutShaderSubmitsNothing)
{
    auto board = Make(Write("plain.billboard", "BILLBOARD_BEGIN SIZE 1 1 BILLBOARD_END"));
    ASSERT_TRUE(board);
    board->Update(0);
    Camera camera;
    RenderList list;
    ++RenderList::FrameNumber;
    board->Draw(&camera, &list);
    EXPECT_TRUE(list.Items().empty());
}

class MalformedBillboardTest : public BillboardTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MalformedBillboardTest, GivesNullAndLeavesNoTemplate)
{
    EXPECT_FALSE(Make(Write("bad.billboard", GetParam())));
    // An empty manager shows that a load that fails part of the way does not leave its template
    // registered under the file's name.
    EXPECT_EQ(BillboardTemplate::Manager().Size(), 0u);
}

// In order: an empty file, no opening word, no closing word, a key that is not accepted, and a
// shader that does not exist.
INSTANTIATE_TEST_SUITE_P(Files, MalformedBillboardTest,
                         ::testing::Values("", "SIZE 1 1", "BILLBOARD_BEGIN SIZE 1 1", "BILLBOARD_BEGIN COLOR 1 BILLBOARD_END",
                                           "BILLBOARD_BEGIN SHADER $/absent.shader BILLBOARD_END"));

class BillboardShaderNameTest : public BillboardTest, public ::testing::WithParamInterface<ShaderNameCase> {};

TEST_P(BillboardShaderNameTest, ANameLeavingTheWorkingFolderIsRefusedWithALogLine)
{
    const std::string name = ColourShaderNamed(GetParam().pattern);
    auto board = Make(Write("named.billboard", "BILLBOARD_BEGIN SHADER " + name + " SIZE 1 1 BILLBOARD_END"));
    // The refusal must be logged for refused names and must be absent for accepted ones, so one
    // comparison checks both directions.
    EXPECT_EQ(Logged(RefusalLine("BillboardTemplate::Load", name)), GetParam().refused) << LogText();
    if (GetParam().refused) {
        EXPECT_FALSE(board);
        EXPECT_EQ(BillboardTemplate::Manager().Size(), 0u);
    } else {
        ASSERT_TRUE(board) << LogText();
        EXPECT_NE(board->GetTemplate()->GetShader(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, BillboardShaderNameTest, ::testing::ValuesIn(kShaderNameCases));

} // namespace
