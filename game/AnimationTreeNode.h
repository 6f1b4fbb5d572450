#pragma once
#include "core/Matrix4.h"
#include "core/XMLSerializable.h"
#include "game/Animation.h"
#include "game/NodeIndex.h"

#include <vector>

class AnimationTree;

// One node of a level's animation tree: an animation that moves relative to
// its parent node. A node whose parent is its own index is a root.
class AnimationTreeNode : public XMLSerializable {
public:
    AnimationTreeNode();
    AnimationTreeNode(const AnimationTreeNode& other);
    AnimationTreeNode& operator=(const AnimationTreeNode& other);
    ~AnimationTreeNode() override = default;

    bool IsRoot() const { return parent == index; }

    // The node's world matrix: its ancestors' animation matrices from the
    // root down, times its own. A parent outside the tree, or a chain of
    // parents that comes back on itself, ends the chain there as if that
    // node were a root. Returns out.
    Matrix4& GetTransform(Matrix4& out, const AnimationTree& tree) const;

    Animation animation;
    std::vector<NodeIndex> children;
    int parent = 0;
    int index = 0;

private:
    void Bind();
};
