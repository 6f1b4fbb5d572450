#include "core/NamedResource.h"
#include "core/RefPtr.h"
#include "core/ResourceRegistry.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A named kind that reports its deletion, registered like every loader's
// resources are.
class Picture : public NamedResource {
public:
    explicit Picture(int* deaths) : m_deaths(deaths) {}
    ~Picture() override { ++*m_deaths; }

private:
    int* m_deaths;
};

class RefPtrTest : public ::testing::Test {
protected:
    // A loaded resource as a loader hands it out: registered, count 0.
    Picture* Load(const char* name)
    {
        auto* picture = new Picture(&m_deaths);
        m_pictures.Register(picture, name);
        return picture;
    }
    bool Registered(const char* name) const { return m_pictures.Get(name) != nullptr; }

    int m_deaths = 0;
    ResourceRegistry<Picture> m_pictures;
};

TEST_F(RefPtrTest, CopiesCountAndTheLastHolderToGoDeletes)
{
    Picture* wall = Load("wall");
    {
        RefPtr<Picture> first(wall);
        EXPECT_EQ(wall->Count(), 1);
        {
            const RefPtr<Picture> copied(first);
            RefPtr<Picture> assigned;
            assigned = first;
            EXPECT_EQ(wall->Count(), 3);
            EXPECT_EQ(copied, first);
            EXPECT_EQ(assigned.Get(), wall);
        }
        EXPECT_EQ(wall->Count(), 1);
        EXPECT_EQ(m_deaths, 0);
        EXPECT_TRUE(Registered("wall"));
    }
    EXPECT_EQ(m_deaths, 1);
    EXPECT_FALSE(Registered("wall"));
}

TEST_F(RefPtrTest, MovesHandTheHoldOverWithoutCounting)
{
    Picture* wall = Load("wall");
    RefPtr<Picture> first(wall);
    RefPtr<Picture> moved(std::move(first));
    EXPECT_EQ(wall->Count(), 1);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(moved, wall);

    // Moving into a holder lets go of what it held.
    Picture* floor = Load("floor");
    RefPtr<Picture> other(floor);
    other = std::move(moved);
    EXPECT_EQ(m_deaths, 1);
    EXPECT_FALSE(Registered("floor"));
    EXPECT_EQ(other, wall);
    EXPECT_EQ(wall->Count(), 1);
    EXPECT_FALSE(moved);

    // A holder moved into itself keeps its resource.
    RefPtr<Picture>& same = other;
    other = std::move(same);
    EXPECT_EQ(other, wall);
    EXPECT_EQ(wall->Count(), 1);

    // Holders in a growing list are moved, never counted twice.
    std::vector<RefPtr<Picture>> list;
    for (int i = 0; i < 40; ++i)
        list.push_back(other);
    EXPECT_EQ(wall->Count(), 41);
    list.clear();
    EXPECT_EQ(wall->Count(), 1);
    EXPECT_EQ(m_deaths, 1);
}

struct ReplaceCase {
    const char* name;
    bool holdFirst;    // the holder holds "first" before the replacement
    const char* with;  // "first", "second" or "" (nothing)
    int countOfFirst;  // afterwards, -1 when deleted
    int deaths;
};

class RefPtrReplaceTest : public RefPtrTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(RefPtrReplaceTest, ResetHoldsTheReplacementAndLetsGoOfTheOld)
{
    const ReplaceCase& c = GetParam();
    Picture* first = Load("first");
    Picture* second = Load("second");
    // A second holder keeps "second" alive, so only the replaced one can go.
    const RefPtr<Picture> keepSecond(second);
    RefPtr<Picture> held;
    if (c.holdFirst)
        held.Reset(first);
    const String with = c.with;
    Picture* replacement = with == "first" ? first : with == "second" ? second : nullptr;
    held.Reset(replacement);
    EXPECT_EQ(held, replacement);
    EXPECT_EQ(m_deaths, c.deaths);
    if (c.countOfFirst < 0) {
        EXPECT_FALSE(Registered("first"));
    } else {
        ASSERT_TRUE(Registered("first"));
        EXPECT_EQ(first->Count(), c.countOfFirst);
    }
    EXPECT_EQ(second->Count(), replacement == second ? 2 : 1);
    // What is left goes with its last holder.
    const RefPtr<Picture> rest(m_pictures.Get("first"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefPtrReplaceTest,
    ::testing::Values(ReplaceCase{"ByItselfStaysAlive", true, "first", 1, 0},
                      ReplaceCase{"ByAnotherDeletesTheOld", true, "second", -1, 1},
                      ReplaceCase{"ByNothingDeletesTheOld", true, "", -1, 1},
                      ReplaceCase{"EmptyByOne", false, "first", 1, 0},
                      ReplaceCase{"EmptyByNothing", false, "", 0, 0}),
    [](const ::testing::TestParamInfo<ReplaceCase>& info) { return info.param.name; });

// The old resource's destructor may look at the holder: it already holds the
// replacement then.
class Watcher : public NamedResource {
public:
    Watcher(const RefPtr<Watcher>* holder, const Watcher** seen) : m_holder(holder), m_seen(seen) {}
    ~Watcher() override { *m_seen = m_holder->Get(); }

private:
    const RefPtr<Watcher>* m_holder;
    const Watcher** m_seen;
};

TEST(RefPtrOrder, TheOldGoesAfterTheHolderHoldsTheNew)
{
    RefPtr<Watcher> holder;
    const Watcher* seenByFirst = nullptr;
    const Watcher* seenByNext = nullptr;
    holder.Reset(new Watcher(&holder, &seenByFirst));
    auto* next = new Watcher(&holder, &seenByNext);
    seenByNext = next; // overwritten when it goes
    holder.Reset(next);
    EXPECT_EQ(seenByFirst, next);
    holder.Reset();
    EXPECT_EQ(seenByNext, nullptr);
}

} // namespace
