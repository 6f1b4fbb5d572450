/*
 * Draws render lists in an OpenGL window and checks what the render queue does on the way: the
 * order of command lists, the state of each pass, light slots, nested runs, skinning and the
 * resulting pixels. Commands registered for the tests are named in small shader texts, so they run
 * in the middle of drawing, note what they see and leave the comparing to the test. The probe
 * results and the pointers used by nested runs or late lights are file-wide, so they are emptied
 * before or after use. Several tests end by checking that the outermost queue put the world state
 * back.
 */
#include "CommandTestCommands.h"
#include "GlFixture.h"
#include "GlPixels.h"
#include "render/Camera.h"
#include "render/ExtensionHandler.h"
#include "render/LightRecord.h"
#include "render/Mesh.h"
#include "render/MeshInstance.h"
#include "render/OGL.h"
#include "render/RenderList.h"
#include "render/Shader.h"
#include "render/Sprite.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What "TestProbe n" saw of the OpenGL state and the item's bindings.
struct Probe {
    // The number written after TestProbe in the shader text; it tells which list or variant ran.
    int32_t tag;
    MeshInstance* item;
    GLboolean depthMask;
    GLboolean depthTest;
    // OpenGL counts the matrix in use, so 1 means nothing is pushed and 2 means one pushed
    // projection.
    GLint projectionDepth;
    std::array<float, 16> modelView;
    bool programsBound;
    bool texturesBound;
    Vector3 objectPosition;
    // One entry for each queue in progress: 1 inside an outer list, 2 inside a list run from it.
    size_t passesStacked;
    int lightSlotsBound; // of the V4f light colour slots
};

std::vector<Probe>& Probes()
{
    static std::vector<Probe> probes;
    return probes;
}

// A command reads its arguments relative to `pc` and then moves `pc` past its own words. TestProbe
// has one argument and moves by 2, while the commands without arguments move by 1; a wrong step
// would make the next command start at the wrong word.
void DoProbe(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t)
{
    Probe p{};
    p.tag = list.IntArg(pc, 1);
    p.item = item;
    // The state is read back from OpenGL and not from the queue's own notes, so a pass that only
    // believes it has set something is found out.
    glGetBooleanv(GL_DEPTH_WRITEMASK, &p.depthMask);
    p.depthTest = glIsEnabled(GL_DEPTH_TEST);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &p.projectionDepth);
    glGetFloatv(GL_MODELVIEW_MATRIX, p.modelView.data());
    p.programsBound = item->variables.Programs() != nullptr;
    p.texturesBound = item->variables.Textures() != nullptr;
    p.objectPosition = item->variables.objectPosition;
    p.passesStacked = RenderQueue::PassStack().size();
    // The slots start at 2 and each light takes two, so one light gives a count of 2 and two
    // lights give 4. Slots left from an earlier frame are counted too, and the light tests depend
    // on that.
    for (int slot = 2; slot < 2 + 2 * ShaderVariables::kMaxLights; ++slot)
        p.lightSlotsBound += item->variables.GetVector4f(slot) != nullptr;
    Probes().push_back(p);
    pc += 2;
}

// "TestQuad": the item's four mesh corners as a quad in its first
// auxiliary colour (0 to 255), in immediate mode.
void DoQuad(CommandList&, uint32_t& pc, MeshInstance* item, uint32_t)
{
    const Vector4& c = item->aux[0];
    glColor4ub(GLubyte(c.x), GLubyte(c.y), GLubyte(c.z), GLubyte(c.w));
    glBegin(GL_QUADS);
    // GL_QUADS takes vertices in groups of four, so the mesh positions have to be the corners in
    // order around the quad.
    for (const Vector3& v : item->GetMesh()->positions)
        glVertex3f(v.x, v.y, v.z);
    glEnd();
    pc += 1;
}

// "TestNested": executes another render list from inside this one, as the
// GUI's owner-drawn items do.
RenderList* g_inner = nullptr;

void DoNested(CommandList&, uint32_t& pc, MeshInstance*, uint32_t)
{
    // With no inner list set the command does nothing, so a pointer cleared after a test cannot
    // lead to a list that is gone.
    if (g_inner)
        g_inner->Execute(0.0f);
    pc += 1;
}

// "TestSubmitLight": submits a light to a list while drawing, as a light
// node drawn by a command would.
RenderList* g_lightList = nullptr;
LightRecord* g_submitted = nullptr;

void DoSubmitLight(CommandList&, uint32_t& pc, MeshInstance*, uint32_t)
{
    // Both pointers must be set. A test can therefore stop the submitting by clearing the light
    // alone.
    if (g_lightList && g_submitted)
        g_lightList->AddLight(g_submitted);
    pc += 1;
}

class RenderQueueTest : public GlFixture {
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        // A skip in the base class returns only from the base's SetUp. This one has to stop by
        // itself, or it would go on to open a window for a skipped test.
        if (IsSkipped())
            return;
        // Open gives a text that is empty on success, so a failure shows its reason in the test
        // output.
        ASSERT_EQ(Open(320, 240), "");
        test_commands::Register();
        // TestProbe gets a load function because a number follows it in the shader text; the other
        // three have no arguments and need none.
        CommandRegistry::Instance().Add("TestProbe", &test_commands::LoadRecord, &DoProbe);
        CommandRegistry::Instance().Add("TestQuad", nullptr, &DoQuad);
        CommandRegistry::Instance().Add("TestNested", nullptr, &DoNested);
        CommandRegistry::Instance().Add("TestSubmitLight", nullptr, &DoSubmitLight);
        Probes().clear();
        // Asked for only after the window is open; the null check guards the tests that read its
        // view matrix.
        camera = rnd::OGL::GetInstance().GetCamera();
        ASSERT_NE(camera, nullptr);
        // Away from the origin the view matrix is no longer the identity. Otherwise a 2D pass with
        // an identity model-view could not be told from a world pass.
        camera->SetPosition(Vector3(0, 0, 10));
    }

    // The body is wrapped in one SHADER_BEGIN and SHADER_END pair, so it can hold a pass, a type,
    // blocks or whole variants. The text goes through a file because Shader::Load takes a path.
    RefPtr<Shader> Load(const std::string& name, const std::string& body)
    {
        const std::string path = m_user / name;
        testing_support::WriteWholeFile(path, "SHADER_BEGIN\n" + body + "\nSHADER_END\n");
        RefPtr<Shader> shader = Shader::Load(path.c_str());
        EXPECT_NE(shader, nullptr) << body;
        return shader;
    }
    // A block whose four lists each run "TestRecord" with base + list.
    static std::string RecordBlock(int base)
    {
        // The lists of a block are, in order, set-up, per mesh, per item and clean-up. With base
        // 10 they record 10, 11, 12 and 13.
        std::string text = "{";
        for (int list = 0; list < 4; ++list)
            text += " { TestRecord " + std::to_string(base + list) + " }";
        return text + " }\n";
    }
    static std::array<float, 16> Matrix(const Matrix4& m)
    {
        std::array<float, 16> a;
        // Copied element by element as the matrix stores it, which has to be the column order that
        // glGetFloatv gives for the arrays to match.
        std::memcpy(a.data(), m.m, sizeof m.m);
        return a;
    }
    static std::array<float, 16> CurrentModelView()
    {
        std::array<float, 16> a;
        glGetFloatv(GL_MODELVIEW_MATRIX, a.data());
        return a;
    }
    // After the outermost queue: every pass state set back.
    void ExpectWorldStateRestored() const
    {
        GLboolean mask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
        GLint depth = 0;
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
        EXPECT_EQ(mask, GL_TRUE);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        EXPECT_EQ(depth, 1);
        // The floats are compared exactly, so the view matrix must be loaded again or popped, not
        // reached by undoing other transforms.
        EXPECT_EQ(CurrentModelView(), Matrix(camera->GetViewMatrix()));
        EXPECT_TRUE(RenderQueue::PassStack().empty());
    }

    Camera* camera = nullptr;
};

// If mesh A has the lower id, the first block records 0A, 1A, 2A, 2A, 1B, 2B, 3A and the second
// the same with 10 added, which is 14 runs in all. A block goes through the whole batch before the
// next one starts.
TEST_F(RenderQueueTest, ListsRunOncePerBatchPerMeshChangeAndPerItemInBlockOrder)
{
    RefPtr<Shader> shader = Load("order.shader", RecordBlock(0) + RecordBlock(10));
    ASSERT_NE(shader, nullptr);
    Mesh meshA;
    Mesh meshB;
    MeshInstance items[3];
    RenderList list;
    for (int i = 0; i < 3; ++i) {
        items[i].SetShader(shader.Get());
        items[i].SetMesh(i < 2 ? &meshA : &meshB);
        list.AddItem(&items[i]);
    }
    // Submitted out of mesh order: the sort brings the meshes together.
    std::swap(items[1].sphere, items[2].sphere);
    list.Execute(0.0f);

    // The test does not assume which mesh got the lower id. It works out the order from the ids,
    // since the mesh forms the low part of the sort key.
    const Mesh* low = meshA.GetId() < meshB.GetId() ? &meshA : &meshB;
    const Mesh* high = low == &meshA ? &meshB : &meshA;
    const size_t lowCount = low == &meshA ? 2 : 1;
    // Per block: set-up, then per item (per mesh at each change), clean-up.
    std::vector<std::pair<int32_t, const Mesh*>> expected;
    for (int base : {0, 10}) {
        expected.push_back({base + 0, low});
        expected.push_back({base + 1, low});
        for (size_t i = 0; i < lowCount; ++i)
            expected.push_back({base + 2, low});
        expected.push_back({base + 1, high});
        for (size_t i = 0; i < 3 - lowCount; ++i)
            expected.push_back({base + 2, high});
        // Clean-up is expected with the first mesh of the batch, although the last item drawn had
        // the other one.
        expected.push_back({base + 3, low});
    }
    std::vector<std::pair<int32_t, const Mesh*>> seen;
    for (const test_commands::Run& run : test_commands::Runs())
        seen.push_back({run.argument, run.item->GetMesh()});
    EXPECT_EQ(seen, expected);
    // Set-up and clean-up get the batch's first item, the one its first
    // per-item list ran for.
    const auto& runs = test_commands::Runs();
    ASSERT_EQ(runs.size(), expected.size());
    EXPECT_EQ(runs[0].item, runs[2].item);
    // Half of the 14 runs less one is index 6, the clean-up of the first block. Index 2 is the
    // first per-item run, after set-up and the first mesh change.
    EXPECT_EQ(runs[expected.size() / 2 - 1].item, runs[2].item);
    ExpectWorldStateRestored();
}

TEST_F(RenderQueueTest, EachVariantIsABatchOfItsOwn)
{
    // Three variants; one item touched by a light, one by none.
    RefPtr<Shader> shader = Load("variants.shader", "SHADER_BEGIN " + RecordBlock(0) + " SHADER_END SHADER_BEGIN " +
                                                 RecordBlock(10) + " SHADER_END SHADER_BEGIN " + RecordBlock(20) +
                                                 " SHADER_END");
    ASSERT_NE(shader, nullptr);
    Mesh mesh;
    MeshInstance lit, dark;
    for (MeshInstance* item : {&lit, &dark}) {
        item->SetShader(shader.Get());
        item->SetMesh(&mesh);
    }
    lit.sphere = Sphere(Vector3(0, 0, 0), 1);
    // The light at x = 1 with range 2 reaches 3 units towards an item of radius 1. The lit item is
    // 1 away and the dark one 99, so they take variants 1 and 0.
    dark.sphere = Sphere(Vector3(100, 0, 0), 1);
    LightRecord light;
    light.sphere = Sphere(Vector3(1, 0, 0), 2);
    RenderList list;
    list.AddItem(&lit);
    list.AddItem(&dark);
    list.AddLight(&light);
    list.Execute(0.0f);

    std::vector<std::pair<int32_t, MeshInstance*>> seen;
    for (const test_commands::Run& run : test_commands::Runs())
        seen.push_back({run.argument, run.item});
    // Each variant is one batch, in the order of the variants' sort keys. In
    // a fresh process the ids follow the file, but freed ids are reused
    // (the last freed first), so after other shaders the order may turn.
    const std::vector<std::pair<int32_t, MeshInstance*>> darkBatch{{0, &dark}, {1, &dark}, {2, &dark}, {3, &dark}};
    const std::vector<std::pair<int32_t, MeshInstance*>> litBatch{{10, &lit}, {11, &lit}, {12, &lit}, {13, &lit}};
    // The batch order is taken from the variants' keys, because the test cares about the two
    // batches staying whole and not about which is first.
    const bool darkFirst = shader->GetVariant(0)->SortKey() < shader->GetVariant(1)->SortKey();
    std::vector<std::pair<int32_t, MeshInstance*>> expected = darkFirst ? darkBatch : litBatch;
    const auto& second = darkFirst ? litBatch : darkBatch;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(lit.variant, shader->GetVariant(1));
    EXPECT_EQ(dark.variant, shader->GetVariant(0));
}

TEST_F(RenderQueueTest, ConsecutiveTwoDPassesShareOneSetUpAndEverythingIsSetBack)
{
    RefPtr<Shader> back = Load("back.shader", "PASS 2D_BACKGROUND { { } { } { TestProbe 20 } { } }");
    RefPtr<Shader> over = Load("over.shader", "PASS 2D_OVERLAY { { } { } { TestProbe 60 } { } }");
    RefPtr<Shader> world = Load("world.shader", "{ { } { } { TestProbe 30 } { } }");
    RefPtr<Shader> sky = Load("sky.shader", "PASS SKY { { } { } { TestProbe 10 } { } }");
    RefPtr<Shader> glass = Load("glass.shader", "PASS TRANSPARENT_MESH { { } { } { TestProbe 40 } { } }");
    ASSERT_TRUE(back && over && world && sky && glass);
    Mesh mesh;
    MeshInstance items[5];
    RenderList list;
    // Submitted in an order unlike the drawing order, so only the sort can produce the rising tags
    // checked below.
    Shader* shaders[5] = {over.Get(), world.Get(), back.Get(), glass.Get(), sky.Get()};
    for (int i = 0; i < 5; ++i) {
        items[i].SetShader(shaders[i]);
        items[i].SetMesh(&mesh);
        list.AddItem(&items[i]);
    }
    list.Execute(0.0f);

    ASSERT_EQ(Probes().size(), 5u);
    const int32_t order[] = {10, 20, 30, 40, 60};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(Probes()[i].tag, order[i]);
    // Sky: no depth test or writes, world view.
    EXPECT_FALSE(Probes()[0].depthTest);
    EXPECT_EQ(Probes()[0].depthMask, GL_FALSE);
    // The sky is still drawn with the camera's view; only its depth state differs from the default
    // pass.
    EXPECT_EQ(Probes()[0].modelView, Matrix(camera->GetViewMatrix()));
    // 2D: one pushed projection, identity model-view, no depth.
    EXPECT_EQ(Probes()[1].projectionDepth, 2);
    EXPECT_FALSE(Probes()[1].depthTest);
    EXPECT_EQ(Probes()[1].modelView, Matrix(Matrix4()));
    // Default: depth test and writes on.
    EXPECT_TRUE(Probes()[2].depthTest);
    EXPECT_EQ(Probes()[2].depthMask, GL_TRUE);
    // Depth 1 here shows that the projection pushed for the background was popped before the world
    // pass, even though an overlay follows later.
    EXPECT_EQ(Probes()[2].projectionDepth, 1);
    // Transparent: no depth writes.
    EXPECT_EQ(Probes()[3].depthMask, GL_FALSE);
    EXPECT_EQ(Probes()[4].projectionDepth, 2);
    ExpectWorldStateRestored();
}

TEST_F(RenderQueueTest, BackgroundThenOverlayEnterTwoDOnce)
{
    RefPtr<Shader> back = Load("back2.shader", "PASS 2D_BACKGROUND { { } { } { TestProbe 20 } { } }");
    RefPtr<Shader> over = Load("over2.shader", "PASS 2D_OVERLAY { { } { } { TestProbe 60 } { } }");
    ASSERT_TRUE(back && over);
    Mesh mesh;
    MeshInstance a, b;
    a.SetShader(back.Get());
    b.SetShader(over.Get());
    a.SetMesh(&mesh);
    b.SetMesh(&mesh);
    RenderList list;
    // The overlay item is added first, so the background tag comes first only if the list was
    // sorted.
    list.AddItem(&b);
    list.AddItem(&a);
    list.Execute(0.0f);
    ASSERT_EQ(Probes().size(), 2u);
    // A second set-up would have pushed a second projection.
    EXPECT_EQ(Probes()[0].projectionDepth, 2);
    EXPECT_EQ(Probes()[1].projectionDepth, 2);
    ExpectWorldStateRestored();
}

TEST_F(RenderQueueTest, SkinBlocksAfterTheFirstRunWithoutDepthWritesAndTheMaskIsRestored)
{
    // The probes stand in the set-up lists, so the second block must have its depth writes off
    // before any of its commands run. The first block fills the depth buffer for the ones after
    // it.
    RefPtr<Shader> skin = Load("skin.shader", "TYPE SKIN { { TestProbe 0 } { } { } { } } { { TestProbe 1 } { } { } { } }");
    ASSERT_NE(skin, nullptr);
    Mesh mesh;
    mesh.positions = {Vector3(1, 2, 3), Vector3(4, 5, 6)};
    // The first normal has length 2 on purpose. Without bones it must keep that length, as the
    // check for z = 2 shows, so normalizing belongs to the bone path only.
    mesh.normals = {Vector3(0, 0, 2), Vector3(0, 1, 0)};
    MeshInstance item;
    item.SetShader(skin.Get());
    item.SetMesh(&mesh);
    RenderList list;
    list.AddItem(&item);
    list.Execute(0.0f);
    ASSERT_EQ(Probes().size(), 2u);
    EXPECT_EQ(Probes()[0].depthMask, GL_TRUE);
    EXPECT_EQ(Probes()[1].depthMask, GL_FALSE);
    // Without a bone table the skinned arrays hold the mesh as it is.
    ASSERT_EQ(item.skinnedPositions.size(), 2u);
    EXPECT_EQ(item.skinnedPositions[1].y, 5.0f);
    EXPECT_EQ(item.skinnedNormals[0].z, 2.0f);
    // Compares addresses: slot 9 has to point at the item's own skinned array, so the shader reads
    // the skinned positions and not those of the mesh.
    EXPECT_EQ(item.variables.GetVector3fArray(9), &item.skinnedPositions);
    ExpectWorldStateRestored();
}

TEST_F(RenderQueueTest, EntityItemsDrawUnderTheirWorldMatrixWithEveryBindingInPlace)
{
    RefPtr<Shader> entity = Load("entity.shader", "TYPE ENTITY { { } { } { TestProbe 1 } { } }");
    ASSERT_NE(entity, nullptr);
    Mesh mesh;
    Matrix4 world;
    // Elements 12 and 13 hold the x and y of the translation in a column-major matrix, so the item
    // is moved by (3, -2, 0).
    world.m[12] = 3.0f;
    world.m[13] = -2.0f;
    MeshInstance item;
    item.SetShader(entity.Get());
    item.SetMesh(&mesh);
    item.worldMatrix = &world;
    // The centre agrees with the translation above, as it would for a real item, and the probe
    // expects the same x of 3.
    item.sphere = Sphere(Vector3(3, -2, 0), 1);
    RenderList list;
    list.AddItem(&item);
    list.Execute(0.0f);
    ASSERT_EQ(Probes().size(), 1u);
    // The view stands on the left, so a vertex goes through the world matrix first. The other
    // order would give different floats in this exact comparison.
    EXPECT_EQ(Probes()[0].modelView, Matrix(camera->GetViewMatrix() * world));
    // Model shaders are entity shaders: their commands find the programs,
    // textures and the item's position too.
    EXPECT_TRUE(Probes()[0].programsBound);
    EXPECT_TRUE(Probes()[0].texturesBound);
    EXPECT_EQ(Probes()[0].objectPosition.x, 3.0f);
    ExpectWorldStateRestored();
}

TEST_F(RenderQueueTest, AQueueRunInsideAnotherStartsFromItsPassAndHandsItBack)
{
    // The three commands stand in one per-item list, so the probes show the state just before the
    // inner list runs, inside it, and just after it, with no new batch in between that could
    // repair the state.
    RefPtr<Shader> world = Load("outer.shader", "{ { } { } { TestProbe 1 TestNested TestProbe 3 } { } }");
    RefPtr<Shader> over = Load("inner.shader", "PASS 2D_OVERLAY { { } { } { TestProbe 2 } { } }");
    ASSERT_TRUE(world && over);
    Mesh mesh;
    MeshInstance outerItem, innerItem;
    outerItem.SetShader(world.Get());
    outerItem.SetMesh(&mesh);
    innerItem.SetShader(over.Get());
    innerItem.SetMesh(&mesh);
    RenderList inner;
    inner.AddItem(&innerItem);
    g_inner = &inner;
    RenderList outer;
    outer.AddItem(&outerItem);
    outer.Execute(0.0f);
    // The inner list is local to this test, so the file-wide pointer is cleared before the list
    // goes away.
    g_inner = nullptr;

    ASSERT_EQ(Probes().size(), 3u);
    EXPECT_EQ(Probes()[0].passesStacked, 1u);
    EXPECT_EQ(Probes()[1].tag, 2);
    // The inner queue adds an entry of its own and leaves the outer one below it. When it ends,
    // its entry goes and the state is set back to the outer pass.
    EXPECT_EQ(Probes()[1].passesStacked, 2u);
    EXPECT_EQ(Probes()[1].projectionDepth, 2);
    // Back in the outer pass with its state.
    EXPECT_EQ(Probes()[2].passesStacked, 1u);
    EXPECT_EQ(Probes()[2].projectionDepth, 1);
    EXPECT_TRUE(Probes()[2].depthTest);
    EXPECT_EQ(Probes()[2].depthMask, GL_TRUE);
    // The inner overlay had replaced the model-view, so the outer item's later commands depend on
    // the camera's matrix being back.
    EXPECT_EQ(Probes()[2].modelView, Matrix(camera->GetViewMatrix()));
    ExpectWorldStateRestored();
}

TEST_F(RenderQueueTest, DebugLinesAndSpheresAreAddedOntoTheFrameAfterTheItems)
{
    camera->LookAt(Vector3(0, 0, 0), Vector3(0, 1, 0));
    // The list has no items that would set up a view, so the camera is turned to the origin and
    // applied here before the debug shapes are drawn.
    camera->Apply();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    RenderList list;
    list.SetDebugLines(true);
    list.SetDebugPoints(true);
    // A horizontal line through the middle and a sphere on the left.
    list.AddDebugLine(Ray(Vector3(-1, 0, 0), Vector3(1, 0, 0)));
    list.AddDebugPointColored(Sphere(Vector3(-2, 0, 0), 0.5f), ColorRGBA{0, 0, 90, 255});
    list.Execute(0.0f);
    glFinish();
    using gl_pixels::Rgba;
    // The middle of the 320 by 240 window, where the world origin lands. The line may be
    // rasterized a row or two off, so five rows are searched.
    const int cx = 160, cy = 120;
    bool line = false;
    for (int y = cy - 2; y <= cy + 2; ++y)
        line = line || gl_pixels::At(cx, y) == Rgba{100, 100, 100, 255};
    EXPECT_TRUE(line);
    // Twenty rows away neither shape is drawn, so the pixel must still have the colour of the
    // clear.
    EXPECT_EQ(gl_pixels::At(cx, cy + 20), (Rgba{0, 0, 0, 255}));
    // The sphere lies left of the centre, in its own colour added on black.
    bool sphere = false;
    // The search stops 10 pixels left of the centre and runs 4 rows off the middle, clear of the
    // line. Zero red rules out the grey line, and blue may exceed 90 because overlapping faces of
    // the sphere add up.
    for (int x = 0; x < cx - 10; ++x) {
        const Rgba p = gl_pixels::At(x, cy + 4);
        sphere = sphere || (p[0] == 0 && p[2] >= 90);
    }
    EXPECT_TRUE(sphere);
    EXPECT_TRUE(list.DebugLinesRecorded().empty());
    EXPECT_TRUE(list.DebugSpheres().empty());
    // The line left depth writes on.
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_TRUE);
}

TEST_F(RenderQueueTest, AListRunFromInsideItselfDoesNothingMore)
{
    RefPtr<Shader> shader = Load("self.shader", "{ { } { } { TestProbe 1 TestNested } { } }");
    ASSERT_NE(shader, nullptr);
    Mesh mesh;
    MeshInstance item;
    item.SetShader(shader.Get());
    item.SetMesh(&mesh);
    RenderList list;
    list.AddItem(&item);
    // The list is made its own inner list. Without a guard in Execute the nested command would
    // start the same list again and again until the stack ran out.
    g_inner = &list;
    const int32_t frame = RenderList::FrameNumber;
    list.Execute(0.0f);
    g_inner = nullptr;
    EXPECT_EQ(Probes().size(), 1u);
    // The frame number moves by one only, so the inner call has to return before it touches the
    // clocks, and not merely before it draws.
    EXPECT_EQ(RenderList::FrameNumber, frame + 1);
    EXPECT_TRUE(list.Items().empty());
    ExpectWorldStateRestored();
}

// An item keeps its variable table from frame to frame; the light slots of
// an earlier frame would point into that frame's light copies.
TEST_F(RenderQueueTest, EveryItemSeesOnlyTheLightsOfThisFrame)
{
    // In the first frame the lights at distances 1 and 3 both touch, so variant 2 runs with 4
    // slots bound. In the second only `near` is submitted, so variant 1 runs with 2 slots. If old
    // slots were kept, the count would still be 4.
    for (const char* type : {"ENTITY", "SKIN", "PLAIN"}) {
        SCOPED_TRACE(type);
        // SetUp empties the probes once per test, but this loop goes through three shader types in
        // one test and uses fixed indices.
        Probes().clear();
        std::string variants;
        for (int n = 0; n < 3; ++n)
            variants += std::string("SHADER_BEGIN TYPE ") + type + " { { } { } { TestProbe " + std::to_string(n) +
                        " } { } } SHADER_END ";
        // The type is written on the outer shader as well, because that one decides which drawer
        // handles the item. Otherwise all three rounds would go through the same drawer.
        RefPtr<Shader> shader = Load(std::string("lit") + type + ".shader", std::string("TYPE ") + type + " " + variants);
        ASSERT_NE(shader, nullptr);
        Mesh mesh;
        // Two items of one batch: the plain drawer resets only the first.
        MeshInstance items[2];
        for (MeshInstance& item : items) {
            item.SetShader(shader.Get());
            item.SetMesh(&mesh);
            item.sphere = Sphere(Vector3(0, 0, 0), 1);
        }
        LightRecord near, far;
        near.sphere = Sphere(Vector3(1, 0, 0), 5);
        far.sphere = Sphere(Vector3(3, 0, 0), 5);
        // One list serves both frames, and the items above live as long, so their variable tables
        // carry over from one frame to the next.
        RenderList list;
        for (int frame = 0; frame < 2; ++frame) {
            for (MeshInstance& item : items)
                list.AddItem(&item);
            list.AddLight(&near);
            if (frame == 0)
                list.AddLight(&far);
            list.Execute(0.0f);
        }
        // Two frames of two items each. The entries at 1 and 3 belong to the second item of the
        // batch, which needs its slots renewed as much as the first.
        ASSERT_EQ(Probes().size(), 4u);
        EXPECT_EQ(Probes()[0].tag, 2);
        EXPECT_EQ(Probes()[0].lightSlotsBound, 4);
        EXPECT_EQ(Probes()[1].lightSlotsBound, 4);
        EXPECT_EQ(Probes()[2].tag, 1);
        EXPECT_EQ(Probes()[2].lightSlotsBound, 2);
        EXPECT_EQ(Probes()[3].lightSlotsBound, 2);
    }
}

TEST_F(RenderQueueTest, ALightSubmittedWhileTheListDrawsLightsTheNextFrame)
{
    // Two variants give a budget of one light. Variant 0 is drawn without lights and submits one;
    // variant 1 is drawn when that light has arrived.
    RefPtr<Shader> shader = Load("late.shader", "SHADER_BEGIN { { } { } { TestProbe 0 TestSubmitLight } { } } SHADER_END "
                                         "SHADER_BEGIN { { } { } { TestProbe 1 } { } } SHADER_END");
    ASSERT_NE(shader, nullptr);
    Mesh mesh;
    MeshInstance item;
    item.SetShader(shader.Get());
    item.SetMesh(&mesh);
    item.sphere = Sphere(Vector3(0, 0, 0), 1);
    LightRecord light;
    light.sphere = Sphere(Vector3(1, 0, 0), 5);
    RenderList list;
    g_lightList = &list;
    g_submitted = &light;
    for (int frame = 0; frame < 2; ++frame) {
        // Execute empties the list, so the item has to be added again for each frame. The light is
        // not added here, and the second frame can only know it from the first.
        list.AddItem(&item);
        list.Execute(0.0f);
        // Submitted during the first frame's drawing: pending, not lost.
        EXPECT_EQ(list.PendingLights().size(), frame == 0 ? 1u : 0u);
        g_submitted = nullptr;
    }
    g_lightList = nullptr;
    ASSERT_EQ(Probes().size(), 2u);
    EXPECT_EQ(Probes()[0].tag, 0);
    EXPECT_EQ(Probes()[1].tag, 1);
    // One light in its two slots: the late light was bound as well as counted when the variant was
    // chosen.
    EXPECT_EQ(Probes()[1].lightSlotsBound, 2);
}

TEST_F(RenderQueueTest, TheItemsOwnShaderPicksTheDrawerNotItsVariant)
{
    // A plain shader whose variants are entity shaders.
    RefPtr<Shader> shader = Load("mixed.shader", "SHADER_BEGIN TYPE ENTITY { { } { } { TestProbe 0 } { } } SHADER_END "
                                          "SHADER_BEGIN TYPE ENTITY { { } { } { TestProbe 1 } { } } SHADER_END");
    ASSERT_NE(shader, nullptr);
    // Makes sure the two types really differ. With plain variants the test would pass whichever
    // shader picked the drawer.
    ASSERT_EQ(shader->GetVariant(0)->GetType(), Shader::Entity);
    Mesh mesh;
    Matrix4 world;
    // A move along x that the entity drawer would multiply into the model-view. The plain one
    // leaves it out, so the two results cannot be confused.
    world.m[12] = 5.0f;
    MeshInstance item;
    item.SetShader(shader.Get());
    item.SetMesh(&mesh);
    item.worldMatrix = &world;
    RenderList list;
    list.AddItem(&item);
    list.Execute(0.0f);
    ASSERT_EQ(Probes().size(), 1u);
    // The list has no lights, so variant 0 supplies the commands even though the outer shader
    // decides how the item is drawn.
    EXPECT_EQ(Probes()[0].tag, 0);
    // Drawn as plain: no world matrix on the model-view.
    EXPECT_EQ(Probes()[0].modelView, Matrix(camera->GetViewMatrix()));
}

TEST(SkinVertices, BonesMoveVerticesAndMissingBonesLeaveThemInPlace)
{
    Mesh mesh;
    mesh.positions = {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)};
    mesh.normals = {Vector3(2, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)};
    // One bone per vertex. Vertex 0 uses the real bone, vertex 1 the null entry, and vertex 2 an
    // index far past the table of two, which must be checked before the table is read.
    mesh.boneIndices = {0, 1, 255};
    // Bone 0: a quarter turn about z and a move by (10, 0, 0); bone 1 missing.
    Matrix4 bone;
    // In column order x turns into y and y into -x. Position (1, 0, 0) becomes (0, 1, 0) and,
    // after the move, (10, 1, 0).
    bone.m[0] = 0;
    bone.m[1] = 1;
    bone.m[4] = -1;
    bone.m[5] = 0;
    bone.m[12] = 10;
    const RenderQueue::BoneTable bones{&bone, nullptr};
    MeshInstance item;
    item.SetMesh(&mesh);
    // Too many entries are left in the array, as from a larger mesh, so the skinning has to shrink
    // it to the three vertices and not just overwrite the front.
    item.skinnedPositions.resize(7);
    RenderQueue::SkinVertices(&item, &bones);
    ASSERT_EQ(item.skinnedPositions.size(), 3u);
    ASSERT_EQ(item.skinnedNormals.size(), 3u);
    EXPECT_FLOAT_EQ(item.skinnedPositions[0].x, 10.0f);
    EXPECT_FLOAT_EQ(item.skinnedPositions[0].y, 1.0f);
    // Turned and scaled back to unit length.
    EXPECT_FLOAT_EQ(item.skinnedNormals[0].x, 0.0f);
    // Normal (2, 0, 0) turns to (0, 2, 0) and is scaled to (0, 1, 0). The move by 10 must not
    // reach it, since a normal is a direction.
    EXPECT_FLOAT_EQ(item.skinnedNormals[0].y, 1.0f);
    EXPECT_FLOAT_EQ(item.skinnedPositions[1].y, 1.0f);
    EXPECT_FLOAT_EQ(item.skinnedPositions[2].z, 1.0f);
    EXPECT_FLOAT_EQ(item.skinnedNormals[2].z, 1.0f);
}

// A shader that leaves texture coordinates enabled on unit 1 (its clean-up
// disables them on unit 0 only) must neither hide the meshes of the next
// shader nor have its stale pointer read by their draws.
TEST_F(RenderQueueTest, ArraysAnEarlierShaderLeftEnabledDoNotStopTheNextOnesDraw)
{
    // The background pass sorts before the overlay, which makes this shader run first. It goes
    // back to unit 0 before it ends, so its clean-up never touches the array enabled on unit 1.
    RefPtr<Shader> leaky = Load("leaky.shader", "PASS 2D_BACKGROUND { { } { } { ActivateTextureUnit 1 EnableTextureArray "
                                         "SetTextureArray v2fAux1 ActivateTextureUnit 0 } { DisableTextureArray } }");
    RefPtr<Shader> quad = Load("quad.shader", "PASS 2D_OVERLAY { { } { } { EnableVertexArray SetVertexArray mesh.coords "
                                       "SetStaticColor 0 255 0 255 EnableStaticColor Draw DisableVertexArray } { } }");
    ASSERT_TRUE(leaky && quad);
    // The leaky shader has no Draw command, so its mesh needs no vertices.
    Mesh empty;
    Mesh square;
    square.positions = {{10, 10, 0}, {50, 10, 0}, {50, 50, 0}, {10, 50, 0}};
    square.groups.resize(1);
    // Two triangles over the four corners, 0-1-2 and 0-2-3, share the diagonal and fill the
    // square.
    square.groups[0].indices = {0, 1, 2, 0, 2, 3};
    MeshInstance first, second;
    first.SetShader(leaky.Get());
    first.SetMesh(&empty);
    second.SetShader(quad.Get());
    second.SetMesh(&square);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Culling is switched off so that the winding of the square does not decide whether it shows.
    glDisable(GL_CULL_FACE);
    RenderList list;
    // Added before the leaky item, so the order on screen relies on the sort by pass.
    list.AddItem(&second);
    list.AddItem(&first);
    list.Execute(0.0f);
    glFinish();
    EXPECT_EQ(gl_pixels::At(30, 30), (gl_pixels::Rgba{0, 255, 0, 255}));
    // A refused draw would leave a message in the log, so this tells a draw that was skipped from
    // one that failed otherwise.
    EXPECT_EQ(LogText().find("not drawn"), std::string::npos) << LogText();
    // The next batch switched the left-over array off and kept unit 0.
    GLint client = 0;
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE_ARB, &client);
    EXPECT_EQ(client, GL_TEXTURE0_ARB);
    // OpenGL answers for texture coordinate arrays on the active client unit only, so unit 1 has
    // to be selected to ask about it. Unit 0 is selected again afterwards, as the queue leaves it.
    rnd::ExtensionHandler::glClientActiveTextureARB(GL_TEXTURE1_ARB);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    rnd::ExtensionHandler::glClientActiveTextureARB(GL_TEXTURE0_ARB);
    // OpenGL keeps an error until it is asked for, so this also covers errors raised while the
    // list was drawn.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(RenderQueueTest, ASpriteIsDrawnInTheOverlayWhereItStands)
{
    // The sprite loads its shader from a path by itself, so the file is written here without the
    // Load helper.
    const std::string path = m_user / "quad.shader";
    testing_support::WriteWholeFile(path, "SHADER_BEGIN PASS 2D_OVERLAY { { } { } { TestQuad } { } } SHADER_END");
    Sprite sprite;
    ASSERT_TRUE(sprite.SetShader(path.c_str()));
    sprite.SetSize(64, 32);
    // The position is the centre of the sprite. At 64 by 32 it covers x from 68 to 132 and y from
    // 64 to 96.
    sprite.SetPosition2D(100, 80);
    const uint8_t red[4] = {255, 0, 0, 255};
    sprite.SetColor(red);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    RenderList list;
    sprite.AddToRenderList(&list);
    list.Execute(0.016f);
    glFinish();
    using gl_pixels::Rgba;
    // Blending is on with the default (one, zero) function.
    EXPECT_EQ(gl_pixels::At(100, 80), (Rgba{255, 0, 0, 255}));
    // Two pixels inside one corner. If the position were a corner of the sprite, this pixel would
    // be black.
    EXPECT_EQ(gl_pixels::At(70, 66), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(gl_pixels::At(129, 94), (Rgba{255, 0, 0, 255}));
    // Three pixels past the right edge at 132, so a sprite drawn too wide is noticed.
    EXPECT_EQ(gl_pixels::At(135, 80), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(gl_pixels::At(100, 100), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(gl_pixels::At(20, 200), (Rgba{0, 0, 0, 255}));
}

} // namespace
