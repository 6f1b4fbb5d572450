// Loads every shipped effect file (lights, billboards, emitters and beams;
// the hierarchies that hold them have their own check) through the loader
// that reads it, from the game's data as the
// build makes it (the source tree's files and the generated pictures) under
// the names the game uses, with a window for the textures, and fails on any
// log line or a file that does not load. A loaded tree is also updated and
// drawn into a render list.
#include "EffectFiles.h"
#include "game/WorkingFolder.h"
#include "render/GlFixture.h"
#include "render/GlPixels.h"
#include "render/RenderList.h"
#include "scene/BeamEmitter.h"
#include "scene/Billboard.h"
#include "scene/BillboardTemplate.h"
#include "scene/Light.h"
#include "scene/Lightning.h"
#include "scene/SpriteEmitter.h"
#include "scene/SpriteEmitterTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kKinds[] = {".light", ".billboard", ".emitter", ".beam"};

bool EndsWith(const std::string& name, const std::string& end)
{
    return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// The effect files below data/, named "data/...", in byte order.
std::vector<std::string> EffectFilesShipped()
{
    std::vector<std::string> names;
    const fs::path root = fs::path(VORLIX_SOURCE_DIR) / "data";
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        const std::string name = "data/" + fs::relative(it->path(), root).generic_string();
        if (it->is_regular_file() && std::any_of(std::begin(kKinds), std::end(kKinds),
                                                 [&](const char* kind) { return EndsWith(name, kind); }))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class ShippedEffect : public GlFixture, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(Open(64, 64), "");
        m_opened = LogText().size();
        for (const char* root : {VORLIX_SOURCE_DIR, VORLIX_GENERATED_DATA})
            fs::copy(fs::path(root) / "data", fs::path(m_user.Path()) / "data",
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        here = std::make_unique<WorkingFolder>(m_user.Path());
        ApplyWithWideFrustum(camera);
    }
    void TearDown() override
    {
        here.reset();
        GlFixture::TearDown();
    }

    // A few frames of updates, then one frame drawn; what it submitted.
    void Run(SceneNode& node)
    {
        node.SetPosition(Vector3(0, 0, -30));
        // The test camera has no viewport, so no node would pass the size culling.
        node.SetDetailThreshold(0);
        for (int i = 0; i < 10; ++i)
            node.Update(0.05f);
        RenderList list;
        node.Render(&camera, &list);
        items = list.Items().size();
        lights = list.PendingLights().size();
        list.Execute(0.05f);
    }

    std::unique_ptr<WorkingFolder> here;
    Camera camera;
    size_t items = 0;
    size_t lights = 0;
    // The log up to here holds what opening the window wrote.
    size_t m_opened = 0;
};

TEST_P(ShippedEffect, LoadsThroughItsLoaderWithoutALogLine)
{
    const std::string& file = GetParam();
    if (EndsWith(file, ".light")) {
        std::unique_ptr<Light> light(Light::Load(file.c_str()));
        ASSERT_TRUE(light);
        Run(*light);
        EXPECT_EQ(lights, 1u);
    } else if (EndsWith(file, ".billboard")) {
        std::unique_ptr<Billboard> board(Billboard::Create(file.c_str()));
        ASSERT_TRUE(board);
        EXPECT_NE(board->GetTemplate()->GetShader(), nullptr);
        Run(*board);
        EXPECT_EQ(items, 1u);
    } else if (EndsWith(file, ".emitter")) {
        std::unique_ptr<SpriteEmitter> emitter(SpriteEmitter::Create(file.c_str()));
        ASSERT_TRUE(emitter);
        EXPECT_NE(emitter->GetTemplate()->GetShader(), nullptr);
        EXPECT_GT(emitter->GetTemplate()->Settings().maxParticles, 0);
        Run(*emitter);
        EXPECT_GT(emitter->ActiveCount() + emitter->DeadCount(), 0u);
    } else {
        std::unique_ptr<format::BeamEmitter> description(format::BeamEmitter::Load(file.c_str()));
        ASSERT_TRUE(description);
        Lightning lightning(*description, nullptr);
        EXPECT_GT(lightning.BeamCount(), 0);
        for (int b = 0; b < lightning.BeamCount(); ++b)
            lightning.SetBeamEnd(b, Vector3(5, 0, 0));
        Run(lightning);
        EXPECT_EQ(items, 1u);
    }
    EXPECT_EQ(LogText().substr(m_opened), "");
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedEffect, ::testing::ValuesIn(EffectFilesShipped()), [](const auto& info) {
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

// The check itself finds the kinds it is meant for.
TEST(ShippedEffectsSelf, EveryEffectKindShips)
{
    const std::vector<std::string> files = EffectFilesShipped();
    for (const char* kind : kKinds)
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const std::string& f) { return EndsWith(f, kind); }))
            << "no shipped " << kind << " file";
}

} // namespace

namespace {

class ShippedGlowDraw : public ShippedEffect {};

// The shipped glow through its shader and the generated picture: bright in
// the middle of its quad, dark in the quad's corners.
TEST_F(ShippedGlowDraw, TheGlowBillboardShowsARoundSoftSpot)
{
    std::unique_ptr<Billboard> board(Billboard::Create("data/particle/glow/glow.billboard"));
    ASSERT_TRUE(board);
    board->SetDetailThreshold(0);
    board->SetPosition(Vector3(0, 0, -5));
    board->Update(0);
    Camera* window = rnd::OGL::GetInstance().GetCamera();
    window->SetPerspective(45.0f, 64, 64, 1.0f, 100.0f);
    window->Apply();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    RenderList list;
    board->Render(window, &list);
    ASSERT_EQ(list.Items().size(), 1u);
    list.Execute(0);
    glFinish();
    // The quad's half size of 1 at 5 units spans about 15 pixels each way.
    EXPECT_GT(gl_pixels::At(32, 32)[0], 200);
    EXPECT_LT(gl_pixels::At(32 + 13, 32 + 13)[0], 10);
    EXPECT_LT(gl_pixels::At(32 - 13, 32 - 13)[0], 10);
    EXPECT_GT(gl_pixels::At(32 + 5, 32)[0], gl_pixels::At(32 + 10, 32)[0]);
    EXPECT_EQ(LogText().substr(m_opened), "");
}

} // namespace
