#pragma once
#include "game/Level.h"

#include <cmath>
#include <vector>

// Gives the level's animation two nodes, one swaying its groups left and
// right (and a little up), one turning them where they stand, and hangs the
// groups named on them.
inline void AnimateGroups(Level& level, const std::vector<int>& swaying, const std::vector<int>& turning)
{
    AnimationTree& tree = level.animationTree;
    tree.AddNode(0);
    AnimationKey a, b;
    a.m_time = b.m_time = 0.7f;
    a.qw = b.qw = 1.0f;
    a.x = -3.0f;
    b.x = 3.0f;
    b.y = 2.0f;
    const int sway = tree.AddNode(0);
    tree.nodes[size_t(sway)].animation.keys = {a, b};
    AnimationKey still, turned;
    still.m_time = turned.m_time = 0.9f;
    still.qw = 1.0f;
    turned.qz = std::sin(0.25f);
    turned.qw = std::cos(0.25f);
    const int turn = tree.AddNode(0);
    tree.nodes[size_t(turn)].animation.keys = {still, turned};
    for (int g : swaying)
        level.groups[size_t(g)].animation = sway;
    for (int g : turning)
        level.groups[size_t(g)].animation = turn;
}
