#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

class Brick;
class GameDescription;

// The number of live bricks that must be destroyed to finish the level, kept
// as bricks join and leave the game's list instead of counted over the list
// every frame. What it cannot follow makes it count afresh: a brick type that
// turned light or indestructible (or back), types added or replaced, or a
// list whose length is not the one it followed (bricks put in or taken out
// past Join and Leave). A brick's type id stays the same for its life.
class DestructibleTally {
public:
    // Counts the bricks afresh.
    static int Count(const std::list<Brick*>& bricks);

    void Recount(const std::list<Brick*>& bricks, const GameDescription& description);
    // The brick was appended to the list, or taken out of it.
    void Join(const Brick& brick);
    void Leave(const Brick& brick);
    // The count for the bricks, counted afresh when the kept one may be off.
    int Current(const std::list<Brick*>& bricks, const GameDescription& description);

private:
    bool TypesChanged(const GameDescription& description) const;

    int m_count = 0;
    std::size_t m_length = 0;
    // Whether each type of the description had to be destroyed at the
    // last count, and the description's default type.
    std::vector<uint8_t> m_typeCounts;
    bool m_defaultCounts = false;
    bool m_known = false;
};
