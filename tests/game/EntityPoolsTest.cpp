#include "game/Ball.h"
#include "game/Brick.h"
#include "game/DropItem.h"
#include "game/EntityPools.h"
#include "game/Projectile.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>

namespace {

// What a program that has touched no pool yet sees. Other tests of the same
// run take and give back objects in any order, so this runs in a freshly
// started copy of the test program; a fault is written to stderr and makes
// the copy exit with 1.
int CheckFreshPools()
{
    int faults = 0;
    auto fault = [&faults](const char* what) {
        std::fprintf(stderr, "%s\n", what);
        ++faults;
    };
    auto inIndexOrder = [](const std::list<int>& free, int size) {
        int expected = 0;
        for (int id : free)
            if (id != expected++)
                return false;
        return expected == size;
    };

    BuildEntityPools();
    if (!inIndexOrder(Ball::FreeIds(), 256))
        fault("ball free list is not 0..255");
    if (!inIndexOrder(Brick::FreeIds(), 2048))
        fault("brick free list is not 0..2047");
    if (!inIndexOrder(DropItem::FreeIds(), 256))
        fault("drop-item free list is not 0..255");
    if (!inIndexOrder(Projectile::FreeIds(), 128))
        fault("projectile free list is not 0..127");

    Ball* a = Ball::Create();
    Ball* b = Ball::Create();
    Ball* c = Ball::Create();
    if (!a || !b || !c || a->id != 0 || b->id != 1 || c->id != 2)
        fault("the first three balls are not 0, 1, 2");
    else if (!a->alive || Ball::Get(1) != b || Ball::FreeCount() != 253)
        fault("taken balls are not alive or still counted free");
    if (faults)
        return faults;

    // Giving back id 1, then 254 balls: 3..255 first and 1 last.
    Ball::GiveBack(b);
    for (int expected = 3; expected <= 255; ++expected) {
        const Ball* next = Ball::Create();
        if (!next || next->id != expected) {
            fault("balls after a give-back are not taken 3..255");
            return faults;
        }
    }
    const Ball* last = Ball::Create();
    if (last != b)
        fault("the ball given back is not the last one used again");
    if (Ball::Create() != nullptr)
        fault("a full ball pool still gives a ball");
    return faults;
}

TEST(EntityPools, FreshPoolsHandOutIdsInIndexOrder)
{
    // "threadsafe" starts the copy anew instead of forking this process, whose
    // pools other tests may have used already.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const int faults = CheckFreshPools();
            std::fflush(stderr);
            std::_Exit(faults == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(EntityPools, PoolSizes)
{
    EXPECT_EQ(Ball::PoolSize(), 256);
    EXPECT_EQ(Brick::PoolSize(), 2048);
    EXPECT_EQ(DropItem::PoolSize(), 256);
    EXPECT_EQ(Projectile::PoolSize(), 128);
    // Every pool object's id is its index, however the pools have been used.
    for (int i = 0; i < Ball::PoolSize(); ++i)
        ASSERT_EQ(Ball::Get(i)->id, i);
    for (int i = 0; i < Brick::PoolSize(); ++i)
        ASSERT_EQ(Brick::Get(i)->id, i);
    for (int i = 0; i < DropItem::PoolSize(); ++i)
        ASSERT_EQ(DropItem::Get(i)->id, i);
    for (int i = 0; i < Projectile::PoolSize(); ++i)
        ASSERT_EQ(Projectile::Get(i)->id, i);
    EXPECT_EQ(Brick::Get(2048), nullptr);
    EXPECT_EQ(Projectile::Get(-1), nullptr);
}

TEST(EntityPools, GivenBackIdIsTheLastToBeUsedAgain)
{
    Ball* first = Ball::Create();
    Ball* second = Ball::Create();
    Ball* third = Ball::Create();
    ASSERT_TRUE(first && second && third);
    const unsigned firstLife = first->life, secondLife = second->life;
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
    // The same slot in its next life: a holder of the old life can tell.
    EXPECT_EQ(second->life, secondLife + 1);
    EXPECT_EQ(first->life, firstLife);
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
    const int free = Projectile::FreeCount();
    std::vector<Projectile*> taken;
    while (Projectile* p = Projectile::Create())
        taken.push_back(p);
    EXPECT_EQ(int(taken.size()), free);
    EXPECT_EQ(Projectile::FreeCount(), 0);
    EXPECT_EQ(Projectile::Create(), nullptr);
    Projectile::GiveBack(taken.front());
    EXPECT_EQ(Projectile::Create(), taken.front());
    for (Projectile* p : taken)
        Projectile::GiveBack(p);
    EXPECT_EQ(Projectile::FreeCount(), free);
}

TEST(EntityPools, GivingBackTwiceOrAStrangerChangesNothing)
{
    const int free = DropItem::FreeCount();
    DropItem* item = DropItem::Create();
    ASSERT_TRUE(item);
    DropItem::GiveBack(item);
    DropItem::GiveBack(item);
    EXPECT_EQ(DropItem::FreeCount(), free);
    // A value built outside the pool has no id and never joins the free list.
    DropItem standAlone;
    EXPECT_EQ(standAlone.id, -1);
    standAlone.alive = true;
    DropItem::GiveBack(&standAlone);
    DropItem::GiveBack(nullptr);
    EXPECT_EQ(DropItem::FreeCount(), free);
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
