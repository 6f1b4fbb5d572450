#pragma once
#include "core/XMLSerializable.h"
#include "game/AnimationTreeNode.h"

#include <vector>

// The animation tree of a level: nodes that name each other by their place
// in `nodes`.
class AnimationTree : public XMLSerializable {
public:
    AnimationTree();
    AnimationTree(const AnimationTree& other);
    AnimationTree& operator=(const AnimationTree& other);
    ~AnimationTree() override = default;

    // Reset on every node's animation.
    void ResetAll();
    // Advances every node's animation by dt, in node order.
    void Advance(float dt);
    // ResetAll, then every node's animation to that time.
    void SetTime(float time);
    // Appends a node with an empty animation under `parentIndex` and lists
    // it among that node's children; returns its index. The parent must be a
    // node of the tree, or 0 on an empty tree (the new node is then a root
    // that lists itself as its own child). Any other parent is refused with a
    // log line and -1.
    int AddNode(int parentIndex);
    // Removes the last node while more than one is left, and its index from
    // every list of children.
    void RemoveLastNode();

    std::vector<AnimationTreeNode> nodes;

private:
    void Bind();
};
