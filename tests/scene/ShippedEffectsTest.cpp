// Loads every shipped effect file (hierarchies, lights, billboards, emitters
// and beams) through the loader that reads it, from the source tree's data/
// as the game names it, and fails on any log line or a file that does not
// load. A loaded tree is also updated and drawn into a render list.
#include "EffectFiles.h"
#include "game/WorkingFolder.h"
#include "render/RenderList.h"
#include "scene/BeamEmitter.h"
#include "scene/Billboard.h"
#include "scene/BillboardTemplate.h"
#include "scene/Hierarchy.h"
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

const char* const kKinds[] = {".hi", ".light", ".billboard", ".emitter", ".beam"};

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

class ShippedEffect : public EffectFiles, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        EffectFiles::SetUp();
        here = std::make_unique<WorkingFolder>(VORLIX_SOURCE_DIR);
        ApplyWithWideFrustum(camera);
    }
    void TearDown() override { here.reset(); }

    // A few frames of updates, then one draw.
    void Run(SceneNode& node, RenderList& list)
    {
        node.SetPosition(Vector3(0, 0, -30));
        // This camera has no window, so no node passes the size culling.
        node.SetDetailThreshold(0);
        for (int i = 0; i < 10; ++i)
            node.Update(0.05f);
        ++RenderList::FrameNumber;
        node.Render(&camera, &list);
    }

    std::unique_ptr<WorkingFolder> here;
    Camera camera;
};

TEST_P(ShippedEffect, LoadsThroughItsLoaderWithoutALogLine)
{
    const std::string& file = GetParam();
    RenderList list;
    if (EndsWith(file, ".hi")) {
        std::unique_ptr<SceneNode> tree(LoadHierarchy(file.c_str()));
        ASSERT_TRUE(tree);
        Run(*tree, list);
    } else if (EndsWith(file, ".light")) {
        std::unique_ptr<Light> light(Light::Load(file.c_str()));
        ASSERT_TRUE(light);
        Run(*light, list);
        EXPECT_EQ(list.PendingLights().size(), 1u);
    } else if (EndsWith(file, ".billboard")) {
        std::unique_ptr<Billboard> board(Billboard::Create(file.c_str()));
        ASSERT_TRUE(board);
        EXPECT_NE(board->GetTemplate()->GetShader(), nullptr);
        Run(*board, list);
        EXPECT_EQ(list.Items().size(), 1u);
    } else if (EndsWith(file, ".emitter")) {
        std::unique_ptr<SpriteEmitter> emitter(SpriteEmitter::Create(file.c_str()));
        ASSERT_TRUE(emitter);
        EXPECT_NE(emitter->GetTemplate()->GetShader(), nullptr);
        EXPECT_GT(emitter->GetTemplate()->Settings().maxParticles, 0);
        Run(*emitter, list);
        EXPECT_GT(emitter->ActiveCount() + emitter->DeadCount(), 0u);
    } else {
        std::unique_ptr<format::BeamEmitter> description(format::BeamEmitter::Load(file.c_str()));
        ASSERT_TRUE(description);
        Lightning lightning(*description, nullptr);
        EXPECT_GT(lightning.BeamCount(), 0);
        for (int b = 0; b < lightning.BeamCount(); ++b)
            lightning.SetBeamEnd(b, Vector3(5, 0, 0));
        Run(lightning, list);
        EXPECT_EQ(list.Items().size(), 1u);
    }
    EXPECT_EQ(LogText(), "");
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
