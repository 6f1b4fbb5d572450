/*
 * Runs effect instances by hand with fixed time steps and checks when they end and what they draw.
 * An instance is started once and then updated until Update returns false; the running list
 * deletes it at that point. The text offsets and the random numbers come from state shared by the
 * whole program, so the tests that depend on them set it first. The time steps are mostly binary
 * fractions, so the counted updates come out exact.
 */
#include "core/Random.h"
#include "render/RenderList.h"
#include "scene/SceneNode.h"
#include "scene/TextObject.h"
#include "view/visuals/DebrisInstance.h"
#include "view/visuals/EffectInstances.h"
#include "view/visuals/FloatingTextInstance.h"
#include "view/visuals/TimedModelInstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Counts its updates and finishes after a set number.
class CountedInstance : public EffectInstance {
public:
    CountedInstance(int updates, std::vector<int>& log, int name) : m_left(updates), m_log(log), m_name(name) {}
    // The negative name marks the deletion, so the log shows when an instance died relative to the
    // updates of the others.
    ~CountedInstance() override { m_log.push_back(-m_name); }
    bool Update(float, RenderList&) override
    {
        m_log.push_back(m_name);
        // Counts down first, so an instance made with 1 is finished by its very first update.
        return --m_left > 0;
    }
    bool Start(const Vector3&, const Vector3&) override { return true; }

private:
    int m_left;
    // A reference to the test's own vector, so instances must be gone from the shared list before
    // that vector ends.
    std::vector<int>& m_log;
    int m_name;
};

} // namespace

TEST(EffectInstancesTest, FinishedInstancesAreDeletedAndTheWalkGoesOn)
{
    EffectInstances& running = EffectInstances::Get();
    // The list is shared by all tests in the program, so leftovers are removed first.
    running.Clear();
    std::vector<int> log;
    running.Add(std::make_unique<CountedInstance>(1, log, 1));
    running.Add(std::make_unique<CountedInstance>(2, log, 2));
    // A null instance must neither be counted nor stop the walk.
    running.Add(nullptr);
    running.Add(std::make_unique<CountedInstance>(1, log, 3));
    RenderList list;
    running.Update(0.1f, list);
    // Instance 1 ends and is deleted before 2 is updated; 2 has one update left; 3 is still
    // reached and ends as well.
    EXPECT_EQ(log, (std::vector<int>{1, -1, 2, 3, -3}));
    EXPECT_EQ(running.Count(), 1u);
    // Clear deletes instance 2 although it is unfinished, and does so while the log still exists.
    running.Clear();
    EXPECT_EQ(log.back(), -2);
    EXPECT_EQ(running.Count(), 0u);
}

TEST(TimedModelInstanceTest, DrawnWhileTimeIsLeftAndTurnedAlongItsDirection)
{
    auto owned = std::make_unique<SceneNode>();
    // Taken before the move; the pointer stays good as long as the instance owns the node.
    SceneNode* node = owned.get();
    TimedModelInstance instance(std::move(owned), 1.0f);
    ASSERT_TRUE(instance.Start(Vector3(4, 5, 6), Vector3(1, 0, 0)));
    // +y along +x: a quarter turn clockwise about z.
    const float* m = node->GetMatrix().m;
    EXPECT_NEAR(m[4], 1.0f, 1e-6f);
    EXPECT_NEAR(m[5], 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m[12], 4.0f);
    EXPECT_FLOAT_EQ(m[14], 6.0f);

    RenderList list;
    EXPECT_TRUE(instance.Update(0.5f, list));
    EXPECT_EQ(list.PreRenders().size(), 1u);
    // 1.0 - 0.5 - 0.5 leaves no time, so this update reports the end and draws nothing; the list
    // still holds the one earlier entry.
    EXPECT_FALSE(instance.Update(0.5f, list));
    EXPECT_EQ(list.PreRenders().size(), 1u);

    // Without a model it runs its time and draws nothing.
    TimedModelInstance empty(nullptr, 0.3f);
    ASSERT_TRUE(empty.Start(Vector3(), Vector3(0, 1, 0)));
    RenderList other;
    // 0.3 - 0.25 leaves 0.05, so it goes on; the next step uses up the rest.
    EXPECT_TRUE(empty.Update(0.25f, other));
    EXPECT_FALSE(empty.Update(0.25f, other));
    EXPECT_TRUE(other.PreRenders().empty());
}

TEST(FloatingTextInstanceTest, TextsTakeTheThreeHeightsInTurn)
{
    FloatingTextInstance::OffsetCounter() = 0;
    TextObject layer;
    // The steps are 25 apart: -32 + 25 * (count % 3). The fourth text wraps round to the first
    // height.
    const float expected[] = {-32.0f, -7.0f, 18.0f, -32.0f};
    for (float offset : expected) {
        FloatingTextInstance text("x", &layer);
        ASSERT_TRUE(text.Start(Vector3(100, 200, 0), Vector3(0, 1, 0)));
        EXPECT_FLOAT_EQ(text.GetY(), 200.0f + offset);
        EXPECT_FLOAT_EQ(text.GetX(), 100.0f);
    }
}

TEST(FloatingTextInstanceTest, DriftsAndFadesOverItsLastHalfSecond)
{
    // A counter of 1 selects the middle height, -7, which the expected y below starts from.
    FloatingTextInstance::OffsetCounter() = 1;
    TextObject layer;
    FloatingTextInstance text("Extra life", &layer);
    ASSERT_TRUE(text.Start(Vector3(10, 50, 0), Vector3()));
    RenderList list;
    std::vector<bool> running;
    // Collects results up to and including the first false. The limit of 20 keeps a text that
    // never ends from hanging the test.
    while (running.size() < 20 && (running.empty() || running.back()))
        running.push_back(text.Update(0.25f, list));
    ASSERT_EQ(running.size(), 8u);
    EXPECT_FALSE(running.back());
    const auto& entries = layer.Entries();
    // Eight draws for eight updates: the text is drawn even in the update that reports its end. At
    // that last draw 0.25 of the fading half second is left, and 255 * 0.25 / 0.5 = 127.5 is cut
    // to 127.
    ASSERT_EQ(entries.size(), 8u);
    for (size_t i = 0; i < entries.size(); ++i) {
        // Seven plain draws (life 2.0 down to 0.5), then one at 127.
        EXPECT_EQ(entries[i].colour.a, i < 7 ? 255 : 127) << i;
        EXPECT_EQ(entries[i].text, "Extra life");
        // The text moves before it is drawn, hence i + 1. The steps amount to 5 units a second in
        // x and 10 in y.
        EXPECT_FLOAT_EQ(entries[i].x, 10.0f + 1.25f * float(i + 1));
        EXPECT_FLOAT_EQ(entries[i].y, 50.0f - 7.0f + 2.5f * float(i + 1));
    }
}

TEST(DebrisInstanceTest, FliesAlongItsDirectionFallsAndShrinksForOneSecond)
{
    // Start draws the spin from this generator, so the seed has to be set before it.
    Random::Program().Restart(1);
    auto owned = std::make_unique<SceneNode>();
    SceneNode* node = owned.get();
    DebrisInstance debris(std::move(owned));
    ASSERT_TRUE(debris.Start(Vector3(5, 10, 0), Vector3(1, 0, 0)));
    // Draws 41, 18467, 6334 fill z, y, x.
    EXPECT_NEAR(debris.GetSpin().z, (41 * 0.001001f - 0.5f) * 10, 1e-4f);
    // Only the last three digits count: 18467 gives 467, and (0.467467 - 0.5) * 10 is about
    // -0.325. Spins lie between about -5 and 5.
    EXPECT_NEAR(debris.GetSpin().y, (467 * 0.001001f - 0.5f) * 10, 1e-4f);
    EXPECT_NEAR(debris.GetSpin().x, (334 * 0.001001f - 0.5f) * 10, 1e-4f);

    RenderList list;
    int updates = 0;
    float vy = 0, y = 10;
    while (debris.Update(0.125f, list)) {
        ++updates;
        // Speed changes before position, in the same order as the debris does it; the other order
        // would give a different height at every step.
        vy -= 0.125f * DebrisInstance::kGravity;
        y += vy * 0.125f;
        EXPECT_NEAR(debris.GetPosition().x, 5.0f + 30.0f * 0.125f * float(updates), 1e-3f);
        EXPECT_NEAR(debris.GetPosition().y, y, 1e-3f);
        // The scale equals the life left, 0.875 after the first step.
        EXPECT_FLOAT_EQ(node->GetScale(), debris.GetLife());
        // Tumbling keeps the rotation a rotation.
        const float* m = node->GetMatrix().m;
        EXPECT_NEAR(m[0] * m[0] + m[1] * m[1] + m[2] * m[2], 1.0f, 1e-5f);
        ASSERT_LT(updates, 20);
    }
    // The life of 1.0 lasts eight steps of 0.125. The eighth returns false, so the loop does not
    // count it and nothing is drawn for it.
    EXPECT_EQ(updates, 7);
    EXPECT_EQ(list.PreRenders().size(), 7u);
}

TEST(DebrisInstanceTest, DirectionPointsFromTheBrickToTheBallInThePlane)
{
    struct Case {
        Vector3 brick, ball, expected;
    };
    // The ball's z of 3 is ignored in the first case. In the second the offset (-3, 4) has length
    // 5, which gives (-0.6, 0.8).
    const Case cases[] = {
        {Vector3(10, 10, 0), Vector3(12, 10, 3), Vector3(1, 0, 0)},
        {Vector3(10, 10, 0), Vector3(7, 14, 0), Vector3(-0.6f, 0.8f, 0)},
        // A ball at the brick's centre has no direction: straight up.
        {Vector3(10, 10, 0), Vector3(10, 10, 0), Vector3(0, 1, 0)},
        {Vector3(10, 10, 0), Vector3(10, 10, -4), Vector3(0, 1, 0)},
    };
    for (const Case& c : cases) {
        const Vector3 d = DebrisInstance::DirectionAway(c.brick, c.ball);
        EXPECT_NEAR(d.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(d.y, c.expected.y, 1e-6f);
        EXPECT_EQ(d.z, 0.0f);
    }
}
