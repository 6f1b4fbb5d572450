#pragma once
#include "core/Transform.h"
#include "core/XMLSerializable.h"

class AnimationTree;

// One of a level's twelve brick groups. Its matrix is the group's current
// world transform, taken every frame from the animation-tree node it names.
// Element "group".
class BrickGroup : public Transform, public XMLSerializable {
public:
    BrickGroup();
    // Copies only the node index: the copy's matrix starts as the identity
    // and is set again by the next update.
    BrickGroup(const BrickGroup& other);
    BrickGroup& operator=(const BrickGroup& other);
    ~BrickGroup() override = default;

    // Takes the world transform of node `animation` when the tree has such a
    // node; otherwise the matrix stays as it is.
    void UpdateTransform(const AnimationTree& tree);

    // The index of the animation-tree node that moves the group.
    int animation = 0;

private:
    void Bind();
};
