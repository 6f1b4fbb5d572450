#include "game/BrickGroup.h"

#include "game/AnimationTree.h"

BrickGroup::BrickGroup() : XMLSerializable("group")
{
    Bind();
}

BrickGroup::BrickGroup(const BrickGroup& other) : Transform(), XMLSerializable(other)
{
    Bind();
    animation = other.animation;
}

BrickGroup& BrickGroup::operator=(const BrickGroup& other)
{
    XMLSerializable::operator=(other);
    animation = other.animation;
    return *this;
}

void BrickGroup::Bind()
{
    AddInt("animation", &animation, 0);
}

void BrickGroup::UpdateTransform(const AnimationTree& tree)
{
    // A node index from the file that is negative or past the tree leaves
    // the group where it is.
    if (animation < 0 || std::size_t(animation) >= tree.nodes.size())
        return;
    tree.nodes[std::size_t(animation)].GetTransform(m_matrix, tree);
}
