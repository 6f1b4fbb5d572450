#include "BufferCalls.h"
#include "FacingSquare.h"
#include "GlFixture.h"
#include "render/Camera.h"
#include "render/LightRecord.h"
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
        m_meshes.push_back(FacingSquare(ColorRGBA{220, 30, 30, 255}, false));
        m_meshes.push_back(FacingSquare(ColorRGBA{30, 200, 60, 255}, true));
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

    using Items = std::vector<std::unique_ptr<MeshInstance>>;
    // One item per placement, the meshes taken in turn.
    Items ItemsOf(Shader* shader)
    {
        Items items;
        for (size_t i = 0; i < m_worlds.size(); ++i) {
            auto item = std::make_unique<MeshInstance>();
            item->variables.Init();
            item->SetShader(shader);
            item->SetMesh(m_meshes[i % m_meshes.size()].get());
            item->worldMatrix = &m_worlds[i];
            item->sphere = Sphere(Vector3(m_worlds[i].m[12], m_worlds[i].m[13], 0), 1.0f);
            items.push_back(std::move(item));
        }
        return items;
    }
    void MakeItems(Shader* shader) { m_items = ItemsOf(shader); }
    std::vector<unsigned char> Frame(RenderList& list) { return Frame(list, m_items); }
    std::vector<unsigned char> Frame(RenderList& list, const Items& items)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const auto& item : items)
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
    Items m_items;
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

// Items that move every frame are drawn where they stand in each: after the
// frame that first finds them moving, the meshes they were joined into are
// kept and written over, and no mesh or buffer is made or deleted, nor when
// a moving item takes another mesh of its size, stops or goes. Where the
// moving items grow past what their meshes hold, or the list let its meshes
// go (as before the renderer ends), they are drawn right as well.
TEST_F(MergedRunsTest, MovingItemsAreJoinedIntoTheirMeshesOfTheLastFrame)
{
    RefPtr<Shader> single = OneByOne();
    RefPtr<Shader> merging = Merging();
    ASSERT_NE(single, nullptr);
    ASSERT_NE(merging, nullptr);
    Items reference = ItemsOf(single.Get());
    MakeItems(merging.Get());
    RenderList list;
    const MergedRuns& merged = list.Queue().Merged();
    BufferCalls calls;
    // Draws a frame and says whether it made or deleted a mesh or a buffer.
    const auto frame = [&](const char* what, int step) {
        RenderList singleList;
        const std::vector<unsigned char> expected = Frame(singleList, reference);
        const uint32_t meshes = Mesh::Constructed();
        calls.Reset();
        EXPECT_EQ(Frame(list), expected) << what << ", frame " << step;
        return Mesh::Constructed() != meshes || calls.Made() != 0 || calls.Deleted() != 0;
    };
    // Exact in floats, as the placements are, and never onto another
    // square (where the order of drawing would choose the pixels).
    const auto move = [this](int step) {
        m_worlds[0].m[12] = -2.0f + 0.125f * float(step);
        m_worlds[2].m[12] = -0.25f * float(step);
    };
    for (int step = 0; step < 6; ++step) {
        move(step);
        const bool made = frame("moving", step);
        EXPECT_TRUE(step < 2 || !made) << "frame " << step;
        EXPECT_EQ(merged.JoinedMeshes(), step == 0 ? 1u : 2u) << "the still items and the moving ones";
    }

    // The second moving item takes the other mesh, which has as many
    // vertices: its colour shows.
    m_items[2]->SetMesh(m_meshes[1].get());
    reference[2]->SetMesh(m_meshes[1].get());
    move(6);
    EXPECT_FALSE(frame("a moving item with another mesh", 6));
    move(7);
    EXPECT_FALSE(frame("moving on", 7));

    // The first moving item stops (the still ones grow), the second moves
    // on alone.
    m_worlds[2].m[12] -= 0.25f;
    frame("one of them stopped", 8);
    m_worlds[2].m[12] -= 0.25f;
    EXPECT_FALSE(frame("one moving", 9));

    list.ReleaseKept();
    EXPECT_EQ(merged.JoinedMeshes(), 0u);
    for (int step = 10; step < 13; ++step) {
        move(step);
        const bool made = frame("after the meshes were let go", step);
        EXPECT_TRUE(step < 12 || !made) << "frame " << step;
    }

    // A moving item goes; then a still one starts moving, one more than
    // the moving meshes hold.
    m_items.erase(m_items.begin());
    reference.erase(reference.begin());
    move(13);
    EXPECT_FALSE(frame("a moving item gone", 13));
    for (int step = 14; step < 16; ++step) {
        move(step);
        m_worlds[1].m[13] = 1.0f - 0.125f * float(step - 13);
        frame("one more moving", step);
    }
}

// Moving items that take a mesh of more vertices and as many indices grow
// only the vertices of their joined mesh, past what its buffer holds: the
// frame shows the new meshes whole, and OpenGL reports no error.
TEST_F(MergedRunsTest, MovingItemsWhoseVerticesGrowPastTheirBufferAreDrawnWhole)
{
    RefPtr<Shader> single = OneByOne();
    RefPtr<Shader> merging = Merging();
    ASSERT_NE(single, nullptr);
    ASSERT_NE(merging, nullptr);
    Items reference = ItemsOf(single.Get());
    MakeItems(merging.Get());
    // The square as two triangles of their own: six vertices for the six
    // indices, in a colour of its own.
    const Mesh& shared = *m_meshes[0];
    std::unique_ptr<Mesh> unshared = std::make_unique<Mesh>();
    unshared->groups.resize(1);
    for (uint16_t index : shared.groups[0].indices) {
        unshared->groups[0].indices.push_back(uint16_t(unshared->positions.size()));
        unshared->positions.push_back(shared.positions[index]);
        unshared->normals.push_back(shared.normals[index]);
        unshared->colors.push_back(ColorRGBA{30, 60, 220, 255});
    }
    unshared->ComputeBoundingSphere();
    ASSERT_EQ(unshared->groups[0].indices.size(), shared.groups[0].indices.size());

    // Every item moves in every frame: the joined mesh of the first frame,
    // which holds them all, is written over until the squares that had the
    // shared square take the unshared one.
    RenderList list;
    for (int step = 0; step < 5; ++step) {
        for (Matrix4& world : m_worlds)
            world.m[12] += 0.125f;
        if (step == 3)
            for (size_t i = 0; i < m_items.size(); ++i)
                if (m_items[i]->GetMesh() == &shared) {
                    m_items[i]->SetMesh(unshared.get());
                    reference[i]->SetMesh(unshared.get());
                }
        RenderList singleList;
        const std::vector<unsigned char> expected = Frame(singleList, reference);
        EXPECT_EQ(Frame(list), expected) << "frame " << step;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "frame " << step;
    }
}

// Joined items keep their own lights: two squares in one run, lit by a red
// and a blue light that a command of the per-item list switches on, look
// as they do drawn one by one, and so do they when the red light moves on
// to another square.
TEST_F(MergedRunsTest, JoinedItemsAreLitByTheirOwnLights)
{
    // The two light variants of one shader: no light, and light 0 switched
    // on for every item.
    const auto lit = [](const std::string& perMesh, const std::string& draw, const std::string& unbind) {
        const auto variant = [&](const std::string& light) {
            return "SHADER_BEGIN\n{ { EnableVertexArray  EnableNormalArray  Enable lighting  Blend one zero }\n  { " +
                   perMesh + " }\n  { " + light + draw + " }\n  { " + unbind +
                   "DisableLight 0  Disable lighting  DisableVertexArray  DisableNormalArray } }\nSHADER_END\n";
        };
        return variant("") + variant("EnableLight 0  ");
    };
    RefPtr<Shader> single = Load("lit_single.shader", lit("SetVertexArray mesh.coords  SetNormalArray mesh.normals",
                                                          "Draw", ""));
    RefPtr<Shader> merging = Load(
        "lit_merged.shader",
        "MERGE true\n" + lit("BindBuffer  BindElementBuffer  SetBufferedVertexArray  SetBufferedNormalArray",
                             "BufferDraw", "UnbindBuffer  "));
    ASSERT_NE(single, nullptr);
    ASSERT_NE(merging, nullptr);
    ASSERT_EQ(merging->MaxLights(), 1);
    // Turned a quarter and moved, unscaled: the joined normals are lit as
    // the items' own are, to the bit.
    for (Matrix4& world : m_worlds) {
        world.m[1] = 1.0f;
        world.m[4] = -1.0f;
        world.m[10] = 1.0f;
    }
    // Each light reaches the one square it sits on.
    const auto light = [](float r, float b, const Matrix4& on) {
        LightRecord record;
        record.type = LightRecord::Directional;
        record.diffuse = Vector4(r, 0.0f, b, 1.0f);
        record.ambient = Vector4(0.0f, 0.0f, 0.0f, 1.0f);
        record.sphere = Sphere(Vector3(on.m[12], on.m[13], 0.0f), 0.5f);
        return record;
    };
    LightRecord red = light(1.0f, 0.0f, m_worlds[0]);
    LightRecord blue = light(0.0f, 1.0f, m_worlds[1]);
    const Items reference = ItemsOf(single.Get());
    MakeItems(merging.Get());
    const auto draw = [&](RenderList& list, const Items& items) {
        list.AddLight(&red);
        list.AddLight(&blue);
        return Frame(list, items);
    };
    const auto count = [](const std::vector<unsigned char>& pixels, int channel) {
        size_t n = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            n += pixels[i + size_t(channel)] > 150 && pixels[i + size_t(2 - channel)] < 60;
        return n;
    };
    RenderList list;
    for (int step = 0; step < 3; ++step) {
        if (step == 2)
            red.sphere.centre = Vector3(m_worlds[3].m[12], m_worlds[3].m[13], 0.0f);
        RenderList singleList;
        const std::vector<unsigned char> expected = draw(singleList, reference);
        ASSERT_GT(count(expected, 0), 50u) << "a red square";
        ASSERT_GT(count(expected, 2), 50u) << "a blue square";
        EXPECT_EQ(draw(list, m_items), expected) << "frame " << step;
    }
}

// A shader without MERGE draws item by item as before; with it, meshes that
// cannot be joined are drawn on their own.
TEST_F(MergedRunsTest, OnlyTrianglesAndStripsWithinTheirArraysAreJoined)
{
    MeshInstance item;
    std::unique_ptr<Mesh> triangles = FacingSquare(ColorRGBA{1, 2, 3, 255}, false);
    std::unique_ptr<Mesh> strip = FacingSquare(ColorRGBA{1, 2, 3, 255}, true);
    std::unique_ptr<Mesh> lines = FacingSquare(ColorRGBA{1, 2, 3, 255}, false);
    lines->groups[0].mode = GL_LINES;
    std::unique_ptr<Mesh> past = FacingSquare(ColorRGBA{1, 2, 3, 255}, false);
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
