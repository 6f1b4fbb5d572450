/*
 * Follows drop items from spawning until their objects are back in the pool, partly through whole
 * game updates and partly through direct pool calls. Game::Update moves the items in game.items
 * and drops those that are caught, missed, flown away or without a power. The pool objects outlive
 * their place in that list, so tests keep an id or pointer and read alive and HasPower afterwards.
 */
#include "LogCapture.h"
#include "PowerUpGameFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr float kEps = 1e-4f;

class DropItems : public PowerUpGame {
public:
    DropItems() { KeepLevelRunning(); }
};

// At 20 a second, 0.1 s takes y from 50 to 48; at half time scale the same step takes only 1 more.
// The z of 3 is dropped on spawning.
TEST_F(DropItems, FallAtTheDescriptionsSpeedAndTimeScale)
{
    game.description.dropItemSpeed = 20.0f;
    game.SpawnPowerUp(0, POWER_BONUS_SCORE, Vector3(40.0f, 50.0f, 3.0f));
    ASSERT_EQ(game.items.size(), 1u);
    DropItem* item = game.items.front();
    EXPECT_FLOAT_EQ(item->position.z, 0.0f);
    game.Update(0.1f);
    EXPECT_NEAR(item->position.y, 48.0f, kEps);
    game.timeScale = 0.5f;
    game.timeScaleTime = 10.0f;
    game.Update(0.1f);
    EXPECT_NEAR(item->position.y, 47.0f, kEps);
}

TEST_F(DropItems, CaughtItemActsAndLeaves)
{
    game.SpawnPowerUp(0, POWER_BONUS_SCORE, Vector3(20.0f, 7.5f, 0.0f)); // pad at 15, 7
    // Read before the update, because the catch empties the list; the pool slot can still be
    // looked up by id.
    const int id = game.items.front()->id;
    game.Update(0.1f);
    EXPECT_TRUE(game.items.empty());
    EXPECT_EQ(game.score, 10000);
    EXPECT_EQ(game.counters.Get(2), 1);
    EXPECT_EQ(Exactly("ItemCaught 4"), 1);
    EXPECT_EQ(Exactly("RemovePowerUp " + std::to_string(id)), 1);
    EXPECT_FALSE(DropItem::Get(id)->alive);
    EXPECT_FALSE(DropItem::Get(id)->HasPower());
}

// At 15 a second the item is still listed at y -0.75 and gone at -1.5. Lives stay at 2, so a
// missed power does not act.
TEST_F(DropItems, MissedItemLeavesBelowTheField)
{
    game.SpawnPowerUp(0, POWER_EXTRA_LIFE, Vector3(50.0f, 0.0f, 0.0f));
    const int id = game.items.front()->id;
    game.Update(0.05f); // y -0.75
    EXPECT_EQ(game.items.size(), 1u);
    game.Update(0.05f); // y -1.5
    EXPECT_TRUE(game.items.empty());
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(Calls("ItemCaught"), 0);
    EXPECT_EQ(Exactly("RemovePowerUp " + std::to_string(id)), 1);
    EXPECT_FALSE(DropItem::Get(id)->HasPower());
}

// The item starts where a falling one would meet the pad, yet it keeps y 6 and moves along z at
// -30 a second, to -42 after 14 updates. It must be gone after 16.
TEST_F(DropItems, LevelEndItemsFlyAwayUncaught)
{
    game.levelEnd = true;
    game.SpawnPowerUp(0, POWER_EXTRA_LIFE, Vector3(15.0f, 6.0f, 0.0f)); // below the pad's top
    DropItem* item = game.items.front();
    EXPECT_TRUE(item->levelEndFlight);
    for (int i = 0; i < 14; ++i)
        game.Update(0.1f);
    ASSERT_EQ(game.items.size(), 1u);
    EXPECT_NEAR(item->position.z, -30.0f * 1.4f, 1e-3f);
    EXPECT_FLOAT_EQ(item->position.y, 6.0f);
    game.Update(0.1f);
    game.Update(0.1f);
    EXPECT_TRUE(game.items.empty());
    EXPECT_EQ(game.lives, 2);
    item->StartLevelEndFlight(9.0f); // a second start changes nothing while it flies
}

TEST_F(DropItems, SecondLevelEndFlightStartChangesNothing)
{
    DropItem* item = DropItem::Create();
    item->Init(POWER_EXTRA_LIFE, Vector3());
    item->StartLevelEndFlight(1.5f);
    item->StartLevelEndFlight(9.0f);
    EXPECT_FLOAT_EQ(item->flightTime, 1.5f);
    DropItem::GiveBack(item);
}

// Spawning still lists the item and logs the unknown power; the next update removes it, although y
// 50 is far from the pad and the lower edge.
TEST_F(DropItems, ItemsWithoutPowerLeaveInTheSameFrame)
{
    LogCapture log;
    game.SpawnPowerUp(0, POWER_NONE, Vector3(40.0f, 50.0f, 0.0f));
    ASSERT_EQ(game.items.size(), 1u);
    EXPECT_FALSE(game.items.front()->HasPower());
    EXPECT_EQ(log.Count("PowerUpFactory::GetPowerInstance : power not found!"), 1);
    game.Update(0.01f);
    EXPECT_TRUE(game.items.empty());
    EXPECT_EQ(Calls("RemovePowerUp"), 1);
}

TEST_F(DropItems, PowerIsDeletedWhenTheItemGoesBackToItsPool)
{
    DropItem* item = DropItem::Create();
    const int id = item->id;
    item->Init(POWER_MULTI_BALL, Vector3(1.0f, 2.0f, 0.0f));
    ASSERT_TRUE(item->HasPower());
    DropItem::GiveBack(item);
    EXPECT_FALSE(item->alive);
    EXPECT_FALSE(item->HasPower());

    std::list<DropItem*> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(DropItem::Create());
        items.back()->Init(POWER_GUN_PAD, Vector3());
    }
    // ReleaseList empties the list it is given, so the pointers are kept here to look at the pool
    // objects afterwards.
    std::list<DropItem*> copy = items;
    DropItem::ReleaseList(items);
    EXPECT_TRUE(items.empty());
    for (DropItem* released : copy)
        EXPECT_FALSE(released->HasPower());

    // A game that ends with items still falling leaves none holding a power.
    {
        // Destroyed at the end of the block, which must give its items back; the copied pointers
        // lead to pool objects, so they stay readable.
        Game ended(nullptr);
        ended.SpawnPowerUp(0, POWER_BONUS_SCORE, Vector3(5.0f, 50.0f, 0.0f));
        copy.assign(ended.items.begin(), ended.items.end());
    }
    for (DropItem* released : copy) {
        EXPECT_FALSE(released->alive);
        EXPECT_FALSE(released->HasPower());
    }
    EXPECT_FALSE(DropItem::Get(id)->HasPower());
}

TEST_F(DropItems, AnItemTakenAgainStartsWithoutPower)
{
    DropItem* item = DropItem::Create();
    item->Init(POWER_BONUS_SCORE, Vector3());
    item->powerId = 4;
    // Given back by the bare pool operation, which knows nothing of powers:
    // taking the object again must not hand the old power on.
    ModelObject<DropItem>::GiveBack(item);
    // An object given back joins the end of the free list, so taking and returning one at a time
    // walks the pool until the same object comes round.
    while (DropItem* again = DropItem::Create()) {
        if (again == item) {
            EXPECT_FALSE(again->HasPower());
            EXPECT_EQ(again->requestedPowerId, 0);
            DropItem::GiveBack(again);
            break;
        }
        DropItem::GiveBack(again);
    }
}

} // namespace
