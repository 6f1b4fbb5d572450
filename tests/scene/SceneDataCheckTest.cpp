// Loads every shipped hierarchy and animation file the way the game does:
// from a content package built from data/ (the working folder is empty), in
// a real window, so shaders, vertex buffers and drawing all run. A file
// that does not load, or any log line its load, update or drawing writes,
// fails its case.
#include "core/ZipWriter.h"
#include "render/GlFixture.h"
#include "render/GlPixels.h"
#include "scene/AnimatedModel.h"
#include "scene/AnimatedModelInstance.h"
#include "scene/AnimationSet.h"
#include "scene/BoneRecord.h"
#include "scene/BoneTrack.h"
#include "scene/Hierarchy.h"
#include "scene/ModelInstance.h"
#include "scene/SceneNode.h"
#include "support/DataKinds.h"

#include "core/PackageList.h"
#include "render/Camera.h"
#include "render/Mesh.h"
#include "render/MeshInstance.h"
#include "render/RenderList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool EndsWith(const std::string& name, const std::string& end)
{
    return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// Every file below data/ as the package names it ("data/..."), in byte order.
std::vector<std::string> DataFiles()
{
    return testing_support::DataFiles(VORLIX_SOURCE_DIR);
}

// Whether a shader the hierarchy file names paints a texture by script:
// the scripts are no part of the scene library, so such a file is loaded by
// the view's data check instead.
bool RunsTextureScripts(const std::string& file)
{
    const std::string text = testing_support::ReadWholeFile(std::string(VORLIX_SOURCE_DIR) + "/" + file);
    for (size_t at = text.find("SHADER "); at != std::string::npos; at = text.find("SHADER ", at + 1)) {
        const size_t begin = text.find_first_not_of(" \t", at + 7);
        const size_t end = text.find_first_of(" \t\r\n", begin);
        const std::string list = text.substr(begin, end - begin);
        for (size_t from = 0; from <= list.size();) {
            const size_t colon = std::min(list.find(':', from), list.size());
            const std::string shader =
                testing_support::ReadWholeFile(std::string(VORLIX_SOURCE_DIR) + "/" + list.substr(from, colon - from));
            if (shader.find("SCRIPTED_TEXTURE") != std::string::npos)
                return true;
            from = colon + 1;
        }
    }
    return false;
}

// The hierarchies and animations a program of this folder can load: those
// whose shaders paint by texture script are the view's data check's.
std::vector<std::string> SceneFiles()
{
    std::vector<std::string> files;
    for (const std::string& name : testing_support::DataFilesOfKinds(VORLIX_SOURCE_DIR, {"hierarchy", "animation"}))
        if (!RunsTextureScripts(name))
            files.push_back(name);
    return files;
}

class ShippedScene : public GlFixture {
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(Open(128, 128), "");
        m_opened = LogText().size();
        {
            testing_support::ZipWriter zip(m_user / "data.content");
            ASSERT_TRUE(zip.IsOpen());
            for (const std::string& name : DataFiles())
                ASSERT_TRUE(zip.Add(name, testing_support::ReadWholeFile(std::string(VORLIX_SOURCE_DIR) + "/" + name),
                                    true));
            // The pictures the build draws, as the game's package holds them:
            // the particles', the brick palette and the menu's sky.
            for (const std::string folder : {"data/particle/", "data/models/bricks/", "data/backgrounds/gradients/"}) {
                const fs::path generated = fs::path(VORLIX_GENERATED_DATA) / folder;
                for (const auto& entry : fs::directory_iterator(generated))
                    ASSERT_TRUE(zip.Add(folder + entry.path().filename().string(),
                                        testing_support::ReadWholeFile(entry.path().string()), true));
            }
        }
        ASSERT_TRUE(PackageList::Instance().Add((m_user / "data.content").c_str()));
        fs::create_directories(m_user / "work");
        m_old = fs::current_path();
        fs::current_path(m_user / "work");
        Camera* camera = rnd::OGL::GetInstance().GetCamera();
        camera->SetPerspective(45.0f, 128, 128, 1.0f, 100.0f);
        camera->Apply();
    }
    void TearDown() override
    {
        PackageList::Instance().Clear();
        if (!m_old.empty())
            fs::current_path(m_old);
        GlFixture::TearDown();
    }

    // Updates the tree for two seconds and draws each frame; the pixels
    // any frame lit.
    int Play(SceneNode& root, const std::function<void(int)>& beforeFrame = {})
    {
        int lit = 0;
        Camera* camera = rnd::OGL::GetInstance().GetCamera();
        for (int frame = 0; frame < 60; ++frame) {
            if (beforeFrame)
                beforeFrame(frame);
            root.Update(1.0f / 30.0f);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            RenderList list;
            root.Render(camera, &list);
            list.Execute(1.0f / 30.0f);
            glFinish();
            for (int y = 0; y < 128; y += 4)
                for (int x = 0; x < 128; x += 4)
                    lit += gl_pixels::At(x, y)[0] != 0;
        }
        return lit;
    }
    std::string NewLog() const { return LogText().substr(m_opened); }

    fs::path m_old;
    size_t m_opened = 0;
};

class ShippedSceneFile : public ShippedScene, public ::testing::WithParamInterface<std::string> {};

} // namespace

TEST_P(ShippedSceneFile, LoadsPlaysAndDrawsWithoutALogLine)
{
    const std::string& file = GetParam();
    if (EndsWith(file, ".anim")) {
        std::unique_ptr<AnimatedModelInstance> instance(AnimatedModel::CreateInstance(file));
        ASSERT_TRUE(instance) << file << NewLog();
        const AnimationSet* set = instance->GetModel()->GetAnimationSet();
        ASSERT_FALSE(set->States().empty()) << file;
        // Every state's frames are keys of every bone's track, so no state
        // falls back to the rest pose.
        std::vector<const BoneRecord*> bones;
        for (const auto& root : instance->GetModel()->GetRootBones())
            bones.push_back(root.get());
        for (size_t i = 0; i < bones.size(); ++i)
            for (const auto& child : bones[i]->children)
                bones.push_back(child.get());
        ASSERT_FALSE(bones.empty()) << file;
        for (const auto& [name, state] : set->States()) {
            EXPECT_GE(state.firstFrame, 0) << file << " " << name.Std();
            EXPECT_GT(state.frameCount, 1) << file << " " << name.Std();
            for (const BoneRecord* bone : bones)
                EXPECT_LE(size_t(state.firstFrame + state.frameCount), bone->track->Keys().size())
                    << file << " " << name.Std() << " bone " << bone->index;
        }
    } else {
        std::unique_ptr<SceneNode> root(LoadHierarchy(file));
        ASSERT_TRUE(root) << file << NewLog();
        root->SetPosition(Vector3(0, -3, -15));
        Play(*root);
    }
    EXPECT_EQ(NewLog(), "") << file;
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedSceneFile, ::testing::ValuesIn(SceneFiles()), [](const auto& info) {
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

TEST_F(ShippedScene, TheArmWavesOnItsPedestal)
{
    std::unique_ptr<SceneNode> root(LoadHierarchy("data/models/arm/arm.hi"));
    ASSERT_TRUE(root) << NewLog();
    root->SetPosition(Vector3(0, -3, -15));
    AnimatedModelInstance* limb = nullptr;
    for (const std::unique_ptr<SceneNode>& child : root->GetChildren())
        if (auto* animated = dynamic_cast<AnimatedModelInstance*>(child.get()))
            limb = animated;
    ASSERT_NE(limb, nullptr);
    // The wrist bone's world position, frame by frame.
    const auto wrist = [&] {
        const Matrix4& m = *limb->BoneTable()[2];
        return Vector3(m.m[12], m.m[13], m.m[14]);
    };
    // Upright, the wrist is straight above the root.
    float idleSwing = 0.0f, waveSwing = 0.0f;
    EXPECT_GT(Play(*root, [&](int) { idleSwing = std::max(idleSwing, std::fabs(wrist().x)); }), 0);
    limb->SetAnimationState("wave");
    EXPECT_GT(Play(*root, [&](int) { waveSwing = std::max(waveSwing, std::fabs(wrist().x)); }), 0);
    // The pedestal's mesh configuration gave it strips and a vertex buffer,
    // and it is drawn in its colour beside the arm's foot.
    const ModelInstance* pedestal = nullptr;
    for (const std::unique_ptr<SceneNode>& child : root->GetChildren())
        if (auto* model = dynamic_cast<ModelInstance*>(child.get()))
            pedestal = model;
    ASSERT_NE(pedestal, nullptr);
    const Mesh* mesh = pedestal->Item(0).GetMesh();
    EXPECT_NE(mesh->GetVertexBuffer(), nullptr);
    EXPECT_GT(mesh->groups.size(), 0u);
    EXPECT_EQ(mesh->groups[0].mode, GLenum(GL_TRIANGLE_STRIP));
    EXPECT_EQ(gl_pixels::At(72, 30), (gl_pixels::Rgba{90, 90, 110, 255}));
    EXPECT_GT(idleSwing, 0.05f);
    EXPECT_GT(waveSwing, 2.0f * idleSwing);
    EXPECT_EQ(NewLog(), "");
}

// The editor's brick cursor is see-through: the background shows through
// it, and it leaves the depth buffer as it was, so it hides no brick drawn
// after it.
TEST_F(ShippedScene, TheBrickCursorIsSeeThroughAndWritesNoDepth)
{
    std::unique_ptr<SceneNode> cursor(LoadHierarchy("data/gui/brickcursor/cursor.hi"));
    ASSERT_TRUE(cursor) << NewLog();
    cursor->SetPosition(Vector3(0, 0, -10));
    cursor->Update(0.0f);
    // Drawn over red and over black: a see-through cursor differs.
    gl_pixels::Rgba centre[2];
    for (int background = 0; background < 2; ++background) {
        glClearColor(background == 0 ? 1.0f : 0.0f, 0, 0, 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        RenderList list;
        cursor->Render(rnd::OGL::GetInstance().GetCamera(), &list);
        list.Execute(0.0f);
        glFinish();
        centre[background] = gl_pixels::At(64, 64);
    }
    EXPECT_GT(centre[0][0], centre[1][0] + 60) << "the background shows through";
    EXPECT_GT(centre[1][2], 30) << "the cursor is drawn";
    EXPECT_EQ(gl_pixels::At(2, 2), (gl_pixels::Rgba{0, 0, 0, 255})) << "a brick's size, not the whole view";
    float depth = 0.0f;
    glReadPixels(64, 64, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_EQ(depth, 1.0f);
    GLboolean writes = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
    EXPECT_EQ(writes, GL_TRUE) << "depth writes are on again after it";
    EXPECT_EQ(NewLog(), "");
}
