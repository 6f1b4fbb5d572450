#include "GlFixture.h"
#include "render/Camera.h"
#include "render/Mesh.h"
#include "render/MeshInstance.h"
#include "render/MergedRuns.h"
#include "render/OGL.h"
#include "render/RenderList.h"
#include "render/Shader.h"

#include <GL/gl.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

// A unit square facing the camera in one colour, as a triangle list or as
// one strip.
std::unique_ptr<Mesh> Square(ColorRGBA colour, bool strip)
{
    auto mesh = std::make_unique<Mesh>();
    const Vector3 corners[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    for (const Vector3& corner : corners) {
        mesh->positions.push_back(corner);
        mesh->normals.push_back(Vector3(0, 0, 1));
        mesh->colors.push_back(colour);
    }
    IndexGroup group;
    group.mode = strip ? GL_TRIANGLE_STRIP : GL_TRIANGLES;
    group.indices = strip ? std::vector<uint16_t>{0, 1, 3, 2} : std::vector<uint16_t>{0, 1, 2, 0, 2, 3};
    mesh->groups.push_back(group);
    mesh->ComputeBoundingSphere();
    return mesh;
}

// Turned a quarter, scaled by 1.5 and moved: exact in floats, so that the
// joined vertices land where OpenGL puts the item's own.
Matrix4 Placement(float x, float y)
{
    Matrix4 m;
    m.m[0] = 0.0f;
    m.m[1] = 1.5f;
    m.m[4] = -1.5f;
    m.m[5] = 0.0f;
    m.m[10] = 1.5f;
    m.m[12] = x;
    m.m[13] = y;
    return m;
}

class MergedRunsTest : public GlFixture {
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(Open(kWidth, kHeight), "");
        Camera* camera = rnd::OGL::GetInstance().GetCamera();
        ASSERT_NE(camera, nullptr);
        camera->SetPosition(Vector3(0, 0, 10));
        m_meshes.push_back(Square(ColorRGBA{220, 30, 30, 255}, false));
        m_meshes.push_back(Square(ColorRGBA{30, 200, 60, 255}, true));
        const float places[][2] = {{-2.0f, 0.0f}, {2.0f, 1.0f}, {0.0f, -2.0f}, {1.0f, 2.5f}};
        for (int i = 0; i < 4; ++i)
            m_worlds.push_back(Placement(places[i][0], places[i][1]));
    }

    RefPtr<Shader> Load(const std::string& name, const std::string& body)
    {
        const std::string path = m_user / name;
        testing_support::WriteWholeFile(path, "SHADER_BEGIN\nTYPE ENTITY\n" + body + "\nSHADER_END\n");
        RefPtr<Shader> shader = Shader::Load(path.c_str());
        EXPECT_NE(shader, nullptr) << LogText();
        return shader;
    }
    RefPtr<Shader> Merging()
    {
        return Load("merged.shader",
                    "MERGE true\n{ { EnableVertexArray  EnableColorArray  Blend one zero }\n"
                    "  { BindBuffer  BindElementBuffer  SetBufferedVertexArray  SetBufferedColorArray }\n"
                    "  { BufferDraw }\n  { UnbindBuffer  DisableVertexArray  DisableColorArray } }");
    }
    RefPtr<Shader> OneByOne()
    {
        return Load("single.shader", "{ { EnableVertexArray  EnableColorArray  Blend one zero }\n"
                                     "  { SetVertexArray mesh.coords  SetColorArray mesh.colors }\n"
                                     "  { Draw }\n  { DisableVertexArray  DisableColorArray } }");
    }

    // One item per placement, the meshes taken in turn.
    void MakeItems(Shader* shader)
    {
        m_items.clear();
        for (size_t i = 0; i < m_worlds.size(); ++i) {
            auto item = std::make_unique<MeshInstance>();
            item->variables.Init();
            item->SetShader(shader);
            item->SetMesh(m_meshes[i % m_meshes.size()].get());
            item->worldMatrix = &m_worlds[i];
            item->sphere = Sphere(Vector3(m_worlds[i].m[12], m_worlds[i].m[13], 0), 1.0f);
            m_items.push_back(std::move(item));
        }
    }
    std::vector<unsigned char> Frame(RenderList& list)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const auto& item : m_items)
            list.AddItem(item.get());
        list.Execute(0.0f);
        std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    static size_t Lit(const std::vector<unsigned char>& pixels)
    {
        size_t lit = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            lit += pixels[i] != 0 || pixels[i + 1] != 0 || pixels[i + 2] != 0;
        return lit;
    }

    std::vector<std::unique_ptr<Mesh>> m_meshes;
    std::vector<Matrix4> m_worlds;
    std::vector<std::unique_ptr<MeshInstance>> m_items;
};

// The joined meshes show every pixel the items drawn one by one show: the
// first frame, when every item is new and joined as moving, and the later
// ones, drawn from the still items' kept meshes.
TEST_F(MergedRunsTest, JoinedItemsDrawThePixelsOfItemsDrawnOneByOne)
{
    RefPtr<Shader> single = OneByOne();
    RefPtr<Shader> merging = Merging();
    ASSERT_NE(single, nullptr);
    ASSERT_NE(merging, nullptr);
    MakeItems(single.Get());
    RenderList singleList;
    const std::vector<unsigned char> expected = Frame(singleList);
    ASSERT_GT(Lit(expected), 500u);

    MakeItems(merging.Get());
    RenderList list;
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(Frame(list), expected) << "frame " << frame;
        // Both meshes have the same arrays: one joined mesh holds them all.
        EXPECT_EQ(list.Queue().Merged().JoinedMeshes(), 1u);
    }
    EXPECT_EQ(list.Queue().Merged().StillJoins(), 1u);
}

// Still items are joined once and kept; an item that moves is drawn where
// it moved to from the first frame on, and the still ones are joined again
// only when the set of still items changes (it left them, came back, went).
TEST_F(MergedRunsTest, StillItemsAreJoinedOnceAndAMovedItemShowsWhereItMoved)
{
    RefPtr<Shader> merging = Merging();
    ASSERT_NE(merging, nullptr);
    MakeItems(merging.Get());
    RenderList list;
    const MergedRuns& merged = list.Queue().Merged();
    Frame(list);
    Frame(list);
    EXPECT_EQ(merged.StillJoins(), 1u);
    const size_t lit = Lit(Frame(list));
    EXPECT_EQ(merged.StillJoins(), 1u);

    // The red square at (-2, 0) moves to the right edge of the view.
    m_worlds[0].m[12] = -4.5f;
    std::vector<unsigned char> moved = Frame(list);
    EXPECT_EQ(merged.StillJoins(), 2u);
    EXPECT_EQ(merged.JoinedMeshes(), 2u) << "the still items and the moving one";
    const auto red = [&moved](int x, int y) {
        const unsigned char* p = &moved[(size_t(y) * kWidth + size_t(x)) * 4];
        return p[0] == 220 && p[1] == 30 && p[2] == 30;
    };
    int redLeft = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth / 5; ++x)
            redLeft += red(x, y);
    EXPECT_GT(redLeft, 50);
    EXPECT_EQ(Lit(moved), lit);

    Frame(list);
    EXPECT_EQ(merged.StillJoins(), 3u);
    Frame(list);
    EXPECT_EQ(merged.StillJoins(), 3u);
    EXPECT_EQ(merged.JoinedMeshes(), 1u);

    m_items.pop_back();
    EXPECT_LT(Lit(Frame(list)), lit);
    EXPECT_EQ(merged.StillJoins(), 4u);
}

// A shader without MERGE draws item by item as before; with it, meshes that
// cannot be joined are drawn on their own.
TEST_F(MergedRunsTest, OnlyTrianglesAndStripsWithinTheirArraysAreJoined)
{
    MeshInstance item;
    std::unique_ptr<Mesh> triangles = Square(ColorRGBA{1, 2, 3, 255}, false);
    std::unique_ptr<Mesh> strip = Square(ColorRGBA{1, 2, 3, 255}, true);
    std::unique_ptr<Mesh> lines = Square(ColorRGBA{1, 2, 3, 255}, false);
    lines->groups[0].mode = GL_LINES;
    std::unique_ptr<Mesh> past = Square(ColorRGBA{1, 2, 3, 255}, false);
    past->groups[0].indices.push_back(4);
    past->IndicesChanged();
    std::unique_ptr<Mesh> empty = std::make_unique<Mesh>();
    const struct {
        const Mesh* mesh;
        bool joins;
    } cases[] = {{triangles.get(), true}, {strip.get(), true}, {lines.get(), false}, {past.get(), false},
                 {empty.get(), false}, {nullptr, false}};
    for (const auto& c : cases) {
        item.SetMesh(const_cast<Mesh*>(c.mesh));
        EXPECT_EQ(MergedRuns::CanJoin(item), c.joins) << (c.mesh ? int(c.mesh->groups.size()) : -1);
    }
    RefPtr<Shader> single = OneByOne();
    ASSERT_NE(single, nullptr);
    EXPECT_FALSE(single->MergesItems());
    EXPECT_TRUE(Merging()->MergesItems());
}

} // namespace
