/*
 * Checks how reference counts, registries and holders share the lifetime of a named resource. A
 * registry maps names to resources without counting itself as an owner, while each resource points
 * back to its manager; the tests check that neither link outlives its other end. The count starts
 * at 0, Acquire and Release or a RefPtr move it, and the release that brings it back to 0 deletes
 * the resource and removes its entry. Deletions are seen through a counter that the destructor of
 * the test resource raises.
 */
#include "core/NamedResource.h"
#include "core/RefCounted.h"
#include "core/RefPtr.h"
#include "core/ResourceManager.h"
#include "core/ResourceRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

class Texture : public NamedResource {
public:
    explicit Texture(int* deaths) : m_deaths(deaths) {}
    ~Texture() override { ++*m_deaths; }

private:
    // Points at the fixture's counter, so a texture must be gone before the fixture is.
    int* m_deaths;
};

// A second kind with no counter, used where the resource lives on the stack or must differ from
// Texture.
class Font : public NamedResource {};

// GoogleTest builds a new fixture for each test, so the count of deaths starts at 0 every time.
class ResourceTest : public ::testing::Test {
protected:
    int m_deaths = 0;
    ResourceRegistry<Texture> m_textures{ResourceRegistry<Texture>::Names::LowerCase};
};

TEST_F(ResourceTest, LastReleaseDeletesAndLeavesTheRegistry)
{
    Texture* t = new Texture(&m_deaths);
    EXPECT_EQ(t->Count(), 0);
    // Key applies the registry's lower-case rule and Register stores the result, so the entry is
    // "data/wall.png".
    m_textures.Register(t, m_textures.Key("Data/Wall.PNG"));
    EXPECT_EQ(t->Count(), 0); // registering holds no reference
    EXPECT_EQ(t->GetName(), "data/wall.png");
    EXPECT_EQ(t->GetManager(), &m_textures);

    t->Acquire();
    Texture* found = nullptr;
    ASSERT_TRUE(m_textures.Find("data/wall.png", found));
    EXPECT_EQ(found, t);
    found->Acquire(); // the second holder counts itself in
    EXPECT_EQ(t->Count(), 2);

    // The count goes from 2 to 1 here and nothing is deleted; the release through the other
    // pointer brings it to 0.
    t->Release();
    EXPECT_EQ(m_deaths, 0);
    found->Release();
    EXPECT_EQ(m_deaths, 1);
    EXPECT_FALSE(m_textures.Find("data/wall.png", found));
    EXPECT_EQ(m_textures.Size(), 0u);
}

struct NameRuleCase {
    const char* name;
    ResourceRegistry<Font>::Names rule;
    const char* fileName;
    const char* key;
};

class RegistryNameTest : public ::testing::TestWithParam<NameRuleCase> {};

// Each kind forms its names by its rule; lookups compare exactly.
TEST_P(RegistryNameTest, LookupUsesTheFormedNameExactly)
{
    const NameRuleCase& c = GetParam();
    ResourceRegistry<Font> fonts(c.rule);
    // Never acquired, so its count stays 0 and no Release can try to delete an object on the
    // stack.
    Font font;
    fonts.Register(&font, fonts.Key(c.fileName));
    EXPECT_EQ(font.GetName(), c.key);
    Font* found = nullptr;
    EXPECT_TRUE(fonts.Find(c.key, found));
    EXPECT_EQ(found, &font);
    NamedResource* untyped = nullptr;
    // Through the base class the same entry comes back as a plain NamedResource pointer.
    EXPECT_TRUE(static_cast<ResourceManager&>(fonts).Find(c.key, untyped));
    EXPECT_EQ(untyped, &font);
    // Under the Exact rule both names are equal and the lookup would succeed, so only changed
    // names are tried: "fx/Glow.billboard" must miss the entry "FX/GLOW.BILLBOARD".
    if (String(c.fileName) != c.key) {
        EXPECT_FALSE(fonts.Find(c.fileName, found));
    }
    EXPECT_FALSE(fonts.Find("", found));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RegistryNameTest,
    ::testing::Values(NameRuleCase{"Exact", ResourceRegistry<Font>::Names::Exact, "Data/Big.bmfont", "Data/Big.bmfont"},
                      NameRuleCase{"Upper", ResourceRegistry<Font>::Names::UpperCase, "fx/Glow.billboard",
                                   "FX/GLOW.BILLBOARD"},
                      NameRuleCase{"Lower", ResourceRegistry<Font>::Names::LowerCase, "Data/Shaders/Sky.SHADER",
                                   "data/shaders/sky.shader"}),
    [](const ::testing::TestParamInfo<NameRuleCase>& info) { return info.param.name; });

TEST_F(ResourceTest, RenamingToAnotherManagerLeavesTheFirst)
{
    ResourceRegistry<Texture> other;
    Texture* t = new Texture(&m_deaths);
    m_textures.Register(t, "a");
    // Naming another manager takes the resource out of the first one at once, but it can be found
    // in the new one only after Register.
    t->SetName("b", &other);
    Texture* found = nullptr;
    EXPECT_FALSE(m_textures.Find("a", found));
    EXPECT_FALSE(m_textures.Find("b", found));
    EXPECT_FALSE(other.Find("b", found)); // SetName inserts nothing
    other.Register(t, "b");
    EXPECT_TRUE(other.Find("b", found));
    EXPECT_EQ(t->GetManager(), &other);
    t->Acquire();
    t->Release();
    EXPECT_EQ(other.Size(), 0u);
}

TEST_F(ResourceTest, LeavingNeverRemovesANewerResourceOfTheSameName)
{
    Texture* old = new Texture(&m_deaths);
    Texture* newer = new Texture(&m_deaths);
    old->Acquire();
    newer->Acquire();
    m_textures.Register(old, "same");
    // The older texture is still alive under the same name, so its release must not erase the
    // entry by name alone; that would lose the newer one.
    m_textures.Register(newer, "same"); // replaces the entry
    old->Release();
    Texture* found = nullptr;
    ASSERT_TRUE(m_textures.Find("same", found));
    EXPECT_EQ(found, newer);
    newer->Release();
    EXPECT_FALSE(m_textures.Find("same", found));
    EXPECT_EQ(m_deaths, 2);
}

TEST_F(ResourceTest, UnregisterByNameClearsOnlyThatResourcesLink)
{
    Texture* a = new Texture(&m_deaths);
    Texture* b = new Texture(&m_deaths);
    m_textures.Register(a, "a");
    m_textures.Register(b, "b");
    EXPECT_EQ(m_textures.Unregister("a"), a);
    EXPECT_EQ(a->GetManager(), nullptr);
    EXPECT_EQ(b->GetManager(), &m_textures);
    EXPECT_EQ(m_textures.Unregister("a"), nullptr); // nothing left under it
    // Nobody holds the texture yet, so the pair takes the count from 0 to 1 and back, which
    // deletes it.
    a->Acquire();
    a->Release(); // no manager: touches no registry
    EXPECT_EQ(m_textures.Size(), 1u);
    b->Acquire();
    b->Release();
    EXPECT_EQ(m_textures.Size(), 0u);
}

TEST_F(ResourceTest, ResourcesMayOutliveTheirRegistry)
{
    Texture* t = new Texture(&m_deaths);
    t->Acquire();
    {
        ResourceRegistry<Texture> shortLived;
        shortLived.Register(t, "t");
    }
    // The registry's destructor cleared the link in the resource it still listed.
    EXPECT_EQ(t->GetManager(), nullptr);
    t->Release(); // would call into the destroyed registry otherwise
    EXPECT_EQ(m_deaths, 1);
}

TEST_F(ResourceTest, AResourceReplacedUnderItsNameForgetsTheRegistry)
{
    Texture* older = new Texture(&m_deaths);
    Texture* newer = new Texture(&m_deaths);
    older->Acquire();
    newer->Acquire();
    {
        ResourceRegistry<Texture> shortLived;
        shortLived.Register(older, "t");
        shortLived.Register(newer, "t");
        // The link must go at the moment of replacement: the registry no longer lists the older
        // texture and could not reach it when it is destroyed itself.
        EXPECT_EQ(older->GetManager(), nullptr);
        EXPECT_EQ(shortLived.Get("t"), newer);
    }
    // Neither may call into the destroyed registry.
    older->Release();
    newer->Release();
    EXPECT_EQ(m_deaths, 2);
}

TEST_F(ResourceTest, AnotherKindIsNotInsertedThroughTheBase)
{
    Font font;
    // The base class accepts any NamedResource, so the registry has to check the kind itself; a
    // stored font would later be handed out as a Texture.
    static_cast<ResourceManager&>(m_textures).Register(&font, "font");
    EXPECT_EQ(m_textures.Size(), 0u);
    EXPECT_EQ(font.GetManager(), nullptr);
}

TEST_F(ResourceTest, ReplacingAHeldResource)
{
    Texture* first = new Texture(&m_deaths);
    RefPtr<Texture> held;
    held.Reset(first);
    EXPECT_EQ(first->Count(), 1);
    // Letting go of the old before taking the new would drop the count from 1 to 0 and delete the
    // very texture being stored.
    held.Reset(first); // by itself: stays alive
    EXPECT_EQ(first->Count(), 1);
    EXPECT_EQ(m_deaths, 0);
    Texture* second = new Texture(&m_deaths);
    // The holder had the only reference to the first texture, so it is deleted here while the
    // second goes to a count of 1.
    held.Reset(second);
    EXPECT_EQ(m_deaths, 1);
    held.Reset();
    EXPECT_EQ(m_deaths, 2);
    EXPECT_EQ(held, nullptr);
}

// Holders of loaded resources (registered, count 0 as a loader hands them out).
class HolderTest : public ResourceTest {
protected:
    // The caller must put the result in a holder, or acquire and release it, because the registry
    // does not own it.
    Texture* Load(const char* name)
    {
        auto* texture = new Texture(&m_deaths);
        m_textures.Register(texture, name);
        return texture;
    }
    bool Registered(const char* name) const { return m_textures.Get(name) != nullptr; }
};

TEST_F(HolderTest, CopiesCountAndTheLastHolderToGoDeletes)
{
    Texture* wall = Load("wall");
    {
        RefPtr<Texture> first(wall);
        EXPECT_EQ(wall->Count(), 1);
        {
            const RefPtr<Texture> copied(first);
            RefPtr<Texture> assigned;
            assigned = first;
            // The three are first, copied and assigned; the inner block's end takes away two of
            // them.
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

TEST_F(HolderTest, MovesHandTheHoldOverWithoutCounting)
{
    Texture* wall = Load("wall");
    RefPtr<Texture> first(wall);
    RefPtr<Texture> moved(std::move(first));
    // The count stays at 1 because the hold itself changes hands and the source is left empty.
    EXPECT_EQ(wall->Count(), 1);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(moved, wall);

    // Moving into a holder lets go of what it held.
    Texture* floor = Load("floor");
    RefPtr<Texture> other(floor);
    // Floor had no other holder, so it is deleted and leaves the registry, while wall keeps its
    // count of 1.
    other = std::move(moved);
    EXPECT_EQ(m_deaths, 1);
    EXPECT_FALSE(Registered("floor"));
    EXPECT_EQ(other, wall);
    EXPECT_EQ(wall->Count(), 1);
    EXPECT_FALSE(moved);

    // A holder moved into itself keeps its resource.
    RefPtr<Texture>& same = other;
    other = std::move(same);
    EXPECT_EQ(other, wall);
    EXPECT_EQ(wall->Count(), 1);

    // Holders in a growing list are moved, never counted twice.
    std::vector<RefPtr<Texture>> list;
    for (int i = 0; i < 40; ++i)
        list.push_back(other);
    // The 40 in the list and the one in other make 41, however often the list moved its elements
    // while growing.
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

// Each case runs with both textures registered and starts with the holder either empty or holding
// "first".
class HolderReplaceTest : public HolderTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(HolderReplaceTest, ResetHoldsTheReplacementAndLetsGoOfTheOld)
{
    const ReplaceCase& c = GetParam();
    Texture* first = Load("first");
    Texture* second = Load("second");
    // A second holder keeps "second" alive, so only the replaced one can go.
    const RefPtr<Texture> keepSecond(second);
    RefPtr<Texture> held;
    if (c.holdFirst)
        held.Reset(first);
    const String with = c.with;
    Texture* replacement = with == "first" ? first : with == "second" ? second : nullptr;
    held.Reset(replacement);
    EXPECT_EQ(held, replacement);
    EXPECT_EQ(m_deaths, c.deaths);
    // A deleted texture must not be touched, so the registry is asked by name instead of reading
    // the count through the pointer.
    if (c.countOfFirst < 0) {
        EXPECT_FALSE(Registered("first"));
    } else {
        ASSERT_TRUE(Registered("first"));
        EXPECT_EQ(first->Count(), c.countOfFirst);
    }
    // One hold is keepSecond's; the other exists only when the replacement was "second".
    EXPECT_EQ(second->Count(), replacement == second ? 2 : 1);
    // What is left goes with its last holder.
    const RefPtr<Texture> rest(m_textures.Get("first"));
}

// In "ByAnotherDeletesTheOld" first goes from 1 to 0 and dies, giving -1 and one death, while
// second rises to 2. In "EmptyByNothing" first was never held, so it stays registered with a count
// of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, HolderReplaceTest,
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
    // The address of the holder itself, not a copy, so that the destructor reads what it holds at
    // that moment and adds no count.
    const RefPtr<Watcher>* m_holder;
    const Watcher** m_seen;
};

TEST(HolderOrder, TheOldGoesAfterTheHolderHoldsTheNew)
{
    RefPtr<Watcher> holder;
    const Watcher* seenByFirst = nullptr;
    const Watcher* seenByNext = nullptr;
    holder.Reset(new Watcher(&holder, &seenByFirst));
    auto* next = new Watcher(&holder, &seenByNext);
    // Starting from a non-null value means that the null found at the end can only have been
    // written by the destructor.
    seenByNext = next; // overwritten when it goes
    holder.Reset(next);
    EXPECT_EQ(seenByFirst, next);
    // Emptying the holder here also makes the last Watcher go while seenByNext still exists; that
    // variable is declared after the holder and so is destroyed before it.
    holder.Reset();
    EXPECT_EQ(seenByNext, nullptr);
}

} // namespace
