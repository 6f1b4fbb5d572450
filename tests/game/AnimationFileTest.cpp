/*
 * Checks the XML form of an animation tree in both directions. A tree built in code is saved and
 * its text compared character for character, then loaded, inspected and saved again, which must
 * give the same text. A second case loads a hand-written file with attributes left out and plays
 * it, to show what absent values turn into.
 */
#include "game/AnimationTree.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

using testing_support::ReadWholeFile;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

namespace {

// Attributes stand in alphabetical order with four decimals, whole numbers and flags included, so
// true is written as 1.0000. An empty list becomes a self-closing element. Node 0 names itself
// among its children, then node 1.
const char* const kTreeFile =
    "<xml>\n"
    "   <animation_tree>\n"
    "      <nodes>\n"
    "         <animation_tree_node index=0.0000  parent=0.0000 >\n"
    "            <children>\n"
    "               <index ix=0.0000 />\n"
    "               <index ix=1.0000 />\n"
    "            </children>\n"
    "            <animation BSpline=1.0000 >\n"
    "               <keyframes>\n"
    "                  <key m_time=1.5000  pitch=0.5000  qw=1.0000  qx=0.0000  qy=0.0000  qz=0.0000  roll=-0.2500  "
    "x=2.0000  y=-3.0000  yaw=0.1250  z=0.7500 />\n"
    "                  <key m_time=2.0000  pitch=0.0000  qw=0.7071  qx=0.0000  qy=0.0000  qz=0.7071  roll=0.0000  "
    "x=0.0000  y=0.0000  yaw=0.0000  z=0.0000 />\n"
    "               </keyframes>\n"
    "            </animation>\n"
    "         </animation_tree_node>\n"
    "         <animation_tree_node index=1.0000  parent=0.0000 >\n"
    "            <children/>\n"
    "            <animation BSpline=0.0000 >\n"
    "               <keyframes/>\n"
    "            </animation>\n"
    "         </animation_tree_node>\n"
    "      </nodes>\n"
    "   </animation_tree>\n"
    "</xml>\n";

AnimationTree MakeTree()
{
    AnimationTree tree;
    tree.AddNode(0);
    tree.AddNode(0);
    Animation& animation = tree.nodes[0].animation;
    animation.BSpline = true;
    AnimationKey first;
    first.m_time = 1.5f;
    first.x = 2.0f;
    first.y = -3.0f;
    first.z = 0.75f;
    first.yaw = 0.125f;
    first.pitch = 0.5f;
    first.roll = -0.25f;
    AnimationKey second;
    second.m_time = 2.0f;
    second.qz = 0.7071f;
    second.qw = 0.7071f;
    animation.keys = {first, second};
    return tree;
}

TEST(AnimationTreeFile, WritesEveryKeyInKeyOrderAndReadsItBack)
{
    TempFolder folder;
    const std::string path = folder / "tree.xml";
    ASSERT_TRUE(MakeTree().SaveToFile(path.c_str()));
    EXPECT_EQ(ReadWholeFile(path), kTreeFile);

    AnimationTree loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
    ASSERT_EQ(loaded.nodes.size(), 2u);
    EXPECT_EQ(loaded.nodes[1].parent, 0);
    EXPECT_EQ(loaded.nodes[1].index, 1);
    ASSERT_EQ(loaded.nodes[0].children.size(), 2u);
    EXPECT_EQ(loaded.nodes[0].children[1].ix, 1);
    const Animation& animation = loaded.nodes[0].animation;
    EXPECT_TRUE(animation.BSpline);
    EXPECT_FALSE(loaded.nodes[1].animation.BSpline);
    ASSERT_EQ(animation.keys.size(), 2u);
    EXPECT_EQ(animation.keys[0].roll, -0.25f);
    // Exact comparison works because the text 0.7071 and the literal round to the same float.
    EXPECT_EQ(animation.keys[1].qz, 0.7071f);
    // Reading keys does not start the animation by itself.
    EXPECT_FALSE(animation.IsStarted());

    const std::string again = folder / "again.xml";
    // A second save also covers fields that are not checked one by one above, such as pitch.
    ASSERT_TRUE(loaded.SaveToFile(again.c_str()));
    EXPECT_EQ(ReadWholeFile(again), kTreeFile);
}

TEST(AnimationTreeFile, MissingKeysReadAsZero)
{
    // Files the editor writes carry every key; one written by hand without
    // the rotation reads all four components as 0, which turns by nothing.
    TempFolder folder;
    const std::string path = folder / "sparse.xml";
    // Index and parent are left out too and read as 0, so the node is its own parent and counts as
    // a root.
    WriteWholeFile(path, "<xml><animation_tree><nodes><animation_tree_node>"
                         "<animation><keyframes><key m_time=1 x=4 /><key m_time=1 /></keyframes></animation>"
                         "</animation_tree_node></nodes></animation_tree></xml>");
    AnimationTree tree;
    ASSERT_TRUE(tree.LoadFromFile(path.c_str()));
    ASSERT_EQ(tree.nodes.size(), 1u);
    EXPECT_TRUE(tree.nodes[0].IsRoot());
    const AnimationKey& key = tree.nodes[0].animation.keys.at(0);
    EXPECT_EQ(key.x, 4.0f);
    EXPECT_EQ(key.GetRotation(), Quaternion(0, 0, 0, 0));
    // Loading does not start playback, and without this the Advance below would be spent on
    // starting. With it, 0.5 s is halfway through the 1 s segment from x = 4 to x = 0, which gives
    // the 2 expected.
    tree.ResetAll();
    tree.Advance(0.5f);
    Matrix4 world;
    tree.nodes[0].GetTransform(world, tree);
    Matrix4 expected;
    expected.m[12] = 2.0f;
    EXPECT_EQ(world, expected);
}

} // namespace
