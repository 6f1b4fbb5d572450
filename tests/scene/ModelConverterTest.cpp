/*
 * Feeds generated text models to the mesh converter and checks the vertices, index groups and
 * configuration results, then draws in a real window to check what reaches the screen. The group
 * name inside a model also names its .mcfg file, so a test chooses a configuration by choosing
 * what it passes to Cube. The plain converter tests load the shared MilkshapeModel first and
 * convert from it afterwards. The window tests open a context, then move the working folder, and
 * judge only the log text written after that.
 */
#include "AnimatedFiles.h"
#include "game/WorkingFolder.h"
#include "render/GlFixture.h"
#include "render/GlPixels.h"
#include "scene/AnimatedModel.h"
#include "scene/AnimatedModelInstance.h"
#include "scene/MeshModel.h"
#include "scene/ModelConverter.h"

#include "core/FileLoadListener.h"
#include "core/MilkshapeModel.h"
#include "render/Camera.h"
#include "render/ExtensionHandler.h"
#include "render/Mesh.h"
#include "render/MeshInstance.h"
#include "render/RenderList.h"
#include "render/VertexBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// A cube of 8 corners whose 6 faces each have their own normal, so every
// corner is three vertices; one corner has v 0.25.
std::string Cube(const std::string& group)
{
    std::string text = "Meshes: 1\n\"" + group + "\" 0 -1\n8\n";
    // The bits of i choose the signs of x, y and z: corner 5 is binary 101, so it lies at (1, -1,
    // 1). Corner 0 lies at (-1, -1, -1) and is the one with v 0.25.
    for (int i = 0; i < 8; ++i)
        text += "0 " + std::to_string(i & 1 ? 1 : -1) + " " + std::to_string(i & 2 ? 1 : -1) + " " +
                std::to_string(i & 4 ? 1 : -1) + " 0 " + (i == 0 ? "0.25" : "0") + " -1\n";
    text += "6\n1 0 0\n-1 0 0\n0 1 0\n0 -1 0\n0 0 1\n0 0 -1\n12\n";
    // Per face: its four corners and its normal.
    const int faces[6][5] = {{1, 3, 7, 5, 0}, {0, 4, 6, 2, 1}, {2, 6, 7, 3, 2},
                             {0, 1, 5, 4, 3}, {4, 5, 7, 6, 4}, {0, 2, 3, 1, 5}};
    // Each face is split from its first corner: {1, 3, 7, 5} gives the triangles 1 3 7 and 1 7 5.
    // All three corners of a triangle name the same normal, which is what forces the converter to
    // split corners between faces.
    for (const auto& f : faces) {
        const std::string n = std::to_string(f[4]);
        text += "0 " + std::to_string(f[0]) + " " + std::to_string(f[1]) + " " + std::to_string(f[2]) + " " + n +
                " " + n + " " + n + " 1\n";
        text += "0 " + std::to_string(f[0]) + " " + std::to_string(f[2]) + " " + std::to_string(f[3]) + " " + n +
                " " + n + " " + n + " 1\n";
    }
    return text + "Materials: 0\nBones: 0\n";
}

class ModelConverterTest : public AnimatedFiles {};

} // namespace

TEST_F(ModelConverterTest, CubeCornersSplitByNormalAndVIsFlipped)
{
    ASSERT_TRUE(MilkshapeModel::Shared().Load(Write("data/cube.txt", Cube("cube"))));
    std::vector<std::unique_ptr<Mesh>> meshes;
    ASSERT_TRUE(ModelConverter::ConvertMilkshape(MilkshapeModel::Shared(), meshes));
    ASSERT_EQ(meshes.size(), 1u);
    // 8 corners with 3 normals each make 24 vertices; the two triangles of a face share theirs.
    // The 12 triangles still need 36 indices.
    EXPECT_EQ(meshes[0]->VertexCount(), 24u);
    ASSERT_EQ(meshes[0]->groups.size(), 1u);
    EXPECT_EQ(meshes[0]->groups[0].indices.size(), 36u);
    EXPECT_EQ(meshes[0]->groups[0].mode, GLenum(GL_TRIANGLES));
    EXPECT_TRUE(meshes[0]->boneIndices.empty()); // static meshes carry no bones
    // Corner 0 is three vertices, each with v 0.25 flipped.
    int corners = 0;
    // The vertex order is left open, so the corner is found by its position. Counting the matches
    // keeps the check from passing when nothing matches.
    for (size_t i = 0; i < meshes[0]->VertexCount(); ++i)
        if (meshes[0]->positions[i] == Vector3(-1, -1, -1)) {
            ++corners;
            EXPECT_FLOAT_EQ(meshes[0]->texCoords[0][i].y, 0.75f);
        }
    EXPECT_EQ(corners, 3);
}

TEST_F(ModelConverterTest, GroupNamesThatLeaveTheDataFolderFindNoConfiguration)
{
    // One name climbs out with "..", the other spells out the path of the per-user folder.
    for (const std::string& group : {std::string("../box"), m_user / "box"}) {
        Write("box.mcfg", "MESH_CONFIG_BEGIN COMPUTE_TRIANGLE_STRIPS MESH_CONFIG_END\n");
        ASSERT_TRUE(MilkshapeModel::Shared().Load(Write("data/refused.txt", Cube(group))));
        std::vector<std::unique_ptr<Mesh>> meshes;
        // A refused name costs only the configuration: the conversion itself still succeeds and
        // leaves the one group of plain triangles.
        ASSERT_TRUE(ModelConverter::ConvertMilkshape(MilkshapeModel::Shared(), meshes));
        EXPECT_EQ(meshes[0]->groups.size(), 1u);
        EXPECT_NE(LogText().find("ModelConverter::ConvertMilkshape : Refused file name '" + group + ".mcfg'"),
                  std::string::npos)
            << LogText();
    }
}

// Every file opened, as a loading screen is told of it.
struct OpenRecorder final : FileLoadListener {
    std::vector<std::string> names;
    // Registers itself as the listener for as long as it lives. The destructor sets null and does
    // not bring back an earlier listener, so two recorders must not overlap.
    OpenRecorder() { FileLoadListener::Set(this); }
    ~OpenRecorder() override { FileLoadListener::Set(nullptr); }
    void OnFileLoad(const String& fileName) override { names.push_back(fileName.c_str()); }
    long Count(const std::string& name) const { return std::count(names.begin(), names.end(), name); }
};

// Looks at the first mesh only, which is enough for the one-mesh cubes, and needs that mesh to
// exist. A single strip is sufficient, since other groups may still hold plain triangles.
bool HasStrips(const MeshModel& model)
{
    for (const IndexGroup& group : model.GetMeshes()[0]->groups)
        if (group.mode == GL_TRIANGLE_STRIP)
            return true;
    return false;
}

TEST_F(ModelConverterTest, ModelsNamingOneConfigurationReadItOnceWhileAnyLives)
{
    Write("shared.mcfg", "MESH_CONFIG_BEGIN COMPUTE_TRIANGLE_STRIPS MESH_CONFIG_END\n");
    for (const char* file : {"data/a.txt", "data/b.txt"})
        Write(file, Cube("shared"));
    for (const char* file : {"data/c.txt", "data/d.txt"})
        Write(file, Cube("lonely")); // no such configuration
    // Must exist before the first load, or that load's opens would not be counted.
    OpenRecorder opened;
    std::vector<MeshModel*> models;
    for (const char* file : {"data/a.txt", "data/b.txt", "data/c.txt", "data/d.txt"}) {
        MeshModel* model = MeshModel::Load(file);
        ASSERT_TRUE(model) << file << LogText();
        // The reference held here keeps each model alive until the release loop, and with it the
        // configuration answers that later loads share.
        model->Acquire();
        models.push_back(model);
    }
    EXPECT_EQ(opened.Count("shared.mcfg"), 1);
    // Absence is remembered as well: two models name this file, yet it is tried only once.
    EXPECT_EQ(opened.Count("lonely.mcfg"), 1);
    EXPECT_TRUE(HasStrips(*models[0]));
    EXPECT_TRUE(HasStrips(*models[1]));
    EXPECT_FALSE(HasStrips(*models[2]));

    // With the last model gone the answers go too: a later load reads the
    // file as it is then.
    for (MeshModel* model : models)
        model->Release();
    // The new text asks for no strips, so the result below shows whether the old answer was kept
    // or the file was read again.
    Write("shared.mcfg", "MESH_CONFIG_BEGIN MESH_CONFIG_END\n");
    MeshModel* again = MeshModel::Load("data/a.txt");
    ASSERT_TRUE(again);
    again->Acquire();
    EXPECT_EQ(opened.Count("shared.mcfg"), 2);
    EXPECT_FALSE(HasStrips(*again));
    again->Release();
    // A configuration that does not exist is a normal case and must leave no complaint in the log.
    EXPECT_EQ(LogText().find("Could not"), std::string::npos) << LogText();
}

// Mesh configurations under a real context, where the driver offers vertex
// buffers.
struct ConfigCase {
    const char* what;
    const char* text; // null: no file
    // Value given to the driver capability flag before the model is loaded.
    bool offerBuffers;
    // What the loaded mesh must have, in this order: a triangle strip group, a vertex buffer, a
    // display list.
    bool strips, buffer, displayList;
};

// A square window of `size` pixels, with the per-user folder as the working
// folder so that "data/..." names resolve there.
class WindowInUserFolder : public GlFixture {
protected:
    explicit WindowInUserFolder(int size) : m_size(size) {}
    void SetUp() override
    {
        GlFixture::SetUp();
        // A skip in the base class does not end this function by itself; without the return the
        // window would be opened anyway.
        if (IsSkipped())
            return;
        ASSERT_EQ(Open(m_size, m_size), "");
        // Remembers the log's length, so that lines written while the window opened do not count
        // as the test's own.
        m_opened = LogText().size();
        m_here = std::make_unique<WorkingFolder>(m_user.Path());
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp. After a skip the pointer is still null and the
        // reset does nothing.
        m_here.reset();
        GlFixture::TearDown();
    }
    // What the test wrote to the log after the window opened.
    std::string NewLog() const { return LogText().substr(m_opened); }

private:
    int m_size;
    std::unique_ptr<WorkingFolder> m_here;
    size_t m_opened = 0;
};

class MeshConfigDraw : public WindowInUserFolder, public ::testing::WithParamInterface<ConfigCase> {
protected:
    MeshConfigDraw() : WindowInUserFolder(64) {}
};

TEST_P(MeshConfigDraw, TheGroupsConfigurationFileShapesItsMesh)
{
    const ConfigCase& c = GetParam();
    ASSERT_TRUE(rnd::ExtensionHandler::caps.vertexBufferObject) << "the test display offers vertex buffers";
    WriteWholeFile(m_user / "data/box.txt", Cube("data/box"));
    if (c.text)
        WriteWholeFile(m_user / "data/box.mcfg", c.text);
    // Set before the load, because the choice of making a buffer falls while the model is loaded.
    rnd::ExtensionHandler::caps.vertexBufferObject = c.offerBuffers;
    // Puts the flag back even when an ASSERT leaves the test early. True is the right value, since
    // the first assertion has established it.
    struct Restore {
        ~Restore() { rnd::ExtensionHandler::caps.vertexBufferObject = true; }
    } restore;
    // Taken as a baseline, so the checks hold even if other buffers already exist.
    const int buffers = VertexBuffer::Count();
    {
        MeshModel* model = MeshModel::Load("data/box.txt");
        ASSERT_TRUE(model) << LogText();
        model->Acquire();
        const Mesh& mesh = *model->GetMeshes()[0];
        bool strips = false;
        for (const IndexGroup& group : mesh.groups)
            strips = strips || group.mode == GL_TRIANGLE_STRIP;
        EXPECT_EQ(strips, c.strips) << c.what;
        EXPECT_EQ(mesh.GetVertexBuffer() != nullptr, c.buffer) << c.what;
        EXPECT_EQ(VertexBuffer::Count(), buffers + (c.buffer ? 1 : 0)) << c.what;
        EXPECT_EQ(mesh.GetDisplayList() != 0, c.displayList) << c.what;
        // The mesh keeps its own arrays beside its buffer.
        EXPECT_EQ(mesh.VertexCount(), 24u) << c.what;
        model->Release();
    }
    // Releasing the only reference must also free the mesh's buffer.
    EXPECT_EQ(VertexBuffer::Count(), buffers);
    // Applies to the malformed files too: they are passed over without a log line.
    EXPECT_EQ(NewLog(), "") << c.what;
}

// After the text come the offer flag and the three expected results. A malformed file is dropped
// as a whole: in the foreign token case CREATE_VBO is read before FAST, yet no buffer is made.
// Keywords match in any case and comments are skipped.
INSTANTIATE_TEST_SUITE_P(
    Files, MeshConfigDraw,
    ::testing::Values(
        ConfigCase{"no file", nullptr, true, false, false, false},
        ConfigCase{"vertex buffer", "MESH_CONFIG_BEGIN CREATE_VBO MESH_CONFIG_END", true, false, true, false},
        ConfigCase{"vertex buffer not offered", "MESH_CONFIG_BEGIN CREATE_VBO MESH_CONFIG_END", false, false, false,
                   false},
        ConfigCase{"every step, any case",
                   "// all of it\nmesh_config_begin Shader data/x.shader create_displaylist Compute_Triangle_Strips "
                   "CREATE_VBO MESH_CONFIG_END",
                   true, true, true, true},
        ConfigCase{"foreign token", "MESH_CONFIG_BEGIN CREATE_VBO FAST MESH_CONFIG_END", true, false, false, false},
        ConfigCase{"no end", "MESH_CONFIG_BEGIN CREATE_VBO", true, false, false, false},
        ConfigCase{"wrong start", "MESH_BEGIN CREATE_VBO MESH_CONFIG_END", true, false, false, false}));

// The two-bone arm drawn through the render list by a skin shader: straight
// up at frame 0, turned by 45 degrees at frame 15.
class SkinnedDraw : public WindowInUserFolder {
protected:
    SkinnedDraw() : WindowInUserFolder(128) {}
};

TEST_F(SkinnedDraw, TheArmIsDrawnWhereItsBonesPutIt)
{
    WriteWholeFile(m_user / "data/arm.txt", ArmModel());
    WriteWholeFile(m_user / "data/arm.anim",
                   AnimationFile("data/arm.txt", "STATE_BEGIN NAME wave START_TIME 1 END_TIME 31 STATE_END"));
    WriteWholeFile(m_user / "data/skin.shader", "SHADER_BEGIN TYPE SKIN\n"
                                                "{ { EnableVertexArray } { } { SetVertexArray mesh.worldCoords Draw }"
                                                " { DisableVertexArray } }\nSHADER_END\n");
    Camera* camera = rnd::OGL::GetInstance().GetCamera();
    camera->SetPerspective(45.0f, 128, 128, 1.0f, 100.0f);
    camera->Apply();
    std::unique_ptr<AnimatedModelInstance> arm(AnimatedModelInstance::Load("data/arm.anim", "data/skin.shader"));
    ASSERT_TRUE(arm) << LogText();
    arm->SetDetailThreshold(0);
    // Puts the foot at y -5. The checked point is 5 units along the arm, so upright it is at (0,
    // 0), and turned by 45 degrees at (-5 sin 45, -5 + 5 cos 45), about (-3.54, -1.46).
    arm->SetPosition(Vector3(0, -5, -20));

    // World (x, y) at z = -20 lands on pixel 64 + x * 64 / (20 tan 22.5).
    const auto pixel = [](float x, float y) {
        // k comes to about 7.73 pixels per unit, so (-3.54, -1.46) falls on pixel (36, 52) once
        // the fractions are cut off.
        const float k = 64.0f / (20.0f * std::tan(22.5f * 3.14159265f / 180.0f));
        return gl_pixels::At(int(64 + x * k), int(64 + y * k));
    };
    const gl_pixels::Rgba lit{255, 255, 255, 255}, dark{0, 0, 0, 255};
    // 15 frames at 24 frames a second take 0.625 seconds. The first pass adds no time, so the
    // second lands on frame 15.
    for (float dt : {0.0f, 15.0f / 24.0f}) {
        arm->Update(dt);
        glClearColor(0, 0, 0, 1);
        // Colour and depth are both cleared for each pose, or the upright arm would still be there
        // when the turned one is checked.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        RenderList list;
        arm->Render(camera, &list);
        // Render only queues the item; the drawing happens in Execute.
        ASSERT_EQ(list.Items().size(), 1u);
        list.Execute(0);
        // Waits for the drawing to finish before pixels are read.
        glFinish();
        const bool turned = dt > 0;
        // Half way up the arm: above the foot, or 45 degrees to the left.
        EXPECT_EQ(pixel(0, 0), turned ? dark : lit) << dt;
        EXPECT_EQ(pixel(-3.54f, -1.46f), turned ? lit : dark) << dt;
        // The right side stays dark in both poses, so a turn the wrong way or an arm drawn too
        // wide would show.
        EXPECT_EQ(pixel(3.5f, 0), dark) << dt;
    }
    EXPECT_EQ(NewLog(), "");
}
