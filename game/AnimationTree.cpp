/*
 * Keeps the nodes in one flat vector and drives their animations with plain loops; parent and
 * child indices play no part in the timing. As an index is a place in the vector, nodes are added
 * and removed only at its end here, so the other indices stay valid.
 */
#include "game/AnimationTree.h"

#include "core/Log.h"
#include "core/XMLObjectList.h"

#include <algorithm>

AnimationTree::AnimationTree() : XMLSerializable("animation_tree")
{
    Bind();
}

AnimationTree::AnimationTree(const AnimationTree& other) : XMLSerializable(other)
{
    Bind();
    nodes = other.nodes;
}

AnimationTree& AnimationTree::operator=(const AnimationTree& other)
{
    XMLSerializable::operator=(other);
    nodes = other.nodes;
    return *this;
}

void AnimationTree::Bind()
{
    AddProperty("nodes", std::make_unique<XMLObjectList<AnimationTreeNode, std::vector<AnimationTreeNode>>>(
                             &nodes, "animation_tree_node"));
}

void AnimationTree::ResetAll()
{
    for (AnimationTreeNode& node : nodes)
        node.animation.Reset();
}

void AnimationTree::Advance(float dt)
{
    for (AnimationTreeNode& node : nodes)
        node.animation.Advance(dt);
}

void AnimationTree::SetTime(float time)
{
    // All animations return to their first key before any is placed, whatever was played before.
    ResetAll();
    for (AnimationTreeNode& node : nodes)
        node.animation.SetTime(time);
}

int AnimationTree::AddNode(int parentIndex)
{
    const bool existing = parentIndex >= 0 && std::size_t(parentIndex) < nodes.size();
    const bool firstRoot = nodes.empty() && parentIndex == 0;
    if (!existing && !firstRoot) {
        Log::Printf("AnimationTree::AddNode : No node with index %d", parentIndex);
        return -1;
    }
    const int newIndex = int(nodes.size());
    AnimationTreeNode node;
    node.parent = parentIndex;
    node.index = newIndex;
    node.animation.Reset();
    nodes.push_back(node);
    // The push has to come first: on an empty tree with parent 0 this element is the new node
    // itself. With three nodes, AddNode(1) makes node 3 and lists 3 under node 1.
    nodes[std::size_t(parentIndex)].children.push_back(NodeIndex(newIndex));
    return newIndex;
}

void AnimationTree::RemoveLastNode()
{
    // This also covers an empty tree, where there is nothing to pop.
    if (nodes.size() <= 1)
        return;
    const int removed = int(nodes.size()) - 1;
    nodes.pop_back();
    // No list of children may go on naming the node that is gone.
    for (AnimationTreeNode& node : nodes) {
        std::vector<NodeIndex>& children = node.children;
        // remove_if moves the kept entries forward and erase cuts off the rest, so duplicates of
        // the index go too.
        children.erase(std::remove_if(children.begin(), children.end(),
                                      [removed](const NodeIndex& child) { return child.ix == removed; }),
                       children.end());
    }
}
