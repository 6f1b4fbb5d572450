/*
 * Drives the visuals of bricks, balls, drop items and projectiles without a window. Each test
 * takes an entity from its pool, builds a visual from the entity's id, changes fields on the
 * entity and calls an update. The result is read back from the pre-render list and from the
 * position and matrix of the scene nodes. The fixture builds the presentation tables before each
 * test, because item and ball types are looked up there. An entity is declared before its visual,
 * so the visual is destroyed while its id is still in use.
 */
#include "game/Ball.h"
#include "game/Brick.h"
#include "game/DropItem.h"
#include "game/Pad.h"
#include "game/Projectile.h"
#include "render/RenderList.h"
#include "scene/ModelRef.h"
#include "scene/SceneNode.h"
#include "view/visuals/BallType.h"
#include "view/visuals/BallVisual.h"
#include "view/visuals/BrickVisual.h"
#include "view/visuals/DropVisual.h"
#include "view/visuals/ItemType.h"
#include "view/visuals/PresentationTables.h"
#include "view/visuals/QalProjectile.h"

#include "game/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// One entity taken from its pool for a test and given back after it.
template <typename T>
struct Pooled {
    Pooled() : object(T::Create()) {}
    // Takes over an entity made elsewhere, for types whose factory needs arguments. Null is
    // allowed; the destructor then gives nothing back.
    explicit Pooled(T* made) : object(made) {}
    ~Pooled()
    {
        if (object)
            T::GiveBack(object);
    }
    // A copy would give the same object back to the pool twice.
    Pooled(const Pooled&) = delete;
    Pooled& operator=(const Pooled&) = delete;
    T* operator->() const { return object; }
    T* object;
};

struct PooledBrick : Pooled<Brick> {
    // Make is static because it runs before the base class exists.
    explicit PooledBrick(const Vector3& at) : Pooled<Brick>(Make(at)) {}
    static Brick* Make(const Vector3& at)
    {
        Matrix4 placement;
        placement.SetIdentity();
        // The translation sits in elements 12 to 14, and the tests expect the visual to appear at
        // exactly this point.
        placement.m[12] = at.x;
        placement.m[13] = at.y;
        placement.m[14] = at.z;
        return Brick::Create(nullptr, placement, 0, "", 0);
    }
};

Vector3 PositionOf(const SceneNode* node)
{
    return node->GetPosition();
}

// The angle the matrix has turned about x from the identity.
float TurnAboutX(const SceneNode* node)
{
    const float* m = node->GetMatrix().m;
    // In this layout a turn by a about x puts cos a in m[5] and sin a in m[6], so atan2 returns a
    // within -pi to pi. A uniform scale cancels out.
    return std::atan2(m[6], m[5]);
}

class Visuals : public ::testing::Test {
protected:
    void SetUp() override { BuildPresentationTables(); }
    // The framework builds a new fixture for each test, so message counts do not carry over from
    // one test to the next.
    LogCapture log;
    ModelRef empty;
};

} // namespace

TEST_F(Visuals, TheShownBrickModelFollowsTheHitPoints)
{
    struct Case {
        int hp;
        int models;
        int shown;
    };
    // The expected index is hp - 1 as an unsigned 32-bit number, modulo the model count. With 2
    // models, 2 hp gives 1. At 0 hp the value wraps to 4294967295, which gives 0 with 3 models and
    // 1 with 2. Without models the index is -1 and nothing is drawn.
    const Case cases[] = {{3, 2, 0}, {2, 2, 1}, {1, 2, 0}, {0, 3, 0}, {0, 2, 1}, {1, 1, 0},
                          {7, 3, 0}, {-1, 3, 2}, {5, 0, -1}};
    PooledBrick brick(Vector3(1, 2, 0));
    ASSERT_NE(brick.object, nullptr);
    for (const Case& c : cases) {
        // Models can only be added here, so each case needs a new visual; the brick is shared.
        BrickVisual visual(brick->id);
        for (int i = 0; i < c.models; ++i)
            visual.AddModel(empty);
        brick->hp = c.hp;
        EXPECT_EQ(visual.ShownIndex(), c.shown) << c.hp << " hp, " << c.models << " models";
        RenderList list;
        visual.Update(0.0f, list);
        EXPECT_EQ(list.PreRenders().size(), c.models ? 1u : 0u);
        if (c.models) {
            EXPECT_EQ(list.PreRenders()[0], visual.GetModel(c.shown));
        }
    }
}

TEST_F(Visuals, BricksFlyInAlongZFromMinus600)
{
    PooledBrick brick(Vector3(12, 30, 0));
    BrickVisual visual(brick->id);
    visual.AddModel(empty);
    // The depth is -600 * (1 - factor), so half way in gives -300. Only z changes; x and y stay at
    // the brick's place.
    const struct {
        float factor, z;
    } cases[] = {{0.0f, -600.0f}, {0.5f, -300.0f}, {1.0f, 0.0f}};
    for (const auto& c : cases) {
        RenderList list;
        visual.DrawAppearing(0.0f, list, c.factor);
        const Vector3 p = PositionOf(visual.GetModel(0));
        EXPECT_FLOAT_EQ(p.z, c.z) << c.factor;
        EXPECT_FLOAT_EQ(p.x, 12.0f);
        EXPECT_FLOAT_EQ(p.y, 30.0f);
        EXPECT_EQ(list.PreRenders().size(), 1u);
    }
}

TEST_F(Visuals, ADyingBrickSpinsShrinksAndCarriesItsNode)
{
    PooledBrick brick(Vector3(3, 4, 0));
    BrickVisual visual(brick->id);
    visual.AddModel(empty);
    visual.AttachNode(std::make_unique<SceneNode>());
    // A second node replaces (and deletes) the first; ASan sees a leak or a
    // double delete otherwise.
    auto held = std::make_unique<SceneNode>();
    // The raw pointer is kept because held is empty after the move.
    SceneNode* acid = held.get();
    visual.AttachNode(std::move(held));
    EXPECT_EQ(visual.GetAttachedNode(), acid);

    RenderList alive;
    visual.Update(0.1f, alive);
    // While the brick lives only its model is drawn; the attached node joins the list once it is
    // dying.
    EXPECT_EQ(alive.PreRenders().size(), 1u);
    EXPECT_FLOAT_EQ(visual.GetDyingTurn().x, 0.0f);

    brick->dying = true;
    brick->deathTimer = 0.25f;
    RenderList dying;
    visual.Update(0.1f, dying);
    ASSERT_EQ(dying.PreRenders().size(), 2u);
    // The carried node is queued ahead of the brick's own model.
    EXPECT_EQ(dying.PreRenders()[0], acid);
    // One step of 0.1 s turns x by 1.0 and z by 1.5, which is 10 and 15 per second.
    EXPECT_FLOAT_EQ(visual.GetDyingTurn().x, 1.0f);
    EXPECT_FLOAT_EQ(visual.GetDyingTurn().z, 1.5f);
    // Shrinking, never mirrored.
    EXPECT_FLOAT_EQ(visual.GetModel(0)->GetScale(), 0.5f);
    EXPECT_FLOAT_EQ(PositionOf(visual.GetModel(0)).x, 3.0f);
    visual.AttachNode(std::make_unique<SceneNode>());
    // Attaching a node sets the turn back to zero.
    EXPECT_FLOAT_EQ(visual.GetDyingTurn().x, 0.0f);
}

TEST_F(Visuals, AVisualLeavesItsTableWhenDestroyed)
{
    // Braces are needed: with parentheses this line would declare a function.
    PooledBrick brick{Vector3()};
    Pooled<Ball> ball;
    Pooled<DropItem> item;
    ASSERT_TRUE(brick.object && ball.object && item.object);
    {
        auto first = std::make_unique<BrickVisual>(brick->id);
        EXPECT_EQ(BrickVisual::Table::Get(brick->id), first.get());
        // A newer visual of the same id keeps its entry when the older goes.
        auto second = std::make_unique<BrickVisual>(brick->id);
        // The second visual has already taken over the entry, so the first must not clear it on
        // its way out.
        first.reset();
        EXPECT_EQ(BrickVisual::Table::Get(brick->id), second.get());
        second.reset();
        EXPECT_EQ(BrickVisual::Table::Get(brick->id), nullptr);
    }
    {
        BallVisual visual(ball->id, nullptr);
        EXPECT_EQ(BallVisual::Table::Get(ball->id), &visual);
    }
    EXPECT_EQ(BallVisual::Table::Get(ball->id), nullptr);
    {
        DropVisual visual(item->id);
        EXPECT_EQ(DropVisual::Table::Get(item->id), &visual);
    }
    EXPECT_EQ(DropVisual::Table::Get(item->id), nullptr);
    // Ids outside the pools find nothing and enter nothing.
    for (int id : {-1, 2048, 100000})
        EXPECT_EQ(BrickVisual::Table::Get(id), nullptr);
    // A visual for an id without a brick can still be built and called; each call draws nothing
    // and the problem is logged once.
    BrickVisual outside(2048);
    RenderList list;
    outside.AddModel(empty);
    outside.Update(0.1f, list);
    outside.DrawAppearing(0.1f, list, 0.5f);
    outside.DrawCollision(0.1f, list);
    EXPECT_TRUE(list.PreRenders().empty());
    EXPECT_EQ(log.Count("BrickVisual::BrickVisual : no brick with id 2048"), 1);
}

TEST_F(Visuals, PowerIdsAndBallTypesOutsideTheTablesAreRefused)
{
    for (int id : {-1, 32, 1000})
        EXPECT_EQ(ItemType::Get(id), nullptr) << id;
    // 31 is the last valid power id, so the table is checked on both sides of its end.
    EXPECT_NE(ItemType::Get(31), nullptr);
    for (int index : {-1, 7})
        EXPECT_EQ(BallType::Get(index), nullptr) << index;

    Pooled<DropItem> item;
    // The id has to be set before the visual is built, since the constructor is what looks up the
    // item type and logs a miss.
    item->powerId = 40;
    DropVisual drop(item->id);
    EXPECT_EQ(drop.GetModel(), nullptr);
    RenderList list;
    drop.Update(0.1f, list);
    EXPECT_TRUE(list.PreRenders().empty());
    EXPECT_EQ(log.Count("DropVisual::DropVisual : no item type for power id 40"), 1);

    Pooled<Ball> ball;
    ball->type.type = 9;
    BallVisual visual(ball->id, nullptr);
    // An unknown type at construction falls back to state 0. Later on, an unknown type leaves the
    // state as it was, so -2 below keeps 3.
    EXPECT_EQ(visual.GetCurrentState(), 0);
    ball->type.type = 3;
    visual.SyncState();
    EXPECT_EQ(visual.GetCurrentState(), 3);
    ball->type.type = -2;
    visual.SyncState();
    EXPECT_EQ(visual.GetCurrentState(), 3);
}

TEST_F(Visuals, ADropItemRocksAtThreeTimesCosineOfFourTimesItsAge)
{
    Pooled<DropItem> item;
    item->powerId = 2;
    item->position = Vector3(7, 8, 0);
    DropVisual drop(item->id);
    ASSERT_NE(drop.GetModel(), nullptr);
    const float pi = 3.14159265f;
    // The rate is 3 * cos(4 * age): at pi/8 the cosine is 0, at pi/4 it is -1. One item ages
    // through all cases, so the ages must rise.
    const struct {
        float age, rate;
    } cases[] = {{0.0f, 3.0f}, {pi / 8, 0.0f}, {pi / 4, -3.0f}};
    RenderList list;
    for (const auto& c : cases) {
        // Bring the age to just below the case's, then one small step.
        const float step = 1e-4f;
        // Each pass advances by at most 0.01 and the last lands at age - step. The margin of two
        // steps keeps the remaining time positive and ends the loop despite rounding.
        while (drop.GetTime() + 2 * step < c.age)
            drop.Update(std::min(0.01f, c.age - step - drop.GetTime()), list);
        const float before = TurnAboutX(drop.GetModel());
        drop.Update(step, list);
        // The rate integrates to 0.75 * sin(4 * age), so the angle stays clear of the jump of
        // atan2 at pi.
        const float rate = (TurnAboutX(drop.GetModel()) - before) / step;
        EXPECT_NEAR(rate, c.rate, 0.02f) << c.age;
    }
    EXPECT_FLOAT_EQ(PositionOf(drop.GetModel()).x, 7.0f);
}

TEST_F(Visuals, AMissileBlendsFromItsBayOverItsFirstThreeTenths)
{
    Pooled<Projectile> missile(Projectile::Fire(Vector3(30, 0, 0), 1));
    ASSERT_NE(missile.object, nullptr);
    const Vector3 bay(0, 0, 0);
    QalProjectile visual(missile->id, std::make_unique<SceneNode>(), bay);
    RenderList list;
    // The blend is the time divided by 0.3, held at 1. After 0.1 s the missile is at x = 10, then
    // at 20, then on the projectile at 30.
    const float expected[] = {1.0f / 3, 2.0f / 3, 1.0f, 1.0f};
    for (float fraction : expected) {
        visual.Update(0.1f, list);
        EXPECT_NEAR(PositionOf(visual.GetModel()).x, 30.0f * fraction, 1e-3f) << fraction;
    }

    Pooled<Projectile> bullet(Projectile::Fire(Vector3(12, 5, 0), 2));
    // Without a bay there is no blend: the model is on the projectile from the first update, and
    // it turns by 2 per second.
    QalProjectile shot(bullet->id, std::make_unique<SceneNode>());
    bullet->position = Vector3(12, 9, 0);
    shot.Update(0.1f, list);
    EXPECT_FLOAT_EQ(PositionOf(shot.GetModel()).y, 9.0f);
    EXPECT_NEAR(TurnAboutX(shot.GetModel()), 0.2f, 1e-5f);
}

TEST_F(Visuals, AProjectileWithoutAModelIsLoggedAndDrawsNothing)
{
    Pooled<Projectile> bullet(Projectile::Fire(Vector3(1, 1, 0), 2));
    QalProjectile shot(bullet->id, nullptr);
    RenderList list;
    shot.Update(0.1f, list);
    EXPECT_TRUE(list.PreRenders().empty());
    EXPECT_EQ(log.Count("QalProjectile::QalProjectile m_pModel was not created..."), 1);
}

TEST_F(Visuals, ABallGrowsAndShrinksAtOnePerSecondWithoutOvershoot)
{
    Pooled<Ball> ball;
    const struct {
        float target;
        float sizes[6];
    } cases[] = {{1.4f, {1.1f, 1.2f, 1.3f, 1.4f, 1.4f, 1.4f}}, {0.6f, {0.9f, 0.8f, 0.7f, 0.6f, 0.6f, 0.6f}}};
    for (const auto& c : cases) {
        // The visual takes its starting size from the ball when it is built, so the size is set
        // back to 1 first.
        ball->size = 1.0f;
        BallVisual visual(ball->id, nullptr);
        ball->size = c.target;
        for (float size : c.sizes) {
            visual.SmoothSize(0.1f);
            EXPECT_NEAR(visual.GetSize(), size, 1e-5f);
        }
        // Exact equality holds because the last step lands on the target itself.
        EXPECT_EQ(visual.GetSize(), c.target);
    }
}

TEST_F(Visuals, ABallSpinsWithTheSquareOfItsSpeedAndShowsTheDrunkModelWhileCrazy)
{
    Pooled<Ball> ball;
    ball->position = Vector3(5, 6, 0);
    ball->velocity = Vector3(0, 0, 0);
    BallVisual visual(ball->id, std::make_unique<SceneNode>());
    SceneNode* model = visual.GetStateModel(0);
    ASSERT_NE(model, nullptr);
    RenderList list;
    visual.Update(0.5f, list, false);
    // A ball at rest does not spin even over half a second, so the next update's turn starts from
    // zero.
    EXPECT_FLOAT_EQ(TurnAboutX(model), 0.0f);
    EXPECT_FLOAT_EQ(PositionOf(model).y, 6.0f);
    EXPECT_EQ(list.PreRenders().size(), 1u);

    ball->velocity = Vector3(20, 0, 0);
    RenderList crazy;
    visual.Update(0.01f, crazy, true);
    // a = 400 * 0.01; the first turn is about x by a * 0.003.
    EXPECT_NEAR(TurnAboutX(model), 0.012f, 1e-4f);
    EXPECT_TRUE(visual.IsDrunkShown());
    ASSERT_EQ(crazy.PreRenders().size(), 2u);
    // The drunk model is drawn on top of the normal one, as the second entry, and does not replace
    // it.
    EXPECT_EQ(crazy.PreRenders()[1], visual.GetDrunkModel());
    RenderList sober;
    visual.Update(0.01f, sober, false);
    EXPECT_FALSE(visual.IsDrunkShown());
    EXPECT_EQ(sober.PreRenders().size(), 1u);
}

TEST_F(Visuals, AWaitingBallSitsAtItsLaunchPointOnThePad)
{
    Pooled<Ball> ball;
    ball->size = 1.0f;
    Pad pad;
    pad.position = Vector3(0, 2, 0);
    BallVisual visual(ball->id, nullptr);
    RenderList list;
    visual.UpdateOnPad(0.1f, list, pad);
    const Vector3 p = PositionOf(visual.GetStateModel(0));
    // Near x = 0 the ball sits at the pad's left end.
    EXPECT_FLOAT_EQ(p.x, -pad.GetHalfWidth());
    // The pad's height of 2 plus 1 for a ball of size 1.
    EXPECT_FLOAT_EQ(p.y, 3.0f);
    EXPECT_EQ(list.PreRenders().size(), 1u);
}
