/*
 * Checks where beams end when they ask for a target. While active and with balls in the list, the
 * targets hand out each ball's position minus the reference, in turn. Otherwise they draw a random
 * point below from the program's generator. The tests restart that generator and replay its draws
 * on a second one, so the order of draws matters.
 */
#include "core/Random.h"
#include "game/Ball.h"
#include "scene/BeamEmitter.h"
#include "scene/Lightning.h"
#include "view/visuals/GravityTargets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>
#include <utility>

namespace {

class GravityTargetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Random::Program().Restart();
        a.SetPosition(Vector3(10, 20, 0));
        b.SetPosition(Vector3(-4, 8, 0));
        targets.SetReference(Vector3(1, 2, 0));
    }
    Ball a, b;
    std::list<Ball*> balls;
    // Keeps hold of the list above, so later changes to balls are seen; balls must be declared
    // first.
    GravityTargets targets{balls};
};

TEST_F(GravityTargetsTest, ActiveTargetsWalkTheBallsInTurnRelativeToTheReference)
{
    balls = {&a, &b};
    targets.SetActive(true);
    Vector3 out;
    targets.Next(out);
    // (10, 20) minus the reference (1, 2).
    EXPECT_EQ(out, Vector3(9, 18, 0));
    targets.Next(out);
    EXPECT_EQ(out, Vector3(-5, 6, 0));
    targets.Next(out);
    EXPECT_EQ(out, Vector3(9, 18, 0));
    // A ball more or less starts the walk again at the first.
    targets.Next(out);
    balls.pop_front();
    targets.Next(out);
    EXPECT_EQ(out, Vector3(-5, 6, 0));
    // The state is unchanged since the restart, so walking the balls draws no random numbers.
    EXPECT_EQ(Random::Program().State(), 1u);
}

struct RandomCase {
    bool active;
    bool withBalls;
};

class GravityRandomTest : public GravityTargetsTest, public ::testing::WithParamInterface<RandomCase> {};

TEST_P(GravityRandomTest, OtherwiseTheEndIsARandomPointOneToTwoUnitsBelow)
{
    if (GetParam().withBalls)
        balls = {&a};
    targets.SetActive(GetParam().active);
    Random reference;
    for (int i = 0; i < 20; ++i) {
        Vector3 out, start(7, 7, 7);
        targets.Next(out, start);
        // The draws come in the order y, x, length. Three zeros give y = 0, x = -0.5 and length 1,
        // so the end is (-1, 0). No draw makes x exactly 0, so norm is never 0.
        const float y = -float(reference.Next() % 1000) * 0.001001f;
        const float x = float(reference.Next() % 1000) * 0.001001f - 0.5f;
        const float length = float(reference.Next() % 1000) * 0.001001f + 1.0f;
        const float norm = std::sqrt(x * x + y * y);
        EXPECT_NEAR(out.x, x / norm * length, 1e-5f);
        EXPECT_NEAR(out.y, y / norm * length, 1e-5f);
        EXPECT_EQ(out.z, 0.0f);
        EXPECT_LE(out.y, 0.0f);
        EXPECT_EQ(start, Vector3(7, 7, 7));
    }
}

INSTANTIATE_TEST_SUITE_P(States, GravityRandomTest,
                         ::testing::Values(RandomCase{false, true}, RandomCase{true, false}, RandomCase{false, false}));

TEST_F(GravityTargetsTest, ABeamAsksForEachOfItsEndsAtRegeneration)
{
    balls = {&a, &b};
    format::BeamEmitter description;
    description.beamCount = 2;
    description.lineCount = 4;
    auto provider = std::make_unique<GravityTargets>(balls);
    provider->SetActive(true);
    provider->SetReference(Vector3(1, 2, 0));
    // The provider moves into the beam, so it is set up beforehand.
    Lightning pulled(description, std::move(provider));
    pulled.Update(0.01f);
    EXPECT_EQ(pulled.Beam(0).end, Vector3(9, 18, 0));
    EXPECT_EQ(pulled.Beam(1).end, Vector3(-5, 6, 0));
    EXPECT_EQ(pulled.Beam(1).lines.back().point, Vector3(-5, 6, 0));
}

} // namespace
