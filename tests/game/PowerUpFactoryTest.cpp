/*
 * Checks how power-ups are picked, dropped, named and built, against fixed tables and a
 * predictable run of random numbers. The drawing tests restart the program-wide generator first,
 * because its state is shared by the whole test program. Many then step a second generator from
 * the same state in parallel, which predicts both the result and how many numbers the factory
 * used. The time since the last drop is shared too, so a test writes it before asking for a drop.
 * Built powers are turned into text, so that one string comparison covers a whole table row.
 */
#include "core/Random.h"
#include "game/PowerUp.h"
#include "game/PowerUpBalls.h"
#include "game/PowerUpFactory.h"
#include "game/PowerUpGameEffects.h"
#include "game/PowerUpPad.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <set>

namespace {

// A fresh program-wide generator: the run of a new program.
class FreshRandom : public ::testing::Test {
protected:
    // Restarting without an argument sets the state to 1, so results don't depend on which tests
    // ran before.
    void SetUp() override { Random::Program().Restart(); }
    static int Peek()
    {
        // Works on a second generator set to the same state, so looking ahead leaves the program's
        // own sequence where it was.
        Random probe;
        probe.Restart(Random::Program().State());
        return probe.Next();
    }
};

using PowerUpRandom = FreshRandom;

TEST_F(PowerUpRandom, SequenceOfANewProgram)
{
    // The worked numbers in the tests below start from this sequence: the first draw is 41, the
    // second 18467. A change in the generator would break them too.
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int value : expected)
        EXPECT_EQ(Random::Program().Next(), value);
}

TEST_F(PowerUpRandom, RandomPowerPicksFromFourteen)
{
    // 41 % 14 = 13, 18467 % 14 = 1, 6334 % 14 = 6, 26500 % 14 = 12, 19169 % 14 = 3.
    const int expected[] = {30, 8, 14, 27, 11};
    // Each pick must use exactly one number. With a second draw per pick, the next id would come
    // from 6334 instead of 18467.
    for (int id : expected)
        EXPECT_EQ(PowerUpFactory::GetRandomPowerId(), id);
    // In ascending order these are the slots the remainder picks from: slot 13 is 30, slot 1 is 8,
    // slot 6 is 14. Comparing whole sets catches both an id that should not appear and one that
    // never does. The sequence is fixed, so 2000 picks give the same outcome on each run.
    const std::set<int> allowed{1, 8, 9, 11, 12, 13, 14, 15, 21, 22, 24, 26, 27, 30};
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(PowerUpFactory::GetRandomPowerId());
    EXPECT_EQ(seen, allowed);
}

TEST_F(PowerUpRandom, RandomPowerItemResolvesWithOneDraw)
{
    std::unique_ptr<PowerUp> power(PowerUpFactory::GetPowerInstance(POWER_RANDOM_POWER));
    // The first draw picks 30, the droid: a game effect with 20 s of droid time.
    auto* effect = dynamic_cast<GameEffectPower*>(power.get());
    // A wrong type or a missing power gives null here, and the test must stop before reading
    // droidTime through it.
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->droidTime, 20.0f);
    // The second number of the sequence comes next, which proves that resolving the random item
    // used just the first.
    EXPECT_EQ(Random::Program().Next(), 18467);
}

// One row of the drop ladder: times from `from` up to below `to` draw one
// number and drop when it is a multiple of `chance`.
struct LadderRow {
    float time;
    int chance; // 1: always
    // Whether a drop sets the time back to 0. Without it the time stays as it was, even after a
    // drop.
    bool restarts;
    // The drop is certain, yet one number is still drawn and thrown away before the one that picks
    // the id.
    bool extraDraw;
};
// FreshRandom already brings in testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second copy of that base.
class DropLadder : public FreshRandom, public ::testing::WithParamInterface<LadderRow> {
protected:
    // Draws from the program's generator until its next number does (or does
    // not) give a drop on this row.
    void SeekChance(bool drop)
    {
        const int chance = GetParam().chance;
        // A remainder by 1 is 0 for any number, so seeking a miss on such a row would never end.
        if (chance == 1)
            return;
        // Stops with the wanted number still undrawn, so the factory itself draws it as its
        // chance.
        while ((Peek() % chance == 0) != drop)
            Random::Program().Next();
    }
};

TEST_P(DropLadder, DropsWithTheRowsChance)
{
    const LadderRow row = GetParam();
    SeekChance(true);
    PowerUpFactory::TimeSinceDrop() = row.time;
    Random expected;
    // The state is copied after the seek and before the factory call, so both generators start
    // from the same number.
    expected.Restart(Random::Program().State());
    // A certain row without the extra draw, such as 11.0 s, skips this and uses its first number
    // for the id. The 10.0 s row uses its second.
    if (row.chance != 1 || row.extraDraw)
        expected.Next(); // the chance, or the unused number
    // The remainder is 0 to 30, so the id is 1 to 31 and can't be mistaken for the 0 that means no
    // drop.
    const int id = expected.Next() % 31 + 1;
    EXPECT_EQ(PowerUpFactory::GetDropId(), id);
    // Equal states show that the factory drew as many numbers as predicted, which the id alone
    // would not prove.
    EXPECT_EQ(Random::Program().State(), expected.State());
    EXPECT_FLOAT_EQ(PowerUpFactory::TimeSinceDrop(), row.restarts ? 0.0f : row.time);
}

// The rows that may miss.
class DropLadderMiss : public DropLadder {};

// A miss costs one number, gives id 0 and leaves the time alone even on the rows that restart it
// after a drop.
TEST_P(DropLadderMiss, LeavesTheTimeRunning)
{
    const LadderRow row = GetParam();
    SeekChance(false);
    PowerUpFactory::TimeSinceDrop() = row.time;
    Random expected;
    expected.Restart(Random::Program().State());
    expected.Next();
    EXPECT_EQ(PowerUpFactory::GetDropId(), 0);
    EXPECT_EQ(Random::Program().State(), expected.State());
    EXPECT_FLOAT_EQ(PowerUpFactory::TimeSinceDrop(), row.time);
}

// Values close to a step, such as 1.49 and 1.5 or 2.49 and 2.5, pin down where the chance changes
// and that the lower limit belongs to the new step. The chance is not steady: it falls from 1 in 6
// to 1 in 9 at 2.5 s, then climbs to 1 in 2 at 9 s. From 2.5 s on, a drop also restarts the time.
const LadderRow kChanceRows[] = {
    {1.0f, 6, false, false}, {1.49f, 6, false, false}, {1.5f, 8, false, false}, {2.49f, 8, false, false},
    {2.5f, 9, true, false},  {3.0f, 8, true, false},   {4.5f, 7, true, false},  {5.0f, 6, true, false},
    {6.0f, 5, true, false},  {7.9f, 4, true, false},   {8.0f, 3, true, false},  {9.0f, 2, true, false},
};
const LadderRow kCertainRows[] = {
    {10.0f, 1, true, true}, {10.5f, 1, true, true}, {11.0f, 1, true, false}, {12.0f, 1, true, false}};

INSTANTIATE_TEST_SUITE_P(Chance, DropLadder, ::testing::ValuesIn(kChanceRows));
INSTANTIATE_TEST_SUITE_P(Certain, DropLadder, ::testing::ValuesIn(kCertainRows));
// The miss test gets only the chance rows, because a certain row has no number that misses.
INSTANTIATE_TEST_SUITE_P(Chance, DropLadderMiss, ::testing::ValuesIn(kChanceRows));

TEST_F(PowerUpRandom, DropLadderFromAFreshGenerator)
{
    PowerUpFactory::TimeSinceDrop() = 0.5f;
    EXPECT_EQ(PowerUpFactory::GetDropId(), 0);
    EXPECT_EQ(Random::Program().State(), 1u); // nothing drawn
    EXPECT_FLOAT_EQ(PowerUpFactory::TimeSinceDrop(), 0.5f);

    PowerUpFactory::TimeSinceDrop() = 12.0f;
    EXPECT_EQ(PowerUpFactory::GetDropId(), 11); // 41 % 31 + 1: MiniPad
    EXPECT_FLOAT_EQ(PowerUpFactory::TimeSinceDrop(), 0.0f);

    Random::Program().Restart();
    PowerUpFactory::TimeSinceDrop() = 10.5f;
    EXPECT_EQ(PowerUpFactory::GetDropId(), 23); // 41 unused, 18467 % 31 + 1: LargeBall
    EXPECT_FLOAT_EQ(PowerUpFactory::TimeSinceDrop(), 0.0f);

    // 1.2 s: 41 % 6 misses, and six draws later 11478 % 6 hits; the time runs on.
    Random::Program().Restart();
    PowerUpFactory::TimeSinceDrop() = 1.2f;
    int draws = 0;
    int id = 0;
    // Neither a miss nor a hit changes the time at 1.2 s, so the loop can ask again without
    // setting it. The numbers 41, 18467, 6334, 26500, 19169 and 15724 leave remainders 5, 5, 4, 4,
    // 5 and 4 by 6.
    while ((id = PowerUpFactory::GetDropId()) == 0)
        ++draws;
    EXPECT_EQ(draws, 6);
    // 29358 is 947 * 31 + 1, so the id is 2.
    EXPECT_EQ(id, 29358 % 31 + 1);
    EXPECT_FLOAT_EQ(PowerUpFactory::TimeSinceDrop(), 1.2f);
}

struct NameCase {
    const char* name;
    int id;
};
class PowerNames : public ::testing::TestWithParam<NameCase> {};

// Lookup respects letter case and trailing spaces. A name that matches nothing, the empty one
// included, gives 32.
TEST_P(PowerNames, AreComparedExactly)
{
    EXPECT_EQ(PowerUpFactory::GetPowerId(GetParam().name), GetParam().id);
}

// The exact name "Random" is left out, since looking it up rolls a drop and so has no fixed id.
INSTANTIATE_TEST_SUITE_P(
    Table, PowerNames,
    ::testing::Values(NameCase{"ExtraLife", 2}, NameCase{"PadNormalBallSpawner", 1},
                      NameCase{"InvertControlPowerUp", 7}, NameCase{"NormalPad", 10},
                      NameCase{"FlameThrower", 21}, NameCase{"Droid", 30}, NameCase{"Random power", 31},
                      NameCase{"extralife", 32}, NameCase{"EXTRALIFE", 32}, NameCase{"", 32},
                      NameCase{"Random ", 32}, NameCase{"random", 32}));

TEST(PowerNames, EveryNameGivesBackItsId)
{
    // Starts at 1 because the name of id 0 is "Random", which would roll a drop instead of giving
    // back 0.
    for (int id = 1; id < POWER_NAME_COUNT; ++id)
        EXPECT_EQ(PowerUpFactory::GetPowerId(PowerUpFactory::GetPowerName(id)), id) << id;
    EXPECT_STREQ(PowerUpFactory::GetPowerName(0), "Random");
    // Ids outside the table, above or below, give an empty string and not null, which EXPECT_STREQ
    // would tell apart.
    EXPECT_STREQ(PowerUpFactory::GetPowerName(32), "");
    EXPECT_STREQ(PowerUpFactory::GetPowerName(-1), "");
}

TEST_F(PowerUpRandom, RandomNameNeverGivesElectroOrInvert)
{
    int none = 0;
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) {
        // A drop at this time sets it back to 0, where nothing is drawn, so it has to be set again
        // on each round.
        PowerUpFactory::TimeSinceDrop() = 12.0f;
        Random expected;
        expected.Restart(Random::Program().State());
        const int drawn = expected.Next() % 31 + 1;
        const int id = PowerUpFactory::GetPowerId("Random");
        // An excluded id is not drawn again but becomes 0, no drop. A first draw of 41 gives 11
        // and passes through.
        EXPECT_EQ(id, drawn == 3 || drawn == 7 ? 0 : drawn);
        if (id == 0)
            ++none;
        seen.insert(id);
    }
    EXPECT_GT(none, 0);
    EXPECT_EQ(seen.count(3), 0u);
    EXPECT_EQ(seen.count(7), 0u);
    EXPECT_EQ(seen.size(), 30u); // 1..31 without 3 and 7, and 0
}

TEST(PowerInstances, IdsWithoutPowerGiveNoneAndUnknownOnesALogLine)
{
    LogCapture log;
    // Id 0 also has no power but is a known id, so it must stay silent. The three unknown ids
    // below add one log line each.
    EXPECT_EQ(PowerUpFactory::GetPowerInstance(0), nullptr);
    EXPECT_EQ(log.Count("PowerUpFactory::GetPowerInstance : power not found!"), 0);
    EXPECT_EQ(PowerUpFactory::GetPowerInstance(32), nullptr);
    EXPECT_EQ(PowerUpFactory::GetPowerInstance(-3), nullptr);
    EXPECT_EQ(PowerUpFactory::GetPowerInstance(1000), nullptr);
    EXPECT_EQ(log.Count("PowerUpFactory::GetPowerInstance : power not found!"), 3);
    // Id 31 resolves by a random draw, but as only the presence of a power is checked, the
    // generator's state doesn't matter here.
    for (int id = 1; id <= 31; ++id) {
        std::unique_ptr<PowerUp> power(PowerUpFactory::GetPowerInstance(id));
        EXPECT_NE(power, nullptr) << id;
    }
}

// Every field of a power, by its type, so a table row that changes any value shows.
std::string Describe(const PowerUp* power)
{
    // The expected texts rely on the stream's default format: flags print as 0 or 1 and floats
    // with at most six significant digits, so 0.3f reads 0.3. A type not handled below reads
    // "unknown" and fails the comparison.
    std::ostringstream out;
    if (!power)
        return "none";
    if (auto* p = dynamic_cast<const GameEffectPower*>(power))
        out << "effect lives=" << p->lives << " electro=" << p->electro << " score=" << p->score
            << " speed=" << p->speedChange << " barrier=" << p->barrier << " crazy=" << p->crazyTime
            << " timeScale=" << p->timeScale << " droid=" << p->droidTime;
    else if (auto* p = dynamic_cast<const PadPower*>(power))
        out << "pad width=" << p->widthChange << " ammo=" << p->ammunition << " weapon=" << p->weapon
            << " magnet=" << p->magnet << " gravity=" << p->gravity << " interval=" << p->fireInterval
            << " reset=" << p->reset;
    else if (auto* p = dynamic_cast<const BallTypePower*>(power))
        out << "balltype type=" << p->type << " after=" << p->afterType << " damage=" << p->damage
            << " afterDamage=" << p->afterDamage << " indestructible=" << p->breaksIndestructible
            << " bounces=" << p->bounces << " explodes=" << p->explodes;
    else if (auto* p = dynamic_cast<const BallSizePower*>(power))
        out << "ballsize factor=" << p->sizeFactor;
    else if (auto* p = dynamic_cast<const BallSpawnerPower*>(power))
        out << "spawner onPad=" << p->onPad;
    else if (auto* p = dynamic_cast<const NormalBallPower*>(power))
        out << "normalball " << Describe(&p->normalType);
    else if (dynamic_cast<const MultiBallPower*>(power))
        out << "multiball";
    else if (dynamic_cast<const InvertControlPower*>(power))
        out << "invert";
    else
        out << "unknown";
    return out.str();
}

TEST_F(FreshRandom, EveryIdMakesItsPowerWithItsParameters)
{
    // The position in the table is the id, so the order of the rows must not change.
    const char* const expected[33] = {
        "none", // 0: the random drop asks for a drop, carries none
        "spawner onPad=1",
        "effect lives=1 electro=0 score=0 speed=0 barrier=0 crazy=0 timeScale=0 droid=0",
        "effect lives=0 electro=4000 score=0 speed=0 barrier=0 crazy=0 timeScale=0 droid=0",
        "effect lives=0 electro=0 score=10000 speed=0 barrier=0 crazy=0 timeScale=0 droid=0",
        "effect lives=0 electro=0 score=0 speed=20 barrier=0 crazy=0 timeScale=0 droid=0",
        "effect lives=0 electro=0 score=0 speed=-20 barrier=0 crazy=0 timeScale=0 droid=0",
        "invert",
        "multiball",
        "pad width=1.75 ammo=0 weapon=0 magnet=0 gravity=0 interval=0 reset=0",
        "pad width=0 ammo=0 weapon=0 magnet=0 gravity=0 interval=0 reset=1",
        "pad width=-1.75 ammo=0 weapon=0 magnet=0 gravity=0 interval=0 reset=0",
        "pad width=0 ammo=3 weapon=1 magnet=0 gravity=0 interval=0.3 reset=0",
        "pad width=0 ammo=25 weapon=2 magnet=0 gravity=0 interval=0.1 reset=0",
        "pad width=0 ammo=0 weapon=0 magnet=1 gravity=0 interval=0 reset=0",
        "pad width=0 ammo=0 weapon=0 magnet=0 gravity=1 interval=0 reset=0",
        "normalball balltype type=0 after=0 damage=1 afterDamage=1 indestructible=0 bounces=1 explodes=0",
        "balltype type=1 after=2 damage=10 afterDamage=1 indestructible=0 bounces=1 explodes=1",
        "balltype type=3 after=3 damage=1000 afterDamage=1000 indestructible=1 bounces=1 explodes=0",
        "balltype type=5 after=6 damage=1000 afterDamage=1 indestructible=0 bounces=0 explodes=0",
        "spawner onPad=0",
        "pad width=0 ammo=60 weapon=3 magnet=0 gravity=0 interval=0.02 reset=0",
        "effect lives=0 electro=0 score=0 speed=0 barrier=1 crazy=0 timeScale=0 droid=0",
        "ballsize factor=1.4",
        "effect lives=0 electro=0 score=0 speed=0 barrier=0 crazy=10 timeScale=0 droid=0",
        "ballsize factor=-1.4",
        "effect lives=0 electro=0 score=0 speed=0 barrier=0 crazy=0 timeScale=0.25 droid=0",
        "effect lives=0 electro=0 score=0 speed=0 barrier=0 crazy=0 timeScale=2 droid=0",
        "effect lives=0 electro=0 score=20000 speed=0 barrier=0 crazy=0 timeScale=0 droid=0",
        "effect lives=0 electro=0 score=50000 speed=0 barrier=0 crazy=0 timeScale=0 droid=0",
        "effect lives=0 electro=0 score=0 speed=0 barrier=0 crazy=0 timeScale=0 droid=20",
        // 31: the first draw of a new program picks 30
        "effect lives=0 electro=0 score=0 speed=0 barrier=0 crazy=0 timeScale=0 droid=20",
        "none", // 32: no power
    };
    // Id 31 must meet the first number of the sequence, 41, whose remainder by 14 is 13, the
    // droid. This therefore also fails if building a lower id draws a number.
    for (int id = 0; id <= 32; ++id) {
        std::unique_ptr<PowerUp> power(PowerUpFactory::GetPowerInstance(id));
        EXPECT_EQ(Describe(power.get()), expected[id]) << id;
    }
}

} // namespace
