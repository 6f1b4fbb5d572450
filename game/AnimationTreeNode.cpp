#include "game/AnimationTreeNode.h"

#include "core/XMLObjectList.h"
#include "game/AnimationTree.h"

#include <algorithm>

AnimationTreeNode::AnimationTreeNode() : XMLSerializable("animation_tree_node")
{
    Bind();
}

AnimationTreeNode::AnimationTreeNode(const AnimationTreeNode& other)
    : XMLSerializable(other), animation(other.animation)
{
    Bind();
    children = other.children;
    parent = other.parent;
    index = other.index;
}

AnimationTreeNode& AnimationTreeNode::operator=(const AnimationTreeNode& other)
{
    XMLSerializable::operator=(other);
    animation = other.animation;
    children = other.children;
    parent = other.parent;
    index = other.index;
    return *this;
}

void AnimationTreeNode::Bind()
{
    AddChild("animation", &animation);
    AddProperty("children", std::make_unique<XMLObjectList<NodeIndex, std::vector<NodeIndex>>>(&children, "index"));
    AddInt("parent", &parent, 0);
    AddInt("index", &index, 0);
}

Matrix4& AnimationTreeNode::GetTransform(Matrix4& out, const AnimationTree& tree) const
{
    // Walk up to the root first, then multiply from the root down as the
    // recursive definition does: world(node) = world(parent) x own. The walk
    // stops at a parent outside the tree or one already passed (a loop), so
    // it ends on any data.
    const std::vector<AnimationTreeNode>& nodes = tree.nodes;
    std::vector<const AnimationTreeNode*> chain;
    const AnimationTreeNode* node = this;
    while (!node->IsRoot() && node->parent >= 0 && std::size_t(node->parent) < nodes.size()) {
        const AnimationTreeNode* up = &nodes[std::size_t(node->parent)];
        if (up == node || std::find(chain.begin(), chain.end(), up) != chain.end())
            break;
        chain.push_back(node);
        node = up;
    }
    out = node->animation.transform.GetMatrix();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        out.Multiply(out, (*it)->animation.transform.GetMatrix());
    return out;
}
