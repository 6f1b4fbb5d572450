/*
 * Checks that a handle names one life of a pooled brick, not its address or slot. Bricks are drawn
 * from the pool through a helper that gives them back when the test ends, and handles come from a
 * registry local to each test. One test recycles a slot and looks up the old handle; the other
 * moves a handle onto a different brick.
 */
#include "editor/BrickRegistry.h"

#include "game/Brick.h"
#include "game/EntityPools.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Pool bricks taken for one test and given back after it.
class PoolBricks {
public:
    Brick* Take()
    {
        Brick* brick = Brick::Create(nullptr, Matrix4(), 0, "", 0);
        // A null result means no brick could be had; it is not stored, so the destructor never
        // passes null to GiveBack.
        if (brick)
            m_taken.push_back(brick);
        return brick;
    }
    ~PoolBricks()
    {
        for (Brick* brick : m_taken)
            Brick::GiveBack(brick);
    }
    std::vector<Brick*> m_taken;
};

TEST(BrickRegistry, OneHandlePerBrickLifeThatNeverReachesALaterOccupantOfTheSlot)
{
    PoolBricks pool;
    BrickRegistry registry;
    Brick* a = pool.Take();
    Brick* b = pool.Take();
    ASSERT_TRUE(a && b);
    const BrickHandle ha = registry.HandleOf(a);
    EXPECT_EQ(registry.HandleOf(a), ha) << "the same brick keeps its handle";
    EXPECT_NE(registry.HandleOf(b), ha);
    EXPECT_EQ(registry.Find(ha), a);
    EXPECT_EQ(registry.Find(BrickHandle()), nullptr);
    EXPECT_EQ(registry.HandleOf(nullptr), BrickHandle());

    // a dies; once every other free brick is taken, its slot is handed out
    // again, to another brick.
    const int slot = a->id;
    Brick::GiveBack(a);
    EXPECT_EQ(registry.Find(ha), nullptr);
    EXPECT_EQ(registry.HandleOf(a), BrickHandle()) << "a dead brick gets no handle";
    Brick* occupant = nullptr;
    // Runs until Take returns null, so the pool is drained and the freed slot must come up
    // whatever order the pool hands bricks out.
    while (Brick* next = pool.Take())
        if (next->id == slot)
            occupant = next;
    ASSERT_EQ(occupant, a) << "the pool hands out the same object again";
    EXPECT_EQ(registry.Find(ha), nullptr) << "the handle of the old life reaches nothing";
    const BrickHandle hOccupant = registry.HandleOf(occupant);
    EXPECT_NE(hOccupant, ha);
    EXPECT_EQ(registry.Find(hOccupant), occupant);
    // Handles that reach nothing are dropped rather than returned as null: three handles go in,
    // one brick comes out.
    EXPECT_EQ(registry.FindAll({ha, hOccupant, ha}), std::vector<Brick*>{occupant});
}

TEST(BrickRegistry, RebindMovesAHandleToTheBrickThatReplacedItsOwn)
{
    PoolBricks pool;
    BrickRegistry registry;
    Brick* deleted = pool.Take();
    Brick* restored = pool.Take();
    ASSERT_TRUE(deleted && restored);
    const BrickHandle handle = registry.HandleOf(deleted);
    // Gives restored a handle of its own first, so that Rebind has one to displace.
    const BrickHandle restoredOwn = registry.HandleOf(restored);
    Brick::GiveBack(deleted);
    // Take appended deleted first, so begin() is its entry; without the erase the destructor would
    // give it back again.
    pool.m_taken.erase(pool.m_taken.begin());

    registry.Rebind(handle, restored);
    EXPECT_EQ(registry.Find(handle), restored);
    EXPECT_EQ(registry.HandleOf(restored), handle);
    // A brick has one name: the handle it had before now names nothing.
    EXPECT_EQ(registry.Find(restoredOwn), nullptr);
    // Rebinding to nothing changes nothing.
    registry.Rebind(handle, nullptr);
    EXPECT_EQ(registry.Find(handle), restored);
}

} // namespace
