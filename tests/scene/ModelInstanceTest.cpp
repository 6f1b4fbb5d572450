/*
 * Loads model instances from a file of three squares and checks how shaders are handed to the
 * items, how models are shared and freed, where item spheres lie and which items are submitted.
 * Instances of the same file share one reference-counted MeshModel kept in a registry, so an empty
 * registry is the sign that nothing still holds a model. The fixture writes the model, two shaders
 * and a log into a temporary folder before each test. Item positions are read only after Update.
 */
#include "scene/Hierarchy.h"
#include "scene/InstanceBuilder.h"
#include "scene/MeshModel.h"
#include "scene/ModelInstance.h"

#include "core/Log.h"
#include "render/Camera.h"
#include "render/Frustum.h"
#include "render/Mesh.h"
#include "render/MeshInstance.h"
#include "render/Preferences.h"
#include "render/RenderList.h"
#include "render/Shader.h"
#include "game/WorkingFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace testing_support;

namespace {

// A square group of two triangles centred at (cx, 0, 0) with half size 1.
std::string Group(const std::string& name, float cx)
{
    auto x = [&](float d) { return std::to_string(cx + d); };
    // Only the first corner has a v other than 0 or 1, which makes the flip visible. Both
    // triangles use corners 0 and 2, so merging has something to merge.
    return "\"" + name + "\" 0 -1\n4\n" + "0 " + x(-1) + " -1 0 0 0.25 -1\n" + "0 " + x(1) + " -1 0 1 1 -1\n" +
           "0 " + x(1) + " 1 0 1 0 -1\n" + "0 " + x(-1) + " 1 0 0 0 -1\n" + "1\n0 0 1\n2\n0 0 1 2 0 0 0 1\n0 0 2 3 0 0 0 1\n";
}

class ModelInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Created before anything is loaded, because the failure tests search this file for their
        // lines.
        Log::Create((user / "Vorlix.log").c_str());
        model = user / "three.txt";
        WriteWholeFile(model, "// three squares\nFrames: 30\nMeshes: 3\n" + Group("g0", 10) + Group("g1", 20) +
                                  Group("g2", 30) + "Materials: 0\nBones: 0\n");
        for (const char* s : {"a", "b"})
            WriteWholeFile(user / (std::string(s) + ".shader"), "SHADER_BEGIN TYPE ENTITY SHADER_END\n");
    }
    std::string Shaders(const char* names)
    {
        // Each letter becomes the full path of that shader file and colons pass through unchanged,
        // so "a:b" gives two paths and stray colons can be tested too.
        std::string list;
        for (const char* p = names; *p; ++p)
            list += *p == ':' ? std::string(":") : user / (std::string(1, *p) + ".shader");
        return list;
    }
    std::string LogText() const { return ReadWholeFile(user / "Vorlix.log"); }
    bool Logged(const std::string& line) const { return LogText().find(line) != std::string::npos; }

    TempFolder user{true};
    std::string model;
};

} // namespace

TEST_F(ModelInstanceTest, ShaderListIsCycledOverTheMeshes)
{
    std::unique_ptr<ModelInstance> instance(ModelInstance::Load(model.c_str(), Shaders("a:b").c_str()));
    ASSERT_TRUE(instance) << LogText();
    ASSERT_EQ(instance->ItemCount(), 3u);
    Shader* a = Shader::Find((user / "a.shader").c_str());
    Shader* b = Shader::Find((user / "b.shader").c_str());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(instance->Item(0).GetShader(), a);
    EXPECT_EQ(instance->Item(1).GetShader(), b);
    // With two names for three meshes the list starts again: mesh 2 takes name 2 mod 2, which is
    // 0.
    EXPECT_EQ(instance->Item(2).GetShader(), a);
    // Items 0 and 2 hold a (Shader::Count alone would count the live shaders).
    EXPECT_EQ(static_cast<const RefCounted*>(a)->Count(), 2);
    EXPECT_TRUE(Preferences::Instance().Contains("NOT_USING_VERTEX_BUFFER_OBJECT"));
}

TEST_F(ModelInstanceTest, MeshesAreConvertedWithVFlippedAndCornersMerged)
{
    MeshModel* m = MeshModel::Load(model.c_str());
    ASSERT_TRUE(m);
    // Holds the model for the length of the test; the Release at the end is its counterpart.
    m->Acquire();
    const Mesh& mesh = *m->GetMeshes()[0];
    // The two triangles have six corners, of which two pairs are equal.
    EXPECT_EQ(mesh.VertexCount(), 4u);
    ASSERT_EQ(mesh.groups.size(), 1u);
    EXPECT_EQ(mesh.groups[0].indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_FLOAT_EQ(mesh.texCoords[0][0].y, 0.75f);
    // The model's sphere starts at the origin, so it holds the origin.
    const Sphere& s = m->GetBoundingSphere();
    // The distance from the centre to the origin must not exceed the radius.
    EXPECT_GE(s.radius, s.centre.Length());
    // The last square is centred at x 30 with half size 1, so its right edge is at 31.
    EXPECT_GE(s.centre.x + s.radius, 31.0f);
    m->Release();
}

struct BadShaderList {
    const char* list;
    // Searched for anywhere in the log, so a case may check just one of several lines.
    const char* line;
};

class ModelInstanceShaderListTest : public ModelInstanceTest, public ::testing::WithParamInterface<BadShaderList> {};

TEST_P(ModelInstanceShaderListTest, FailsWithItsLogLineAndLeavesNoModel)
{
    EXPECT_EQ(ModelInstance::Load(model.c_str(), GetParam().list), nullptr);
    EXPECT_TRUE(Logged(GetParam().line)) << LogText();
    // The model file itself is good in these cases, so this catches a model left behind when only
    // the shaders fail.
    EXPECT_TRUE(MeshModel::Registry().empty());
}

// A list of colons alone counts as empty. It appears twice because a case holds one line, and both
// SetShader and Load report the failure.
INSTANTIATE_TEST_SUITE_P(
    Lists, ModelInstanceShaderListTest,
    ::testing::Values(BadShaderList{"", "ModelInstance::SetShader : Could not find any shaders in string ''"},
                      BadShaderList{"::", "ModelInstance::SetShader : Could not find any shaders in string '::'"},
                      BadShaderList{"::", "ModelInstance::Load Could Not Set Shader: ::"},
                      BadShaderList{"nowhere.shader", "ModelInstance::SetShader : Could not load shader 'nowhere.shader'"}));

TEST_F(ModelInstanceTest, OneNameBetweenColonsCountsAsThatName)
{
    // Empty names are skipped. If they counted, the list would have three entries and item 2 would
    // get an empty one.
    std::unique_ptr<ModelInstance> instance(ModelInstance::Load(model.c_str(), (":" + Shaders("a") + ":").c_str()));
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->Item(2).GetShader(), Shader::Find((user / "a.shader").c_str()));
}

TEST_F(ModelInstanceTest, MissingModelLogsEachLevel)
{
    const std::string missing = user / "missing.txt";
    EXPECT_EQ(ModelInstance::Load(missing.c_str(), Shaders("a").c_str()), nullptr);
    // Each level adds its own line as the failure is passed up, and none of them may leave an
    // entry in the registry.
    EXPECT_TRUE(Logged("Model::CreateModel Could Not Load Model: " + missing));
    EXPECT_TRUE(Logged("Model::Load Could Not Load Model: " + missing));
    EXPECT_TRUE(Logged("ModelInstance::Load Could Not Load Model: " + missing));
    EXPECT_TRUE(MeshModel::Registry().empty());
}

TEST_F(ModelInstanceTest, NamesInOtherCaseShareOneModelThatDiesWithTheLastInstance)
{
    // Only the registry key ignores case; the file is opened by the name given.
    const std::string upper = user / "SHARED.txt";
    WriteWholeFile(upper, ReadWholeFile(model));
    std::unique_ptr<ModelInstance> first(ModelInstance::Load(upper.c_str(), Shaders("a").c_str()));
    ASSERT_TRUE(first);
    String lowerName = upper.c_str();
    lowerName.ToLower();
    // On a file system that respects case, the lower-case path names no file, so this load works
    // only by finding the first model in the registry.
    std::unique_ptr<ModelInstance> second(ModelInstance::Load(lowerName, Shaders("a").c_str()));
    ASSERT_TRUE(second);
    EXPECT_EQ(first->GetModel(), second->GetModel());
    EXPECT_EQ(first->GetModel()->Count(), 2);
    first.reset();
    // One of the two references is gone, but the second instance still holds the model.
    EXPECT_EQ(MeshModel::Registry().size(), 1u);
    second.reset();
    EXPECT_TRUE(MeshModel::Registry().empty());
}

TEST_F(ModelInstanceTest, ItemSpheresFollowWorldMatrixWithTheNodesOwnScale)
{
    SceneNode root;
    root.SetScale(3);
    // The root owns the instance from here on; the pointer is only for looking at it.
    ModelInstance* instance = root.AddChild(ModelInstance::Load(model.c_str(), Shaders("a").c_str()));
    ASSERT_TRUE(instance);
    instance->SetScale(2);
    root.Update(0);
    const MeshInstance& item = instance->Item(0);
    const float meshRadius = instance->GetModel()->GetMeshes()[0]->GetRadius();
    // The radius grows by the node's own scale of 2 and not by the combined 6.
    EXPECT_FLOAT_EQ(item.sphere.radius, 2 * meshRadius);
    // The centre goes through the whole world matrix: 10 times 2 times 3 is 60.
    EXPECT_NEAR(item.sphere.centre.x, 60.0f, 1e-3f);
    // The item points at the node's matrix and holds no copy, so it follows later changes.
    EXPECT_EQ(item.worldMatrix, &instance->GetWorldMatrix());
}

TEST_F(ModelInstanceTest, CopiesShareModelAndShadersAndBindItemsToThemselves)
{
    std::unique_ptr<ModelInstance> source(ModelInstance::Load(model.c_str(), Shaders("a:b").c_str()));
    ASSERT_TRUE(source);
    std::unique_ptr<SceneNode> built(InstanceBuilder().Build(source.get()));
    auto* copy = dynamic_cast<ModelInstance*>(built.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetModel(), source->GetModel());
    EXPECT_EQ(source->GetModel()->Count(), 2);
    EXPECT_EQ(copy->Item(1).GetShader(), source->Item(1).GetShader());
    // If the copied item still pointed at the source's matrix, it would dangle once the source is
    // destroyed below.
    EXPECT_EQ(copy->Item(1).worldMatrix, &copy->GetWorldMatrix());
    source.reset();
    // The copy holds its own reference, so the model outlives the instance it was first loaded
    // for.
    EXPECT_EQ(copy->GetModel()->Count(), 1);
}

TEST_F(ModelInstanceTest, HierarchyModelNodesNeedAShader)
{
    // The names in a hierarchy file are data names, relative to the game's
    // folder.
    WorkingFolder here(user.Path());
    const std::string good = user / "good.hi";
    WriteWholeFile(good, "NODE_BEGIN TYPE Dummy NODE_BEGIN NAME m TYPE Model FILE three.txt SHADER a.shader NODE_END "
                         "NODE_END");
    std::unique_ptr<SceneNode> root(LoadHierarchy(good.c_str()));
    ASSERT_TRUE(root);
    EXPECT_NE(dynamic_cast<ModelInstance*>(root->GetChildren().front().get()), nullptr);
    // Frees the good tree and its model; otherwise the empty registry expected at the end could
    // not come about.
    root.reset();

    const std::string bad = user / "bad.hi";
    WriteWholeFile(bad, "NODE_BEGIN TYPE Dummy NODE_BEGIN TYPE Model FILE three.txt NODE_END NODE_END");
    // One model node without a shader makes the whole hierarchy fail, not just that child.
    EXPECT_EQ(LoadHierarchy(bad.c_str()), nullptr);
    EXPECT_TRUE(Logged("ModelInstance::SetShader : Could not find any shaders in string ''"));
    EXPECT_TRUE(MeshModel::Registry().empty());
}

TEST_F(ModelInstanceTest, DrawSubmitsOnlyItemsInsideTheFrustum)
{
    std::unique_ptr<ModelInstance> instance(ModelInstance::Load(model.c_str(), Shaders("a").c_str()));
    ASSERT_TRUE(instance);
    instance->SetDetailThreshold(0);
    instance->SetPosition(Vector3(0, 0, -5));
    Camera camera;
    camera.Apply();
    // A box of +-25 around the camera: the squares at x 10 and 20 are in, 30 is out.
    Matrix4 projection;
    // 25 times 0.04 is 1, the edge of clip space. The squares come to 0.4, 0.8 and 1.2, so only
    // the third is outside.
    projection.m[0] = projection.m[5] = projection.m[10] = 0.04f;
    // Uses the view matrix, so the camera is applied first. The planes are set by a static call
    // and must be in place before Render tests the items.
    Frustum::Extract(projection, camera.GetViewMatrix());
    RenderList list;
    instance->Update(0);
    instance->Render(&camera, &list);
    ASSERT_EQ(list.Items().size(), 2u);
    // The list holds pointers to the instance's own items, so the instance must outlive it.
    EXPECT_EQ(list.Items()[0], &instance->Item(0));
    EXPECT_EQ(list.Items()[1], &instance->Item(1));
}
