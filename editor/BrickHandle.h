#pragma once
#include <vector>

// The editor's name for one brick of the level. It keeps naming the brick
// when a command deletes it and an undo brings it back as a new brick of the
// Game with another pool id. Handles come from a BrickRegistry; key -1 names
// no brick.
struct BrickHandle {
    int key = -1;

    bool operator==(const BrickHandle& other) const { return key == other.key; }
    bool operator!=(const BrickHandle& other) const { return key != other.key; }
};

// The bricks a command or the selection acts on, in their order.
using BrickList = std::vector<BrickHandle>;
