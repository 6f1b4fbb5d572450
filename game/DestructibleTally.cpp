/*
 * Keeps a running count of the bricks that must be destroyed and decides when it has to be rebuilt
 * from the list. Join and Leave adjust count and length by one brick; Current compares that length
 * and the recorded type flags with the present state and calls Recount on a difference. A frame
 * without one costs a pass over the types, not over the bricks.
 */
#include "game/DestructibleTally.h"

#include "game/Brick.h"
#include "game/BrickType.h"
#include "game/GameDescription.h"

namespace {

bool Counts(const Brick& brick)
{
    return brick.GetType()->MustBeDestroyed();
}

} // namespace

int DestructibleTally::Count(const std::list<Brick*>& bricks)
{
    int count = 0;
    for (const Brick* brick : bricks)
        if (Counts(*brick))
            ++count;
    return count;
}

void DestructibleTally::Recount(const std::list<Brick*>& bricks, const GameDescription& description)
{
    m_count = Count(bricks);
    m_length = bricks.size();
    m_typeCounts.clear();
    for (const BrickType& type : description.brickTypes)
        m_typeCounts.push_back(type.MustBeDestroyed() ? 1 : 0);
    m_defaultCounts = description.GetDefaultType()->MustBeDestroyed();
    m_known = true;
}

void DestructibleTally::Join(const Brick& brick)
{
    ++m_length;
    if (Counts(brick))
        ++m_count;
}

void DestructibleTally::Leave(const Brick& brick)
{
    --m_length;
    if (Counts(brick))
        --m_count;
}

bool DestructibleTally::TypesChanged(const GameDescription& description) const
{
    const std::vector<BrickType>& types = description.brickTypes;
    // Equal sizes are settled first, since the loop below indexes both vectors with one counter.
    if (types.size() != m_typeCounts.size() || description.GetDefaultType()->MustBeDestroyed() != m_defaultCounts)
        return true;
    for (std::size_t i = 0; i < types.size(); ++i)
        if ((types[i].MustBeDestroyed() ? 1 : 0) != m_typeCounts[i])
            return true;
    return false;
}

int DestructibleTally::Current(const std::list<Brick*>& bricks, const GameDescription& description)
{
    if (!m_known || bricks.size() != m_length || TypesChanged(description))
        Recount(bricks, description);
    return m_count;
}
