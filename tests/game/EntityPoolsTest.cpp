#include "game/Ball.h"
#include "game/Brick.h"
#include "game/DropItem.h"
#include "game/EntityPools.h"
#include "game/Projectile.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace {

// Every test runs in its own process, so it sees the pools as the program
// does at start-up.

TEST(EntityPools, FreshPoolsHandOutIdsInIndexOrder)
{
    BuildEntityPools();
    const std::list<int>& free = ModelObject<Ball>::FreeIds();
    ASSERT_EQ(free.size(), 256u);
    int expected = 0;
    for (int id : free)
        EXPECT_EQ(id, expected++);
    Ball* a = Ball::Create();
    Ball* b = Ball::Create();
    Ball* c = Ball::Create();
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->id, 0);
    EXPECT_EQ(b->id, 1);
    EXPECT_EQ(c->id, 2);
    EXPECT_TRUE(a->alive);
    EXPECT_EQ(Ball::Get(1), b);
    EXPECT_EQ(Ball::FreeCount(), 253);
    Ball::GiveBack(a);
    Ball::GiveBack(b);
    Ball::GiveBack(c);
}

TEST(EntityPools, PoolSizes)
{
    EXPECT_EQ(Ball::PoolSize(), 256);
    EXPECT_EQ(Brick::PoolSize(), 2048);
    EXPECT_EQ(DropItem::PoolSize(), 256);
    EXPECT_EQ(Projectile::PoolSize(), 128);
    EXPECT_EQ(Brick::FreeCount(), 2048);
    EXPECT_EQ(Brick::Get(2047)->id, 2047);
    EXPECT_EQ(Brick::Get(2048), nullptr);
    EXPECT_EQ(Projectile::Get(-1), nullptr);
}

TEST(EntityPools, GivenBackIdIsTheLastToBeUsedAgain)
{
    Ball* first = Ball::Create();
    Ball* second = Ball::Create();
    Ball* third = Ball::Create();
    ASSERT_TRUE(first && second && third);
    Ball::GiveBack(second);
    // In a fresh process this is 3, 4, ..., 255, 1.
    const std::list<int> order = Ball::FreeIds();
    EXPECT_EQ(order.back(), second->id);
    std::vector<Ball*> taken;
    while (Ball* b = Ball::Create())
        taken.push_back(b);
    ASSERT_EQ(taken.size(), order.size());
    auto expected = order.begin();
    for (Ball* b : taken)
        EXPECT_EQ(b->id, *expected++);
    EXPECT_EQ(taken.back(), second);
    for (Ball* b : taken)
        Ball::GiveBack(b);
    Ball::GiveBack(first);
    Ball::GiveBack(third);
}

TEST(EntityPools, CreateResetsTheObjectItHandsOut)
{
    Ball* ball = Ball::Create();
    ASSERT_TRUE(ball);
    ball->size = 1.3f;
    ball->dying = true;
    ball->velocity = Vector3(5, 5, 0);
    Ball::GiveBack(ball);
    EXPECT_FALSE(ball->alive);
    // Cycle through the pool until the same object comes round again.
    std::vector<Ball*> taken;
    Ball* again = nullptr;
    while ((again = Ball::Create()) != ball)
        taken.push_back(again);
    EXPECT_EQ(again->size, 1.0f);
    EXPECT_FALSE(again->dying);
    EXPECT_EQ(again->velocity, Vector3(0, 10, 0));
    for (Ball* b : taken)
        Ball::GiveBack(b);
    Ball::GiveBack(again);
}

TEST(EntityPools, FullPoolGivesNoObject)
{
    std::vector<Projectile*> taken;
    while (Projectile* p = Projectile::Create())
        taken.push_back(p);
    EXPECT_EQ(taken.size(), 128u);
    EXPECT_EQ(Projectile::FreeCount(), 0);
    EXPECT_EQ(Projectile::Create(), nullptr);
    Projectile::GiveBack(taken.front());
    EXPECT_EQ(Projectile::Create(), taken.front());
    for (Projectile* p : taken)
        Projectile::GiveBack(p);
    EXPECT_EQ(Projectile::FreeCount(), 128);
}

TEST(EntityPools, GivingBackTwiceOrAStrangerChangesNothing)
{
    DropItem* item = DropItem::Create();
    ASSERT_TRUE(item);
    DropItem::GiveBack(item);
    DropItem::GiveBack(item);
    EXPECT_EQ(DropItem::FreeCount(), 256);
    // A value built outside the pool has no id and never joins the free list.
    DropItem standAlone;
    EXPECT_EQ(standAlone.id, -1);
    standAlone.alive = true;
    DropItem::GiveBack(&standAlone);
    DropItem::GiveBack(nullptr);
    EXPECT_EQ(DropItem::FreeCount(), 256);
    int last = -1;
    for (int id : DropItem::FreeIds())
        last = id;
    EXPECT_EQ(last, item->id);
}

TEST(EntityPools, ReleaseListGivesBackInListOrderAndEmptiesTheList)
{
    std::list<Ball*> balls;
    for (int i = 0; i < 4; ++i)
        balls.push_back(Ball::Create());
    std::vector<int> ids;
    for (Ball* b : balls)
        ids.push_back(b->id);
    std::list<Ball*> reversed(balls.rbegin(), balls.rend());
    Ball::ReleaseList(reversed);
    EXPECT_TRUE(reversed.empty());
    std::vector<int> tail;
    for (int id : Ball::FreeIds())
        tail.push_back(id);
    ASSERT_GE(tail.size(), 4u);
    EXPECT_EQ(std::vector<int>(tail.end() - 4, tail.end()), std::vector<int>({ids[3], ids[2], ids[1], ids[0]}));
}

TEST(EntityPools, LogStatsCountsDeadAndLiveObjects)
{
    LogCapture log;
    std::vector<Ball*> balls = {Ball::Create(), Ball::Create(), Ball::Create()};
    Ball::LogStats("Ball");
    Brick::LogStats("Brick");
    for (Ball* b : balls)
        Ball::GiveBack(b);
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "ModelObject::LogStats() - Ball : total objects: 256, Dead objects 253, Live objects 3");
    EXPECT_EQ(lines[1], "ModelObject::LogStats() - Brick : total objects: 2048, Dead objects 2048, Live objects 0");
}

} // namespace
