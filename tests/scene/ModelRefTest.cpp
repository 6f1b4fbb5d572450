/*
 * Checks ModelRef, which keeps a file name and the tree loaded from it, and hands out copies that
 * live on their own. The tree is loaded on the first GetInstance, or already in SetFile when
 * doLoad is set, and HasTree tells the two apart without loading anything. Further tests take the
 * reference through XML and back, including names that are refused. The last ones walk a tree with
 * the restart visitor and build from a null root.
 */
#include "scene/InstanceBuilder.h"
#include "scene/ModelInstance.h"
#include "scene/ModelRef.h"
#include "scene/RestartVisitor.h"
#include "scene/SceneNode.h"
#include "scene/StateAnimController.h"

#include "core/Log.h"
#include "core/XMLSerializable.h"
#include "game/WorkingFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// Each level has an offset on a different axis or a turn, so leaving out any link of the chain
// moves the grandchild. The rotation is a quarter turn about y.
const char* kTree = "NODE_BEGIN NAME root TYPE Dummy POSITION 1 0 0\n"
                    " NODE_BEGIN NAME child TYPE Dummy POSITION 0 2 0 ROTATION 0 1.5707963 0\n"
                    "  NODE_BEGIN NAME grand TYPE Dummy POSITION 3 0 0 NODE_END\n"
                    " NODE_END\n"
                    " NODE_BEGIN NAME second TYPE Dummy NODE_END\n"
                    "NODE_END\n";

class ModelRefTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder / "tree.hi";
        WriteWholeFile(path, kTree);
    }
    TempFolder folder;
    std::string path;
};

// The names of a tree, depth first, with brackets for children.
std::string Shape(const SceneNode& n)
{
    // A space follows each child, hence "root(child(grand ) second )". A nameless node without
    // children gives an empty string, which the tests use as the sign of an empty tree.
    std::string s = n.GetName().c_str();
    if (!n.GetChildren().empty()) {
        s += "(";
        for (const std::unique_ptr<SceneNode>& c : n.GetChildren())
            s += Shape(*c) + " ";
        s += ")";
    }
    return s;
}

// Needs a child and a grandchild to exist, since front() on an empty list is undefined.
const SceneNode* Grandchild(const SceneNode& root) { return root.GetChildren().front()->GetChildren().front().get(); }

class Owner : public XMLSerializable {
public:
    // The model is registered by its address inside this object, so an Owner should not be copied
    // or moved.
    Owner() : XMLSerializable("owner") { AddChild("model", &model); }
    ModelRef model;
};

// Copies itself for plain nodes and counts how many copies exist.
class CopiedController : public StateAnimController {
public:
    // The counter belongs to the test and must outlive every copy, because the destructor writes
    // to it.
    explicit CopiedController(int* alive) : m_alive(alive) { ++*m_alive; }
    ~CopiedController() override { --*m_alive; }
    std::unique_ptr<StateAnimController> CloneForNode(SceneNode*) const override
    {
        return std::make_unique<CopiedController>(m_alive);
    }

private:
    int* m_alive;
};

} // namespace

TEST_F(ModelRefTest, InstanceIsLoadedOnceAndCopiesAreDistinctTreesOfTheSameShape)
{
    ModelRef ref(path.c_str());
    // Giving the name in the constructor does not load the file.
    EXPECT_FALSE(ref.HasTree());
    SceneNode* master = ref.GetInstance();
    EXPECT_EQ(ref.GetInstance(), master);
    EXPECT_EQ(Shape(*master), "root(child(grand ) second )");
    // Copies belong to the caller, while the master stays with the reference.
    std::unique_ptr<SceneNode> a(ref.GetInstanceCopy());
    std::unique_ptr<SceneNode> b(ref.GetInstanceCopy());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_NE(a.get(), master);
    EXPECT_EQ(Shape(*a), Shape(*master));
    // World matrices are worked out in Update, so both trees need it before they can be compared.
    master->Update(0);
    a->Update(0);
    // Elements 12 to 14 hold the translation.
    for (int i = 12; i < 15; ++i)
        EXPECT_NEAR(Grandchild(*a)->GetWorldMatrix().m[i], Grandchild(*master)->GetWorldMatrix().m[i], 1e-5f);
    // root (1,0,0) x child (0,2,0) turned about y x grand (3,0,0): (1, 2, -3).
    EXPECT_NEAR(Grandchild(*a)->GetWorldMatrix().m[14], -3.0f, 1e-4f);
}

TEST_F(ModelRefTest, CopiesOutliveTheMasterAndCarryControllersAsCopies)
{
    int alive = 0;
    std::unique_ptr<SceneNode> copy;
    {
        ModelRef ref(path.c_str());
        CopiedController controller(&alive);
        ref.GetInstance()->AddController(&controller);
        // The local controller is one and the clone stored in the master is the other.
        EXPECT_EQ(alive, 2);
        copy = ref.GetInstanceCopy();
        // Copying the tree clones the controller once more, for the new node.
        EXPECT_EQ(alive, 3);
        ASSERT_EQ(copy->GetControllers().size(), 1u);
        EXPECT_NE(copy->GetControllers()[0], ref.GetInstance()->GetControllers()[0]);
    }
    // Leaving the block destroyed the local controller and the master's clone, so only the one in
    // the copy is left.
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(Shape(*copy), "root(child(grand ) second )");
    copy.reset();
    EXPECT_EQ(alive, 0);
}

TEST_F(ModelRefTest, MissingFileGivesAnEmptyNodeUntilTheNameIsSetAgain)
{
    const std::string missing = folder / "later.hi";
    ModelRef ref(missing.c_str());
    SceneNode* empty = ref.GetInstance();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->GetChildren().empty());
    WriteWholeFile(missing, kTree);
    // The failed load is remembered: the file exists by now, but the same empty node is returned.
    EXPECT_EQ(ref.GetInstance(), empty);
    // Setting the name drops the old result even though the name has not changed.
    ref.SetFile(missing.c_str());
    EXPECT_EQ(Shape(*ref.GetInstance()), "root(child(grand ) second )");
    ref.ResetInstance();
    // After a reset the tree stays empty and is not read again, though the file is there.
    EXPECT_EQ(Shape(*ref.GetInstance()), "");
}

TEST_F(ModelRefTest, DoLoadLoadsOnSetFileOnlyAndSetDoLoadAloneLoadsNothing)
{
    ModelRef ref(path.c_str());
    ref.SetDoLoad(true);
    EXPECT_FALSE(ref.HasTree());
    // The name is the same as before, but with doLoad set this call loads at once.
    ref.SetFile(path.c_str());
    EXPECT_TRUE(ref.HasTree());
}

TEST_F(ModelRefTest, AssignmentCopiesTreeOrLeavesItUnloadedAndSurvivesSelfAssignment)
{
    ModelRef unloaded(path.c_str());
    ModelRef target;
    target = unloaded;
    // Copying an unloaded reference brings over the name and does not cause a load.
    EXPECT_FALSE(target.HasTree());
    EXPECT_EQ(target.GetFile(), String(path.c_str()));

    ModelRef loaded(path.c_str());
    SceneNode* master = loaded.GetInstance();
    ModelRef copied(loaded);
    ASSERT_TRUE(copied.HasTree());
    // Each reference has its own master, so the copy does not depend on the original's lifetime.
    EXPECT_NE(copied.GetInstance(), master);
    EXPECT_EQ(Shape(*copied.GetInstance()), Shape(*master));

    ModelRef& same = loaded;
    // Source and target are one object here, so the tree must not be freed before it has been
    // copied.
    loaded = same;
    EXPECT_EQ(Shape(*loaded.GetInstance()), "root(child(grand ) second )");
}

TEST_F(ModelRefTest, FileElementWithDoLoadLoadsWhileTheOwnerIsRead)
{
    // A name from data is relative to the game's folder.
    WorkingFolder here(folder.Path());
    const std::string xml = folder / "owner.xml";
    WriteWholeFile(xml, "<xml><owner><model doLoad=1.0000 file=\"tree.hi\"/></owner></xml>");
    Owner owner;
    ASSERT_TRUE(owner.LoadFromFile(xml.c_str()));
    EXPECT_EQ(owner.model.GetFile(), String("tree.hi"));
    EXPECT_TRUE(owner.model.GetDoLoad());
    // Asked before GetInstance, which would load the tree itself and hide a missing load.
    ASSERT_TRUE(owner.model.HasTree());
    EXPECT_EQ(Shape(*owner.model.GetInstance()), "root(child(grand ) second )");
}

TEST_F(ModelRefTest, TheElementIsWrittenWithItsKeysInOrderAndReadsBack)
{
    WorkingFolder here(folder.Path());
    Owner owner;
    owner.model.SetFile("tree.hi");
    owner.model.SetDoLoad(true);
    const std::string xml = folder / "written.xml";
    ASSERT_TRUE(owner.SaveToFile(xml.c_str()));
    // Compared character by character: doLoad comes before file, a number is written without
    // quotes and followed by two spaces, and each level is indented by three.
    EXPECT_EQ(ReadWholeFile(xml), "<xml>\n"
                                  "   <owner>\n"
                                  "      <model doLoad=1.0000  file=\"tree.hi\" />\n"
                                  "   </owner>\n"
                                  "</xml>\n");
    Owner read;
    ASSERT_TRUE(read.LoadFromFile(xml.c_str()));
    EXPECT_EQ(read.model.GetFile(), String("tree.hi"));
    EXPECT_TRUE(read.model.GetDoLoad());
    ASSERT_TRUE(read.model.HasTree());
    EXPECT_EQ(Shape(*read.model.GetInstance()), "root(child(grand ) second )");

    // Without doLoad nothing is loaded while reading.
    read.model.SetDoLoad(false);
    // Overwrites the first file, so the next owner reads the version without doLoad.
    ASSERT_TRUE(read.SaveToFile(xml.c_str()));
    Owner lazy;
    ASSERT_TRUE(lazy.LoadFromFile(xml.c_str()));
    EXPECT_FALSE(lazy.model.GetDoLoad());
    EXPECT_FALSE(lazy.model.HasTree());
    // The name was still read, so the tree loads on the first request.
    EXPECT_EQ(Shape(*lazy.model.GetInstance()), "root(child(grand ) second )");
}

// A name that leaves the data folders is never read, but it is kept and
// written back as it was.
TEST_F(ModelRefTest, AFileNameLeavingTheDataFoldersIsRefusedAndKept)
{
    Log::Create((folder / "Vorlix.log").c_str());
    const std::string xml = folder / "owner.xml";
    // The full path names a file that exists, so an empty tree can only come from the refusal and
    // not from a missing file.
    for (const std::string& name : {path, std::string("../tree.hi")}) {
        WriteWholeFile(xml, "<xml><owner><model doLoad=1.0000 file=\"" + name + "\"/></owner></xml>");
        Owner owner;
        // A refused name does not make reading the owner fail.
        ASSERT_TRUE(owner.LoadFromFile(xml.c_str()));
        EXPECT_NE(ReadWholeFile(folder / "Vorlix.log").find("ModelRef::ReadAll : Refused file name '" + name + "'"),
                  std::string::npos);
        EXPECT_EQ(owner.model.GetFile(), String(name.c_str()));
        EXPECT_EQ(Shape(*owner.model.GetInstance()), "");
        // Released as a theme releases its models, and copied: the name is
        // still never read.
        owner.model.SetDoLoad(false);
        // Setting the same name again would normally allow a new load, so this checks that the
        // refusal survives it.
        owner.model.SetFile(owner.model.GetFile());
        EXPECT_EQ(Shape(*owner.model.GetInstance()), "");
        // The refusal must travel with the copy, or setting the name there would read the file.
        ModelRef copy(owner.model);
        copy.SetFile(copy.GetFile());
        EXPECT_EQ(Shape(*copy.GetInstance()), "");
        ASSERT_TRUE(owner.SaveToFile(xml.c_str()));
        EXPECT_NE(ReadWholeFile(xml).find("file=\"" + name + "\""), std::string::npos);
    }
}

namespace {
// Notes the nodes the restart visitor reaches, then lets it go on.
class WalkRecorder : public RestartVisitor {
public:
    void VisitModelInstance(ModelInstance* node) override
    {
        seen.push_back(std::string("model:") + node->GetName().c_str());
        // The base class carries the walk on to the children; without this call everything below
        // the model would be left out.
        RestartVisitor::VisitModelInstance(node);
    }
    void VisitNode(SceneNode* node) override
    {
        seen.push_back(node->GetName().c_str());
        RestartVisitor::VisitNode(node);
    }
    std::vector<std::string> seen;
};
} // namespace

// Emitters may stand anywhere in a tree, below models too: the restart
// visitor reaches every node, depth first, each before its children.
TEST(RestartVisitorTest, ReachesEveryNodeDepthFirstThroughModelsToo)
{
    SceneNode root;
    root.SetName("root");
    // A model instance without a model is enough here, as the walk needs only its place in the
    // tree.
    auto* model = root.AddChild(std::make_unique<ModelInstance>());
    model->SetName("m");
    SceneNode* child = model->AddChild(std::make_unique<SceneNode>());
    child->SetName("under model");
    child->AddChild(std::make_unique<SceneNode>())->SetName("grand");
    root.AddChild(std::make_unique<SceneNode>())->SetName("second");
    WalkRecorder walk;
    root.Accept(&walk);
    EXPECT_EQ(walk.seen, (std::vector<std::string>{"root", "model:m", "under model", "grand", "second"}));
    // Started below the root, only that subtree.
    walk.seen.clear();
    model->Accept(&walk);
    EXPECT_EQ(walk.seen, (std::vector<std::string>{"model:m", "under model", "grand"}));
}

TEST(InstanceBuilderTest, NullRootGivesNull)
{
    EXPECT_EQ(InstanceBuilder().Build(nullptr), nullptr);
}
