#pragma once
#include "core/XMLSerializable.h"

// The index of one child in an animation tree node's list of children.
class NodeIndex : public XMLSerializable {
public:
    explicit NodeIndex(int index = 0);
    NodeIndex(const NodeIndex& other);
    NodeIndex& operator=(const NodeIndex& other);
    ~NodeIndex() override = default;

    int ix = 0;
};
