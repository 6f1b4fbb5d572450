/*
 * Each constructor registers its own object's ix under the name "ix", so assignment only has to
 * copy the value.
 */
#include "game/NodeIndex.h"

NodeIndex::NodeIndex(int index) : XMLSerializable("index")
{
    AddInt("ix", &ix, 0);
    ix = index;
}

NodeIndex::NodeIndex(const NodeIndex& other) : XMLSerializable(other)
{
    AddInt("ix", &ix, 0);
    ix = other.ix;
}

NodeIndex& NodeIndex::operator=(const NodeIndex& other)
{
    XMLSerializable::operator=(other);
    ix = other.ix;
    return *this;
}
