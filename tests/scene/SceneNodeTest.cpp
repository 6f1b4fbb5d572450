/*
 * Exercises a scene tree through small controllers and nodes that report what happens to them. A
 * test builds its tree with AddChild, which takes ownership and hands back a raw pointer for
 * further setup, then calls Update before reading world matrices or spheres. Controllers are
 * passed to AddController as prototypes, and the node keeps what CloneForNode answers. The culling
 * tests add a render pass after the update and compare the names of the nodes drawn. Counters and
 * logs are borrowed through raw pointers, so they must outlive the nodes and controllers that
 * write to them.
 */
#include "scene/NodeVisitor.h"
#include "scene/SceneNode.h"
#include "scene/StateAnimController.h"

#include "render/Camera.h"
#include "render/Frustum.h"
#include "render/RenderList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Counts calls and answers a copy for plain nodes only when asked to.
struct Counters {
    int updates = 0;
    // Prototypes and their copies share one Counters, so both kinds add to this.
    int destroyed = 0;
    // One entry per controller reached, so a single state call on a tree holding two controllers
    // adds two.
    std::vector<std::string> states;
    int firstStates = 0;
};

class CountingController : public StateAnimController {
public:
    CountingController(Counters* c, bool clones) : m_c(c), m_clones(clones) {}
    ~CountingController() override { ++m_c->destroyed; }
    void Update(float) override { ++m_c->updates; }
    const AnimState* SetState(const String& name) override
    {
        m_c->states.push_back(name.c_str());
        return nullptr;
    }
    const AnimState* SetFirstState() override
    {
        ++m_c->firstStates;
        return nullptr;
    }
    std::unique_ptr<StateAnimController> CloneForNode(SceneNode*) const override
    {
        // The copy gets the same counters pointer, so its calls and its destruction show up beside
        // the prototype's. Null is the answer of a controller that declines to be attached.
        return m_clones ? std::make_unique<CountingController>(m_c, m_clones) : nullptr;
    }

private:
    // Not owned; the destructor still writes through it, so the counters must be declared before
    // the nodes holding copies.
    Counters* m_c;
    bool m_clones;
};

// Moves its node along x by one unit per update.
class MovingController : public StateAnimController {
public:
    // A prototype may go without a node because it is only cloned; calling Update on it would
    // dereference null.
    explicit MovingController(SceneNode* node = nullptr) : m_node(node) {}
    // Adds to the x translation of the node's local matrix, so the step shows in world space only
    // once the world matrix is computed from it.
    void Update(float) override { m_node->GetMatrix().m[12] += 1.0f; }
    std::unique_ptr<StateAnimController> CloneForNode(SceneNode* node) const override
    {
        // Binds the copy to the node it is attached to, not to the prototype's own m_node, which
        // may be null.
        return std::make_unique<MovingController>(node);
    }

private:
    SceneNode* m_node;
};

// Logs its name when destroyed.
class LoggedNode : public SceneNode {
public:
    LoggedNode(const char* name, std::vector<std::string>* log) : m_log(log) { SetName(name); }
    // This body runs before the base class is torn down, so the name is still readable and a node
    // is logged ahead of the children and controllers it owns.
    ~LoggedNode() override { m_log->push_back(GetName().c_str()); }

private:
    std::vector<std::string>* m_log;
};

// Logs "controller" when destroyed; its copies do the same.
class LoggedController : public StateAnimController {
public:
    explicit LoggedController(std::vector<std::string>* log) : m_log(log) {}
    // The prototype logs here too, so a test that wants only the node's copy must clear the log
    // after the prototype is gone.
    ~LoggedController() override { m_log->push_back("controller"); }
    void Update(float) override {}
    std::unique_ptr<StateAnimController> CloneForNode(SceneNode*) const override
    {
        return std::make_unique<LoggedController>(m_log);
    }

private:
    std::vector<std::string>* m_log;
};

// Records which node was drawn.
class DrawnNode : public SceneNode {
public:
    explicit DrawnNode(std::vector<std::string>* drawn) : m_drawn(drawn) {}
    // Reached only when the node passes culling, so the order of names in the vector is the order
    // of drawing.
    void Draw(Camera*, RenderList*) override { m_drawn->push_back(GetName().c_str()); }

private:
    std::vector<std::string>* m_drawn;
};

// The position is relative to the parent the node is later given. With the default radius of 0 the
// node's own sphere is just a point.
std::unique_ptr<SceneNode> Node(const char* name, float x, float y, float z, float radius = 0.0f)
{
    auto n = std::make_unique<SceneNode>();
    n->SetName(name);
    n->SetPosition(Vector3(x, y, z));
    n->SetLocalSphere(Sphere(Vector3(0, 0, 0), radius));
    return n;
}

void ExpectVec(const Vector3& v, float x, float y, float z)
{
    // The tolerance absorbs rounding, such as the cosine of a float quarter turn, which is not
    // exactly 0.
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.z, z, 1e-4f);
}

// Elements 12 to 14 hold the translation. They are current only after an Update that reached the
// node.
Vector3 WorldPos(const SceneNode& n)
{
    const float* m = n.GetWorldMatrix().m;
    return Vector3(m[12], m[13], m[14]);
}

} // namespace

TEST(SceneNodeTest, WorldMatricesComposeDownTheTree)
{
    SceneNode root;
    root.RotateY(1.5707963f);
    root.SetPosition(Vector3(10, 0, 0));
    SceneNode* child = root.AddChild(Node("child", 1, 0, 0));
    ASSERT_NE(child, nullptr);
    SceneNode* grandchild = child->AddChild(Node("grand", 0, 2, 0));
    ASSERT_NE(grandchild, nullptr);
    root.Update(0.1f);
    // A quarter turn about y sends local +x to world -z.
    ExpectVec(WorldPos(*child), 10, 0, -1);
    // The offset of 2 lies along the turn axis, so the rotation leaves it alone and it simply adds
    // to the child's (10, 0, -1).
    ExpectVec(WorldPos(*grandchild), 10, 2, -1);
    EXPECT_EQ(child->GetParent(), &root);
}

TEST(SceneNodeTest, ScalesGiveEffectiveScaleFromParentsOwnAndRadiusFromOwn)
{
    std::unique_ptr<SceneNode> root = Node("root", 0, 0, 0, 1);
    root->SetScale(2);
    SceneNode* child = root->AddChild(Node("child", 0, 0, 0, 1));
    child->SetScale(3);
    SceneNode* grand = child->AddChild(Node("grand", 1, 0, 0, 1));
    root->Update(0);
    EXPECT_FLOAT_EQ(root->GetEffectiveScale(), 2);
    EXPECT_FLOAT_EQ(child->GetEffectiveScale(), 6);
    // Effective scale looks up one level only: the child's 3 times the node's own 1. The root's 2
    // is left out here, though the matrices do carry it.
    EXPECT_FLOAT_EQ(grand->GetEffectiveScale(), 3);
    EXPECT_FLOAT_EQ(child->GetWorldMatrix().m[0], 6);
    // The grandchild's translation is scaled by both ancestors.
    ExpectVec(WorldPos(*grand), 6, 0, 0);
    // Neither ancestor's scale enlarges the radius: it is the local 1 times the node's own scale
    // of 1.
    EXPECT_FLOAT_EQ(grand->GetWorldSphere().radius, 1);
    EXPECT_FLOAT_EQ(child->GetWorldMatrix().m[0], 6);
}

TEST(SceneNodeTest, WorldSphereCoversSubtreeAndInvisibleChildKeepsItsLastSphere)
{
    SceneNode root;
    root.AddChild(Node("a", 5, 0, 0, 1));
    SceneNode* hidden = root.AddChild(Node("hidden", -50, 0, 0, 1));
    hidden->SetVisible(false);
    root.Update(0);
    // The hidden child was never updated: its zero sphere at the origin is merged.
    EXPECT_FLOAT_EQ(hidden->GetWorldSphere().radius, 0);
    // Node a covers x from 4 to 6 and the zero sphere sits at 0, so the union runs from 0 to 6:
    // centre 3, radius 3. Had the hidden child been updated, the union would reach to -51.
    EXPECT_NEAR(root.GetWorldSphere().centre.x, 3.0f, 1e-5f);
    EXPECT_NEAR(root.GetWorldSphere().radius, 3.0f, 1e-5f);
}

TEST(SceneNodeTest, ControllersRunBeforeWorldMatrixAndSkipInvisibleNodes)
{
    SceneNode root;
    MovingController mover;
    root.AddController(&mover);
    ASSERT_EQ(root.GetControllers().size(), 1u);
    root.Update(0);
    // One update already shows the step, so the controller ran before the world matrix was
    // computed; the other order would leave x at 0 here.
    ExpectVec(WorldPos(root), 1, 0, 0);
    root.SetVisible(false);
    root.Update(0);
    root.SetVisible(true);
    root.Update(0);
    // Three updates but only two steps, since the one made while hidden did not run the
    // controller.
    ExpectVec(WorldPos(root), 2, 0, 0);
}

TEST(SceneNodeTest, ControllersAreCopiedOwnedAndReachedByStateCallsEvenWhenHidden)
{
    // Declared outside the block so that it is still alive when the destructors below count into
    // it.
    Counters c;
    {
        SceneNode root;
        CountingController declines(&c, false);
        root.AddController(&declines);
        // A null clone is not stored, so no empty entry is left in the list.
        EXPECT_TRUE(root.GetControllers().empty());

        CountingController accepts(&c, true);
        SceneNode* child = root.AddChild(std::make_unique<SceneNode>());
        // Hiding stops updates, but state calls must still get through: the two "walk" entries are
        // the root's copy and this child's.
        child->SetVisible(false);
        root.AddController(&accepts);
        child->AddController(&accepts);
        root.SetAnimationState("walk");
        root.ResetAnimationState();
        EXPECT_EQ(c.states, (std::vector<std::string>{"walk", "walk"}));
        EXPECT_EQ(c.firstStates, 2);
        // Starts the count afresh, so only destructions at the end of the block are checked.
        c.destroyed = 0;
    }
    // Two copies owned by the nodes, plus the two local controllers.
    EXPECT_EQ(c.destroyed, 4);
}

// A node that already has an owner reaches AddChild only through a second
// holder: refused, and the node stays with its owner (ASan sees a free of the
// stack root, or a use of a freed child, otherwise).
TEST(SceneNodeTest, AddChildRefusesCyclesSelfAndSecondParentAndFreesNothing)
{
    SceneNode root;
    EXPECT_EQ(root.AddChild(nullptr), nullptr);
    // The root lives on the stack, so a refusal has to release the pointer rather than let the
    // unique_ptr delete it.
    EXPECT_EQ(root.AddChild(std::unique_ptr<SceneNode>(&root)), nullptr);
    SceneNode* child = root.AddChild(std::make_unique<SceneNode>());
    ASSERT_NE(child, nullptr);
    // The root has no parent to give it away here; it must be refused because it is the child's
    // own ancestor.
    EXPECT_EQ(child->AddChild(std::unique_ptr<SceneNode>(&root)), nullptr);
    // Refused even though the parent is the same one; the checks below show that the child is
    // neither listed twice nor detached.
    EXPECT_EQ(root.AddChild(std::unique_ptr<SceneNode>(child)), nullptr);
    EXPECT_EQ(root.GetChildren().size(), 1u);
    EXPECT_EQ(root.GetChildren().front().get(), child);
    EXPECT_EQ(child->GetParent(), &root);
    EXPECT_TRUE(child->GetChildren().empty());
    EXPECT_EQ(root.GetParent(), nullptr);
}

TEST(SceneNodeTest, DestructionTakesTheControllersFirstThenTheChildrenInOrder)
{
    std::vector<std::string> log;
    {
        auto root = std::make_unique<LoggedNode>("root", &log);
        // AddChild returns the added node, so the chained call puts a1 under a, not under the
        // root.
        root->AddChild(std::make_unique<LoggedNode>("a", &log))->AddChild(std::make_unique<LoggedNode>("a1", &log));
        root->AddChild(std::make_unique<LoggedNode>("b", &log));
        {
            LoggedController prototype(&log);
            root->AddController(&prototype);
        }
        // Drops the entry the prototype wrote when its scope closed, leaving only the copy owned
        // by the root to be logged below.
        log.clear();
    }
    // A child's subtree is finished before its next sibling starts, which is why a1 comes before
    // b.
    EXPECT_EQ(log, (std::vector<std::string>{"root", "controller", "a", "a1", "b"}));
}

TEST(SceneNodeTest, CopyTakesSettingsButNoTreeOrControllers)
{
    SceneNode source;
    source.SetName("src");
    source.SetPosition(Vector3(1, 2, 3));
    source.SetLocalSphere(Sphere(Vector3(1, 0, 0), 4));
    source.SetScale(2);
    source.SetDetailThreshold(0.25f);
    source.SetDistanceRange(true, 1, 9);
    source.SetVisible(false);
    MovingController mover;
    source.AddController(&mover);
    source.AddChild(std::make_unique<SceneNode>());
    SceneNode copy(source);
    EXPECT_EQ(copy.GetName(), String("src"));
    ExpectVec(copy.GetPosition(), 1, 2, 3);
    // The copy was never updated, yet its world sphere already has the local radius of 4, not
    // multiplied by the scale of 2.
    EXPECT_FLOAT_EQ(copy.GetWorldSphere().radius, 4);
    EXPECT_FLOAT_EQ(copy.GetScale(), 2);
    EXPECT_FLOAT_EQ(copy.GetDetailThreshold(), 0.25f);
    EXPECT_TRUE(copy.IsDistanceRangeOn());
    EXPECT_FLOAT_EQ(copy.GetMaxDistance(), 9);
    EXPECT_FALSE(copy.IsVisible());
    EXPECT_TRUE(copy.GetChildren().empty());
    EXPECT_TRUE(copy.GetControllers().empty());
    EXPECT_EQ(copy.GetParent(), nullptr);
}

namespace {
// A camera at the origin looking down -z, with a frustum box of +-100.
class CullingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        camera.Apply();
        Matrix4 projection;
        // A diagonal of 0.01 maps 100 units to 1 at the edge of clip space, so a node at z -5 is
        // inside and one at -500 is outside.
        projection.m[0] = projection.m[5] = projection.m[10] = 0.01f;
        Frustum::Extract(projection, camera.GetViewMatrix());
    }
    // Updates first so that culling sees current world positions. Names are appended to drawn, so
    // a test calling this more than once must clear the vector in between.
    std::vector<std::string> Rendered(SceneNode& root)
    {
        root.Update(0);
        root.Render(&camera, &list);
        return drawn;
    }
    std::unique_ptr<DrawnNode> Make(const char* name, float z)
    {
        auto n = std::make_unique<DrawnNode>(&drawn);
        n->SetName(name);
        n->SetPosition(Vector3(0, 0, z));
        n->SetLocalSphere(Sphere(Vector3(0, 0, 0), 1));
        // The area is 0 without a viewport, so a threshold such as 0.0005 would cull the node and
        // hide what the test is about.
        n->SetDetailThreshold(0);
        return n;
    }
    Camera camera;
    RenderList list;
    std::vector<std::string> drawn;
};
} // namespace

TEST_F(CullingTest, DistanceRangeExcludesMinimumIncludesMaximum)
{
    DrawnNode root(&drawn);
    root.SetDetailThreshold(0);
    root.SetName("root");
    root.AddChild(Make("atMin", -5))->SetDistanceRange(true, 5, 10);
    root.AddChild(Make("atMax", -10))->SetDistanceRange(true, 5, 10);
    root.AddChild(Make("beyond", -11))->SetDistanceRange(true, 5, 10);
    // The camera is at the origin, so the distances are 5, 10 and 11. With a range of 5 to 10, 5
    // is out, 10 is in and 11 is out.
    EXPECT_EQ(Rendered(root), (std::vector<std::string>{"root", "atMax"}));
}

TEST_F(CullingTest, FrustumAndVisibilityCullWholeSubtrees)
{
    DrawnNode root(&drawn);
    root.SetDetailThreshold(0);
    root.SetName("root");
    DrawnNode* outside = root.AddChild(Make("outside", -500));
    outside->AddChild(Make("underOutside", 0));
    DrawnNode* hidden = root.AddChild(Make("hidden", -5));
    hidden->SetVisible(false);
    // This child's own flag stays visible and it lies within the frustum, so only its parent can
    // keep it from being drawn.
    hidden->AddChild(Make("underHidden", 0));
    DrawnNode* inside = root.AddChild(Make("inside", -5));
    inside->AddChild(Make("underInside", 0));
    EXPECT_EQ(Rendered(root), (std::vector<std::string>{"root", "inside", "underInside"}));
}

// Hiding a node hides its whole subtree, in updates and in drawing, whatever
// the children's own flags; showing it again resumes the subtree where it
// stood.
TEST_F(CullingTest, HidingANodeStopsItsWholeSubtreeAndShowingResumesIt)
{
    DrawnNode root(&drawn);
    root.SetDetailThreshold(0);
    root.SetName("root");
    DrawnNode* branch = root.AddChild(Make("branch", -5));
    DrawnNode* leaf = branch->AddChild(Make("leaf", 0));
    MovingController mover;
    leaf->AddController(&mover);
    EXPECT_EQ(Rendered(root), (std::vector<std::string>{"root", "branch", "leaf"}));
    ExpectVec(WorldPos(*leaf), 1, 0, -5);

    for (int frame = 0; frame < 2; ++frame) {
        branch->SetVisible(false);
        drawn.clear();
        EXPECT_EQ(Rendered(root), (std::vector<std::string>{"root"}));
        // The leaf keeps its last position while the branch is hidden: x stays 1 in the first
        // round and, after one step on being shown, 2 in the second.
        ExpectVec(WorldPos(*leaf), 1.0f + float(frame), 0, -5);
        EXPECT_TRUE(leaf->IsVisible()) << "the leaf's own flag is untouched";
        branch->SetVisible(true);
        drawn.clear();
        EXPECT_EQ(Rendered(root), (std::vector<std::string>{"root", "branch", "leaf"}));
        ExpectVec(WorldPos(*leaf), 2.0f + float(frame), 0, -5);
    }
    // A hidden leaf under a shown branch stays hidden.
    leaf->SetVisible(false);
    drawn.clear();
    EXPECT_EQ(Rendered(root), (std::vector<std::string>{"root", "branch"}));
}

TEST_F(CullingTest, DetailThresholdCullsBelowAndZeroNeverCulls)
{
    // Without a viewport the camera's area factor is 0, so every area is 0.
    DrawnNode root(&drawn);
    root.SetName("root");
    root.SetDetailThreshold(0);
    root.AddChild(Make("default", -5))->SetDetailThreshold(0.0005f);
    // Make sets the threshold to 0, and an area of 0 is not below it, so this node is drawn.
    root.AddChild(Make("zero", -5));
    EXPECT_EQ(Rendered(root), (std::vector<std::string>{"root", "zero"}));
}

TEST_F(CullingTest, DebugRaysFollowTheWorldAxesWhenRecorded)
{
    SceneNode root;
    root.SetDetailThreshold(0);
    root.SetPosition(Vector3(1, 2, -3));
    // Both switches go on before Render, which is where the sphere and the rays are recorded.
    list.SetDebugLines(true);
    list.SetDebugPoints(true);
    root.Update(0);
    root.Render(&camera, &list);
    ASSERT_EQ(list.DebugSpheres().size(), 1u);
    const auto& lines = list.DebugLinesRecorded();
    ASSERT_EQ(lines.size(), 3u);
    // The node is moved but not turned, so the rays start at its world position and run one unit
    // along x, y and z in that order.
    ExpectVec(lines[0].ray.origin, 1, 2, -3);
    ExpectVec(lines[0].ray.delta, 1, 0, 0);
    ExpectVec(lines[1].ray.delta, 0, 1, 0);
    ExpectVec(lines[2].ray.delta, 0, 0, 1);
    EXPECT_EQ(lines[1].colour, (ColorRGBA{0, 255, 255, 255}));
}

namespace {
class KindRecorder : public NodeVisitor {
public:
    void VisitLight(Light*) override { seen.push_back("light"); }
    void VisitBillboard(Billboard*) override { seen.push_back("billboard"); }
    void VisitModelInstance(ModelInstance*) override { seen.push_back("model"); }
    void VisitSpriteEmitter(SpriteEmitter*) override { seen.push_back("emitter"); }
    void VisitAnimatedModelInstance(AnimatedModelInstance*) override { seen.push_back("animated"); }
    void VisitNode(SceneNode* node) override
    {
        seen.push_back(node->GetName().c_str());
        // The visitor itself decides whether to go deeper; without this call only the root would
        // be seen. Recording the name first puts a parent ahead of its children.
        node->VisitChildren(this);
    }
    std::vector<std::string> seen;
};
} // namespace

TEST(NodeVisitorTest, VisitsDepthFirstOnlyThroughVisitChildren)
{
    SceneNode root;
    root.SetName("r");
    SceneNode* a = root.AddChild(Node("a", 0, 0, 0));
    a->AddChild(Node("a1", 0, 0, 0));
    root.AddChild(Node("b", 0, 0, 0));
    KindRecorder v;
    root.Accept(&v);
    EXPECT_EQ(v.seen, (std::vector<std::string>{"r", "a", "a1", "b"}));
}
