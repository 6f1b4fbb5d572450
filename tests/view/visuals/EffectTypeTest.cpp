/*
 * Tests the table that maps effect ids to effect types, and the lists of ids that start effects
 * from it. The fixed sound and particle types are placed in one shared table, loading an id moves
 * a type to another entry, and a list looks its ids up there when it starts them. Started
 * instances go into the shared running list. Tests that change these shared objects use the
 * fixture, which puts the table back and empties the running list afterwards.
 */
#include "core/Random.h"
#include "core/XMLNode.h"
#include "render/RenderList.h"
#include "view/visuals/EffectInstances.h"
#include "view/visuals/EffectType.h"
#include "view/visuals/EffectTypeList.h"
#include "view/visuals/EffectTypeRegistry.h"
#include "view/visuals/ParticleEffectType.h"
#include "view/visuals/PresentationTables.h"
#include "view/visuals/SoundEffectType.h"
#include "view/visuals/TimedModelInstance.h"

#include "game/LogCapture.h"
#include "view/visuals/VisualsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using visuals_test::Parse;

// Loads `id` into a table type from a one-element document.
bool LoadId(EffectType& type, unsigned id)
{
    // The result is that of Load, which is true even when the id is refused; callers have to look
    // at the type's id to see what happened.
    auto doc = Parse("<xml><e id=" + std::to_string(id) + " /></xml>");
    return type.Load("e", doc.get());
}

// Builds the tables before each test and restores them after it, since they outlive the tests.
class EffectTypeTable : public ::testing::Test {
protected:
    void SetUp() override { BuildPresentationTables(); }
    // Every table entry i holds the type with id i, as after start-up.
    void TearDown() override
    {
        // Loading an id swaps two types, so going through the ids in rising order settles one
        // entry at a time. A later swap does not touch an entry already settled.
        for (int i = 0; i < SoundEffectType::kCount; ++i)
            LoadId(*SoundEffectType::Get(i), unsigned(i));
        for (int i = 0; i < ParticleEffectType::kCount; ++i)
            LoadId(*ParticleEffectType::Get(i), unsigned(i + 64));
        // Stops a test's changes from leaking unnoticed into the next one.
        for (unsigned i = 0; i < EffectType::kTableSize; ++i)
            ASSERT_EQ(EffectType::At(i)->GetId(), i);
        EffectInstances::Get().Clear();
    }
};

} // namespace

TEST_F(EffectTypeTable, FixedTablesFillTheTableSoundsFirst)
{
    struct Case {
        unsigned id;
        EffectType* expected;
    };
    // The first and last entry of each fixed table, the first id past the end, and one too large
    // for a signed int.
    const Case cases[] = {{0, SoundEffectType::Get(0)},
                          {63, SoundEffectType::Get(63)},
                          {64, ParticleEffectType::Get(0)},
                          {127, ParticleEffectType::Get(63)},
                          {128, nullptr},
                          {4000000000u, nullptr}};
    for (const Case& c : cases) {
        // Find searches by the id a type carries and At by position. The two agree here because
        // every type still sits at its own id.
        EXPECT_EQ(EffectType::Find(c.id), c.expected) << c.id;
        EXPECT_EQ(EffectType::At(c.id), c.expected) << c.id;
    }
    EXPECT_EQ(SoundEffectType::Get(64), nullptr);
    EXPECT_EQ(ParticleEffectType::Get(-1), nullptr);
}

TEST_F(EffectTypeTable, LoadingAnotherIdSwapsTheEntriesAndBothIds)
{
    ParticleEffectType& particle = *ParticleEffectType::Get(0);
    SoundEffectType& sound = *SoundEffectType::Get(5);
    // Before this, entry 5 holds the sound and entry 64 the particle type; taking 5 frees 64.
    ASSERT_TRUE(LoadId(particle, 5));
    EXPECT_EQ(EffectType::At(5), &particle);
    EXPECT_EQ(EffectType::At(64), &sound);
    EXPECT_EQ(particle.GetId(), 5u);
    // The moved type takes the freed id, so no two types share one.
    EXPECT_EQ(sound.GetId(), 64u);
    EXPECT_EQ(EffectType::Find(5), &particle);
    EXPECT_EQ(EffectType::Find(64), &sound);

    // The ids the types already carry change nothing.
    ASSERT_TRUE(LoadId(particle, 5));
    ASSERT_TRUE(LoadId(sound, 64));
    EXPECT_EQ(EffectType::At(5), &particle);
    EXPECT_EQ(EffectType::At(64), &sound);
}

TEST_F(EffectTypeTable, AnIdOutsideTheTableIsRefusedAndTheOldOneKept)
{
    LogCapture log;
    SoundEffectType& sound = *SoundEffectType::Get(7);
    for (unsigned id : {128u, 500u}) {
        // A refused id does not make loading fail. The type keeps its id and its entry, and only
        // the log tells of it.
        ASSERT_TRUE(LoadId(sound, id));
        EXPECT_EQ(sound.GetId(), 7u);
        EXPECT_EQ(EffectType::At(7), &sound);
        EXPECT_EQ(EffectType::Find(id), nullptr);
    }
    EXPECT_EQ(log.Count("EffectType::Load : effect '' cannot take id 128, keeping id 7"), 1);
}

TEST_F(EffectTypeTable, ATypeOutsideTheTableCannotTakeAnEntry)
{
    // Only the fixed tables fit; one more type stays out of the table.
    LogCapture log;
    ParticleEffectType extra;
    // With all 128 entries taken, a new type gets an id past the end and no slot.
    EXPECT_GE(extra.GetId(), 128u);
    EXPECT_EQ(EffectTypeRegistry::Global().SlotOf(&extra), -1);
    const unsigned own = extra.GetId();
    ASSERT_TRUE(LoadId(extra, 3));
    EXPECT_EQ(extra.GetId(), own);
    // The sound type stays at entry 3: a type without an entry has none to offer in exchange.
    EXPECT_EQ(EffectType::At(3), SoundEffectType::Get(3));
}

TEST(EffectTypeRegistryTest, RemovingATypeClearsEveryEntryThatHoldsIt)
{
    // The shared table is filled first, so that a and b find no free entry there and take ids past
    // its end.
    BuildPresentationTables();
    ParticleEffectType a, b;
    // A separate table, so the entries made here leave the shared one alone.
    EffectTypeRegistry table;
    ASSERT_TRUE(table.Enter(3, &a));
    // The same type is entered twice on purpose: Remove has to go through the whole table and not
    // stop at the first match.
    ASSERT_TRUE(table.Enter(9, &a));
    ASSERT_TRUE(table.Enter(4, &b));
    EXPECT_FALSE(table.Enter(128, &b));
    // Found by the id the type carries, although it sits at 3 and 9.
    EXPECT_EQ(table.Find(a.GetId()), &a);
    table.Remove(&a);
    EXPECT_EQ(table.At(3), nullptr);
    EXPECT_EQ(table.At(9), nullptr);
    EXPECT_EQ(table.At(4), &b);
    EXPECT_EQ(table.Find(a.GetId()), nullptr);
    EXPECT_EQ(table.At(128), nullptr);
}

TEST(EffectTypeListTest, ReadsOnlyEffectIdChildrenAndWritesThemBack)
{
    // The element named other also carries an effectId, so this shows that the reader goes by the
    // element's name.
    auto doc = Parse("<xml><k><effectIds><effectId effectId=3 /><other effectId=9 /><effectId effectId=70 />"
                     "</effectIds></k></xml>");
    EffectTypeList list;
    // Load has to replace what is in the list; if it appended, the size below would be 3.
    list.Add(1);
    ASSERT_TRUE(list.Load("k", doc.get()));
    ASSERT_EQ(list.GetIds().size(), 2u);
    EXPECT_EQ(list.GetIds()[0].GetId(), 3u);
    EXPECT_EQ(list.GetIds()[1].GetId(), 70u);

    // Saves into a new document and loads that again, so writer and reader are checked against
    // each other.
    XMLNode root;
    root.SetName("xml");
    list.Save("k", &root);
    EffectTypeList again;
    ASSERT_TRUE(again.Load("k", &root));
    ASSERT_EQ(again.GetIds().size(), 2u);
    EXPECT_EQ(again.GetIds()[1].GetId(), 70u);

    // An element without "effectIds" empties the list.
    auto empty = Parse("<xml><k /></xml>");
    ASSERT_TRUE(again.Load("k", empty.get()));
    EXPECT_TRUE(again.Empty());
}

TEST(EffectTypeListTest, CopiesCarryTheUseCount)
{
    EffectTypeList list;
    list.Add(2);
    for (int i = 0; i < 3; ++i)
        list.CountUse();
    // Covers both ways to copy, the copy constructor here and the assignment below.
    const EffectTypeList copy(list);
    EffectTypeList assigned;
    assigned = list;
    for (const EffectTypeList* l : std::initializer_list<const EffectTypeList*>{&list, &copy, &assigned}) {
        EXPECT_EQ(l->GetUseCount(), 3);
        ASSERT_EQ(l->GetIds().size(), 1u);
        EXPECT_EQ(l->GetIds()[0].GetId(), 2u);
    }
}

TEST_F(EffectTypeTable, StartingAListSkipsIdsNoTypeCarries)
{
    EffectTypeList list;
    for (unsigned id : {0u, 200u, 64u, 128u})
        list.Add(id);
    EffectInstances& running = EffectInstances::Get();
    running.Clear();
    // Only 0 and 64 have a type, so two effects start. The whole call counts as one use, however
    // many ids it holds.
    EXPECT_EQ(list.StartAll(Vector3(1, 2, 3), Vector3(0, 1, 0)), 2);
    EXPECT_EQ(list.GetUseCount(), 1);
    ASSERT_EQ(running.Count(), 2u);
    // The particle type's instance runs for the type's time.
    auto* timed = dynamic_cast<TimedModelInstance*>(running.Instances().back().get());
    ASSERT_NE(timed, nullptr);
    EXPECT_FLOAT_EQ(timed->GetTimeLeft(), ParticleEffectType::Get(0)->GetTime());

    // The sound plays at its first update and ends; the model stays.
    RenderList renderList;
    running.Update(0.25f, renderList);
    EXPECT_EQ(running.Count(), 1u);
}

TEST_F(EffectTypeTable, ARandomPickFromAnEmptyListDrawsNothing)
{
    EffectTypeList list;
    Random::Program().Restart(1);
    EXPECT_EQ(list.StartRandom(Vector3(), Vector3()), 0);
    // The use is counted even though nothing starts.
    EXPECT_EQ(list.GetUseCount(), 1);
    // The state is still the seed, so no random number was taken; a wasted draw would shift every
    // later one.
    EXPECT_EQ(Random::Program().State(), 1u);

    // rand() modulo the length picks the entry: the first draw of a fresh
    // run is 41, so of three ids the third starts.
    for (unsigned id : {0u, 1u, 64u})
        list.Add(id);
    // Seeded again so that the next draw is the first of its run: 41 % 3 = 2 picks the third id,
    // 64.
    Random::Program().Restart(1);
    EffectInstances::Get().Clear();
    EXPECT_EQ(list.StartRandom(Vector3(), Vector3(0, 1, 0)), 1);
    ASSERT_EQ(EffectInstances::Get().Count(), 1u);
    // The two other ids are sounds, so a timed model proves that the third was picked.
    EXPECT_NE(dynamic_cast<TimedModelInstance*>(EffectInstances::Get().Instances().front().get()), nullptr);
}
