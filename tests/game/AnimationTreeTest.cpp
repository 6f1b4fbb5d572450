/*
 * Builds animation trees and checks their links, their world transforms and their playback. Nodes
 * live in one array and refer to each other by place: a parent index going up and a list of child
 * indices going down. A world transform comes from following the parents to a root and multiplying
 * the local matrices on the way, so the tests give nodes simple offsets and read where the chain
 * ends up.
 */
#include "game/AnimationTree.h"

#include "core/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::ReadWholeFile;
using testing_support::TempFolder;

namespace {

std::vector<int> ChildrenOf(const AnimationTreeNode& node)
{
    std::vector<int> result;
    for (const NodeIndex& child : node.children)
        result.push_back(child.ix);
    return result;
}

// Gives node i's animation a fixed translation (one key, so it stands still).
void PlaceNode(AnimationTree& tree, std::size_t i, float x, float y, float z)
{
    Animation& animation = tree.nodes[i].animation;
    animation.keys.clear();
    AnimationKey key;
    key.m_time = 1.0f;
    key.x = x;
    key.y = y;
    key.z = z;
    animation.keys.push_back(key);
    // Reset has to follow the change of keys; UpdateTransform then writes the position without
    // moving time.
    animation.Reset();
    animation.UpdateTransform();
}

Vector3 WorldPosition(const AnimationTree& tree, std::size_t i)
{
    Matrix4 world;
    Matrix4& result = tree.nodes[i].GetTransform(world, tree);
    EXPECT_EQ(&result, &world);
    return Vector3(world.m[12], world.m[13], world.m[14]);
}

class AnimationTreeTest : public ::testing::Test {
protected:
    // m_folder is built before this body runs, so the log can go there, and LogText sees the
    // messages of one test.
    AnimationTreeTest() { Log::Create((m_folder / "test.log").c_str()); }
    std::string LogText() const { return ReadWholeFile(m_folder / "test.log"); }

    TempFolder m_folder;
    AnimationTree tree;
};

// With no nodes, parent 0 means the new node itself: it becomes its own parent and child. From
// then on the same call adds a child to node 0.
TEST_F(AnimationTreeTest, FirstNodeIsARootListingItself)
{
    EXPECT_EQ(tree.AddNode(0), 0);
    EXPECT_EQ(tree.AddNode(0), 1);
    ASSERT_EQ(tree.nodes.size(), 2u);
    EXPECT_TRUE(tree.nodes[0].IsRoot());
    EXPECT_EQ(ChildrenOf(tree.nodes[0]), (std::vector<int>{0, 1}));
    EXPECT_EQ(tree.nodes[1].parent, 0);
    EXPECT_EQ(tree.nodes[1].index, 1);
    EXPECT_TRUE(tree.nodes[1].children.empty());
    EXPECT_TRUE(tree.nodes[1].animation.keys.empty());
    EXPECT_EQ(tree.AddNode(1), 2);
    EXPECT_EQ(ChildrenOf(tree.nodes[1]), (std::vector<int>{2}));
}

// An empty tree accepts 0; later a parent has to be an existing place, so 1 fails while there is
// one node. A refusal returns -1, logs the index and leaves the nodes and child lists as they
// were.
TEST_F(AnimationTreeTest, AddNodeRefusesAParentThatIsNoNode)
{
    EXPECT_EQ(tree.AddNode(3), -1);
    EXPECT_EQ(tree.AddNode(-1), -1);
    EXPECT_TRUE(tree.nodes.empty());
    ASSERT_EQ(tree.AddNode(0), 0);
    EXPECT_EQ(tree.AddNode(1), -1);
    EXPECT_EQ(tree.AddNode(-5), -1);
    EXPECT_EQ(tree.nodes.size(), 1u);
    EXPECT_EQ(ChildrenOf(tree.nodes[0]), (std::vector<int>{0}));
    EXPECT_EQ(LogText(), "AnimationTree::AddNode : No node with index 3\r\n"
                         "AnimationTree::AddNode : No node with index -1\r\n"
                         "AnimationTree::AddNode : No node with index 1\r\n"
                         "AnimationTree::AddNode : No node with index -5\r\n");
}

TEST_F(AnimationTreeTest, RemoveLastNodeKeepsTheFirst)
{
    tree.AddNode(0);
    tree.RemoveLastNode();
    EXPECT_EQ(tree.nodes.size(), 1u);
    // Nodes 1 and 2 are added and 2 is taken off again, so its number must vanish from the root's
    // list too.
    tree.AddNode(0);
    tree.AddNode(0);
    tree.RemoveLastNode();
    EXPECT_EQ(tree.nodes.size(), 2u);
    // No parent goes on listing the removed child.
    EXPECT_EQ(ChildrenOf(tree.nodes[0]), (std::vector<int>{0, 1}));
}

TEST_F(AnimationTreeTest, WorldTransformCombinesTheChainFromTheRoot)
{
    tree.AddNode(0);
    tree.AddNode(0);
    tree.AddNode(1);
    PlaceNode(tree, 0, 1, 0, 0);
    PlaceNode(tree, 1, 0, 2, 0);
    PlaceNode(tree, 2, 0, 0, 3);
    // The root turns 90 degrees about Z, so its children's offsets turn too.
    tree.nodes[0].animation.transform.GlobalRotateZ(1.5707963f);
    // Node 1's offset (0, 2, 0) turns into (-2, 0, 0) and is added to the root's (1, 0, 0); node
    // 2's offset lies along the Z axis and stays as it is.
    const Vector3 p2 = WorldPosition(tree, 2);
    EXPECT_NEAR(p2.x, 1.0f - 2.0f, 1e-5f);
    EXPECT_NEAR(p2.y, 0.0f, 1e-5f);
    EXPECT_NEAR(p2.z, 3.0f, 1e-5f);

    // The root stands on the left. In reverse order its turn would not reach the children's
    // offsets, and the position would be (1, 2, 3).
    Matrix4 expected = tree.nodes[0].animation.transform.GetMatrix() * tree.nodes[1].animation.transform.GetMatrix() *
                       tree.nodes[2].animation.transform.GetMatrix();
    Matrix4 world;
    tree.nodes[2].GetTransform(world, tree);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(world.m[i], expected.m[i]) << i;
}

struct BadChain {
    const char* name;
    // parent of nodes 0, 1, 2 (their index is their place).
    std::vector<int> parents;
    // The node asked and the x of its world position: each node i stands at
    // x = 10^i, so the sum shows which nodes the chain took in.
    std::size_t node;
    float expectedX;
};

class AnimationTreeBadChains : public ::testing::TestWithParam<BadChain> {};

// Chains that loop or leave the tree end where they would go wrong, as if
// that node were a root; the walk always ends.
TEST_P(AnimationTreeBadChains, EndAsIfAtARoot)
{
    const BadChain& c = GetParam();
    AnimationTree tree;
    for (std::size_t i = 0; i < c.parents.size(); ++i) {
        // Nodes go straight into the array because AddNode refuses a parent that does not exist.
        AnimationTreeNode node;
        node.index = int(i);
        node.parent = c.parents[i];
        tree.nodes.push_back(node);
    }
    float x = 1.0f;
    for (std::size_t i = 0; i < c.parents.size(); ++i, x *= 10.0f)
        PlaceNode(tree, i, x, 0, 0);
    EXPECT_FLOAT_EQ(WorldPosition(tree, c.node).x, c.expectedX);
}

// With parents {0, 7, 1}, node 2 adds 100 and node 1 adds 10, but place 7 does not exist, so the
// walk ends at 110. In the loop {1, 0}, node 0 adds 1 and node 1 adds 10; the way back to node 0
// ends it at 11, with neither counted twice.
INSTANTIATE_TEST_SUITE_P(
    AnimationTree, AnimationTreeBadChains,
    ::testing::Values(BadChain{"ParentPastTheEnd", {0, 7, 1}, 2, 110.0f},
                      BadChain{"NegativeParent", {0, -1, 1}, 2, 110.0f},
                      BadChain{"TwoNodeLoop", {1, 0}, 0, 11.0f},
                      BadChain{"LoopAboveTheNode", {0, 2, 1}, 2, 110.0f},
                      BadChain{"ValidChainForComparison", {0, 0, 1}, 2, 111.0f}),
    [](const ::testing::TestParamInfo<BadChain>& info) { return info.param.name; });

TEST_F(AnimationTreeTest, AdvanceAndSetTimeReachEveryNode)
{
    tree.AddNode(0);
    tree.AddNode(0);
    for (std::size_t i = 0; i < 2; ++i) {
        Animation& animation = tree.nodes[i].animation;
        AnimationKey a, b;
        a.m_time = 1.0f;
        b.m_time = 1.0f;
        // Node 0 travels to x = 2 and node 1 to x = 4, so half of the way reads 1 and 2 and shows
        // that both were moved.
        b.x = 2.0f * float(i + 1);
        animation.keys = {a, b};
    }
    // The keys were assigned directly, so playback has to be started before Advance can move it.
    tree.ResetAll();
    tree.Advance(0.5f);
    EXPECT_FLOAT_EQ(tree.nodes[0].animation.transform.GetPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(tree.nodes[1].animation.transform.GetPosition().x, 2.0f);
    // The first key's time comes first: 1.75 s is 0.75 s into the segment
    // from key 0 to key 1.
    tree.SetTime(1.75f);
    EXPECT_FLOAT_EQ(tree.nodes[0].animation.transform.GetPosition().x, 1.5f);
    EXPECT_FLOAT_EQ(tree.nodes[1].animation.transform.GetPosition().x, 3.0f);
    tree.ResetAll();
    EXPECT_EQ(tree.nodes[1].animation.GetSegmentTime(), 0.0f);
}

} // namespace
