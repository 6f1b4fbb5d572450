/*
 * Checks the render list up to the point of drawing: how sort keys are packed and compared, how
 * lights are chosen, and what Execute does to the clocks and the submitted objects when nothing
 * can be drawn. The light tests keep the order the list needs: items and lights are added,
 * CopyLights makes the frame's copies, and only then are items pointed at those copies. The clocks
 * are static and shared by all lists, so the clock tests read their starting values or set them
 * first.
 */
#include "render/LightRecord.h"
#include "render/Mesh.h"
#include "render/MeshInstance.h"
#include "render/RenderList.h"
#include "render/Renderable.h"
#include "render/Shader.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

uint32_t Key(uint32_t pass, uint32_t shaderId, uint32_t mesh)
{
    // The pass takes bits 25 to 31, the shader id the nine bits 16 to 24 and the mesh bits 0 to
    // 15. Key(30, 5, 7) is 0x3C000000 + 0x50000 + 7 = 0x3C050007. The mesh is not masked here, so
    // it must fit 16 bits or it would run into the shader id.
    return (pass << 25) | ((shaderId & 0x1FFu) << 16) | mesh;
}

// ---- Keys -----------------------------------------------------------------

struct PackCase {
    uint32_t variantKey;
    uint16_t mesh;
    uint32_t key;
    uint32_t pass;
};

class ItemKeyTest : public ::testing::TestWithParam<PackCase> {};

TEST_P(ItemKeyTest, KeepsPassAndShaderBitsAndPutsTheMeshLow)
{
    const PackCase& c = GetParam();
    const uint32_t key = RenderList::ItemKey(c.variantKey, c.mesh);
    EXPECT_EQ(key, c.key);
    // The pass has to come out unsigned. A signed shift of 0xFFFF0001 by 25 would give -1 where
    // 127 is expected.
    EXPECT_EQ(RenderList::PassOf(key), c.pass);
}

// In the fourth case Key(60, 3, 0xABCD) is 0x7803ABCD; the low half is replaced, not merged, which
// gives 0x78030012.
INSTANTIATE_TEST_SUITE_P(
    Packing, ItemKeyTest,
    ::testing::Values(PackCase{Key(30, 0, 0), 0, 0x3C000000u, 30},
                      PackCase{Key(30, 5, 0), 7, 0x3C050007u, 30},
                      PackCase{Key(10, 511, 0), 0xFFFF, 0x15FFFFFFu, 10},
                      // Bits a variant key should not carry in 0-15 give way
                      // to the mesh id.
                      PackCase{Key(60, 3, 0xABCD), 0x0012, 0x78030012u, 60},
                      PackCase{Key(127, 511, 0), 1, 0xFFFF0001u, 127},
                      PackCase{Key(64, 0, 0), 2, 0x80000002u, 64}));

struct OrderCase {
    uint32_t a;
    uint32_t b;
    bool aFirst; // a strictly before b
};

class KeyOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(KeyOrderTest, ComparesAsSignedIntegers)
{
    const OrderCase& c = GetParam();
    EXPECT_EQ(RenderList::KeyLess(c.a, c.b), c.aFirst);
    // A sort needs a strict order, so the reverse comparison must fail whenever the first holds.
    // It is not tested for the false rows, where the reverse may be true or, for equal keys, false
    // as well.
    if (c.aFirst) {
        EXPECT_FALSE(RenderList::KeyLess(c.b, c.a));
    }
}

// Pass 64 shifted by 25 is 0x80000000, the lowest signed value, and pass 70 is 0x8C000000, a
// little above it. Key(127, 511, 0xFFFF) is -1 and so still comes just before 0.
INSTANTIATE_TEST_SUITE_P(
    Ordering, KeyOrderTest,
    ::testing::Values(OrderCase{Key(10, 0, 0), Key(20, 0, 0), true}, OrderCase{Key(30, 9, 0), Key(40, 1, 0), true},
                      OrderCase{Key(30, 1, 9), Key(30, 2, 0), true}, OrderCase{Key(30, 1, 1), Key(30, 1, 2), true},
                      // The sign bit: passes 64 to 127 come before every lower pass.
                      OrderCase{Key(64, 0, 0), Key(10, 0, 0), true}, OrderCase{Key(127, 511, 0xFFFF), Key(0, 0, 0), true},
                      OrderCase{Key(70, 0, 0), Key(64, 0, 0), false}, OrderCase{Key(60, 0, 0), Key(64, 0, 0), false},
                      OrderCase{Key(30, 1, 1), Key(30, 1, 1), false}));

TEST(RenderListSort, SortsSubmittedItemsBySignedKey)
{
    // Pass 70 is negative and goes first, then 10, 20, the two of pass 30, and 60. Within pass 30
    // shader 1 with mesh 5 precedes shader 2 with mesh 1, as the shader id outweighs the mesh.
    const uint32_t keys[] = {Key(60, 0, 0), Key(30, 2, 1), Key(10, 0, 0), Key(70, 0, 0), Key(30, 1, 5), Key(20, 0, 0)};
    // The list holds pointers to these items, so they have to stay in place until the comparison
    // is done.
    MeshInstance items[6];
    RenderList list;
    for (int i = 0; i < 6; ++i) {
        items[i].sortKey = keys[i];
        list.AddItem(&items[i]);
    }
    list.SortItems();
    const std::vector<MeshInstance*> expected{&items[3], &items[2], &items[5], &items[4], &items[1], &items[0]};
    EXPECT_EQ(list.Items(), expected);
}

// ---- Light assignment -------------------------------------------------------

// Light positions and ranges around an item of radius 1 at the origin. The
// distances to the centre are 10, 5, 3, 4, 2 and 6; all but the first touch
// the item (the second exactly).
LightRecord MakeLight(int32_t type, Vector3 position, float range)
{
    LightRecord light;
    light.type = type;
    light.sphere = Sphere(position, range);
    return light;
}

struct LightCase {
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique and made of
    // letters, digits or underscores.
    const char* name;
    // Variant n serves n lights, so the budget is one less than this number: 3 variants allow 2
    // lights.
    int variants;               // light variants of the item's shader
    std::vector<int> submitted; // indices into the light table, in order
    std::vector<int> expected;  // lights the item gets, by light table index
    int variant;                // the variant drawn with, -1 the shader itself
};

class AssignLightsTest : public ::testing::TestWithParam<LightCase> {
protected:
    void SetUp() override
    {
        // A light touches when its range plus the item's radius of 1 reaches the distance. In
        // table order that is 9.5 against 10 (a miss), 5 against 5, 4 against 3, 5 against 4, 2
        // against 2 and 6.5 against 6.
        m_lights = {MakeLight(LightRecord::Point, {10, 0, 0}, 8.5f), MakeLight(LightRecord::Point, {5, 0, 0}, 4.0f),
                    MakeLight(LightRecord::Spot, {0, 3, 0}, 3.0f), MakeLight(LightRecord::Point, {0, 0, -4}, 4.0f),
                    // Directional lights are tested by position and range too.
                    MakeLight(LightRecord::Directional, {2, 0, 0}, 1.0f),
                    MakeLight(LightRecord::Point, {0, 6, 0}, 5.5f)};
    }

    // A shader file with `variants` empty light variants, each in its own pass.
    RefPtr<Shader> LoadShader(int variants)
    {
        // The outer shader has no commands of its own. The variants get passes 11, 12 and so on,
        // which makes their sort keys differ in the pass bits, so the key test below can tell
        // which one was taken.
        std::string text = "SHADER_BEGIN\n";
        for (int i = 0; i < variants; ++i)
            text += "SHADER_BEGIN PASS NUMBER " + std::to_string(11 + i) + " SHADER_END\n";
        text += "SHADER_END\n";
        const std::string path = m_folder / ("lit" + std::to_string(variants) + ".shader");
        testing_support::WriteWholeFile(path, text);
        return Shader::Load(path.c_str());
    }

    testing_support::TempFolder m_folder;
    std::vector<LightRecord> m_lights;
};

TEST_P(AssignLightsTest, GivesTheNearestTouchingLightsAndTheirVariant)
{
    const LightCase& c = GetParam();
    RefPtr<Shader> shader = LoadShader(c.variants);
    ASSERT_NE(shader, nullptr);
    // A shader without variants reports -1, not 0. That and the 0 of a single variant both have to
    // leave the item on the shader itself.
    ASSERT_EQ(shader->MaxLights(), c.variants - 1);

    Mesh mesh;
    MeshInstance item;
    item.SetShader(shader.Get());
    item.SetMesh(&mesh);
    item.sphere = Sphere(Vector3(0, 0, 0), 1.0f);
    // Lights left from an earlier frame are dropped.
    LightRecord stale;
    item.lights.push_back(&stale);

    RenderList list;
    list.AddItem(&item);
    for (int i : c.submitted)
        list.AddLight(&m_lights[size_t(i)]);
    // The copies have to exist before lights are assigned, because the items are given pointers
    // into them and not to the submitted records.
    list.CopyLights();
    list.AssignLights();

    // The item points at the frame copies, nearest first when it had more
    // candidates than its budget, otherwise in submission order.
    std::vector<const LightRecord*> expected;
    for (int i : c.expected) {
        // A copy stands at the place where its light was submitted: for {5, 1} light 5 is in slot
        // 0 and light 1 in slot 1. An expected light must be among the submitted ones, since the
        // search ends only when it is found.
        size_t slot = 0;
        while (c.submitted[slot] != i)
            ++slot;
        expected.push_back(&list.FrameLights()[slot]);
    }
    EXPECT_EQ(std::vector<const LightRecord*>(item.lights.begin(), item.lights.end()), expected);

    Shader* chosen = c.variant < 0 ? shader.Get() : shader->GetVariant(c.variant);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(item.variant, chosen);
    // The pass and shader bits come from the chosen variant and the low 16 bits from the mesh, so
    // an item sorts by what it is drawn with.
    EXPECT_EQ(item.sortKey, (chosen->SortKey() & 0xFFFF0000u) | mesh.GetId());
}

// With a budget of 2 the distances 5, 3, 4, 2 and 6 leave lights 4 and 2, at distances 2 and 3. A
// budget of 4 adds lights 3 and 1. The pair {5, 1} fills its budget exactly and is not sorted,
// although light 1 is nearer.
INSTANTIATE_TEST_SUITE_P(
    Lights, AssignLightsTest,
    ::testing::Values(
        LightCase{"FiveTouchingTwoNearestWin", 3, {0, 1, 2, 3, 4, 5}, {4, 2}, 2},
        LightCase{"ExactTouchCounts", 3, {1}, {1}, 1},
        LightCase{"NoTouchingLightDrawsVariant0", 3, {0}, {}, 0},
        LightCase{"NoLightsAtAll", 3, {}, {}, 0},
        LightCase{"AsManyAsTheBudgetKeepSubmissionOrder", 3, {5, 1}, {5, 1}, 2},
        LightCase{"BiggerBudgetTakesTheFourNearest", 5, {0, 1, 2, 3, 4, 5}, {4, 2, 3, 1}, 4},
        LightCase{"OneVariantKeepsTheShaderWithoutLights", 1, {0, 1, 2, 3, 4, 5}, {}, -1},
        LightCase{"NoVariantKeepsTheShaderWithoutLights", 0, {0, 1, 2, 3, 4, 5}, {}, -1}),
    [](const ::testing::TestParamInfo<LightCase>& info) { return std::string(info.param.name); });

TEST(CollectLights, ABudgetOfZeroCollectsNothing)
{
    LightRecord light = MakeLight(LightRecord::Point, {0, 0, 0}, 5.0f);
    MeshInstance item;
    item.sphere = Sphere(Vector3(0, 0, 0), 1.0f);
    RenderList list;
    list.AddLight(&light);
    list.CopyLights();
    // Called directly to give a budget by hand. Zero must collect nothing even though the light
    // sits on the item, and the same light must be found once the budget is 1.
    list.CollectLights(&item, 0);
    EXPECT_TRUE(item.lights.empty());
    list.CollectLights(&item, 1);
    ASSERT_EQ(item.lights.size(), 1u);
    EXPECT_EQ(item.lights[0]->distance, 0.0f);
}

// ---- Execute without drawing: clocks, pre-render objects, emptying ------------

TEST(RenderClocks, EveryExecuteAdvancesTheClocksEvenWhenEmpty)
{
    RenderList a;
    RenderList b;
    // Earlier tests in the process may have moved the clocks, so the checks are relative to these
    // values. Frame times of a quarter and a half are exact in binary, which is why the sums can
    // be compared with plain equality.
    const float total = RenderList::TotalTime;
    const int32_t frame = RenderList::FrameNumber;
    a.Execute(0.25f);
    EXPECT_EQ(RenderList::TotalTime, total + 0.25f);
    EXPECT_EQ(RenderList::LastFrameTime, 0.25f);
    EXPECT_EQ(RenderList::FrameNumber, frame + 1);
    // Three executing lists in a frame advance the clocks three times.
    a.Execute(0.5f);
    b.Execute(0.5f);
    a.Execute(0.5f);
    EXPECT_EQ(RenderList::TotalTime, total + 1.75f);
    EXPECT_EQ(RenderList::LastFrameTime, 0.5f);
    EXPECT_EQ(RenderList::FrameNumber, frame + 4);
}

TEST(RenderClocks, AFrameTimeThatIsNoNumberAddsNothing)
{
    RenderList list;
    list.Execute(1.0f);
    const float total = RenderList::TotalTime;
    // One NaN or infinity added to the total would stay there for good and spoil every later
    // frame, so such a frame counts as 0 seconds long.
    list.Execute(std::nanf(""));
    list.Execute(INFINITY);
    EXPECT_EQ(RenderList::TotalTime, total);
    EXPECT_EQ(RenderList::LastFrameTime, 0.0f);
    list.Execute(0.125f);
    EXPECT_EQ(RenderList::TotalTime, total + 0.125f);
}

TEST(RenderClocks, TheFrameNumberWrapsInsteadOfOverflowing)
{
    RenderList list;
    // Signed overflow is undefined in C++, so the step from the highest number to the lowest has
    // to be made without a plain signed increment.
    RenderList::FrameNumber = INT32_MAX;
    list.Execute(0.0f);
    EXPECT_EQ(RenderList::FrameNumber, INT32_MIN);
    list.Execute(0.0f);
    EXPECT_EQ(RenderList::FrameNumber, INT32_MIN + 1);
}

// Records its runs; the first one submits another pre-render object, an
// item without a shader and a light.
class Submitter : public Renderable {
public:
    Submitter(std::vector<const Submitter*>& runs, Submitter* next) : m_runs(runs), m_next(next) {}
    void Render(Camera* camera, RenderList* list) override
    {
        m_runs.push_back(this);
        // True only if this list reports itself as executing and it is the single one doing so at
        // that moment.
        m_executing = list->IsExecuting() && RenderList::Executing() == 1;
        m_camera = camera;
        if (m_next) {
            list->AddPreRender(m_next);
            list->AddItem(&m_item);
            list->AddLight(&m_light);
        }
    }
    bool m_executing = false;
    // Starts as a pointer that is not null, so that finding null afterwards proves Render was
    // called with no camera.
    Camera* m_camera = reinterpret_cast<Camera*>(1);

private:
    // Shared by the submitters of a test, so the order in which they ran can be read from one
    // vector.
    std::vector<const Submitter*>& m_runs;
    Submitter* m_next;
    // Added by address while the list executes, so it lives in the submitter, which outlasts that
    // Execute, and not on the stack of Render.
    MeshInstance m_item;
    LightRecord m_light;
};

TEST(RenderListExecute, RunsPreRenderObjectsAppendedMeanwhileAndEmptiesTheList)
{
    std::vector<const Submitter*> runs;
    Submitter second(runs, nullptr);
    Submitter first(runs, &second);
    RenderList list;
    // Only `first` and a null pointer are added here. `second` joins while the pre-render objects
    // are being run, so the walk has to cope with a growing list, and null must be passed over.
    list.AddPreRender(&first);
    list.AddPreRender(nullptr);
    // Without the switch the point would not be stored, and the later check for an empty sphere
    // list would prove nothing.
    list.SetDebugPoints(true);
    list.AddDebugPoint(Sphere());
    EXPECT_FALSE(list.IsExecuting());
    // No window: no camera, and the item without a shader is not drawn.
    list.Execute(0.0f);
    EXPECT_EQ(runs, (std::vector<const Submitter*>{&first, &second}));
    EXPECT_TRUE(first.m_executing);
    EXPECT_EQ(first.m_camera, nullptr);
    EXPECT_TRUE(list.PreRenders().empty());
    EXPECT_TRUE(list.Items().empty());
    EXPECT_TRUE(list.PendingLights().empty());
    EXPECT_TRUE(list.FrameLights().empty());
    EXPECT_TRUE(list.DebugSpheres().empty());
    EXPECT_FALSE(list.IsExecuting());
    EXPECT_EQ(RenderList::Executing(), 0);
    // Once run, objects are not run again at the next Execute.
    list.Execute(0.0f);
    EXPECT_EQ(runs.size(), 2u);
}

TEST(RenderListDebug, PrimitivesAreRecordedOnlyWhileSwitchedOnForThatList)
{
    RenderList a;
    RenderList b;
    // Both switches start off, so these two calls are dropped and do not turn up once the switches
    // go on.
    a.AddDebugLine(Ray({0, 0, 0}, {1, 0, 0}));
    a.AddDebugPoint(Sphere({0, 0, 0}, 1));
    EXPECT_TRUE(a.DebugLinesRecorded().empty());
    EXPECT_TRUE(a.DebugSpheres().empty());

    a.SetDebugLines(true);
    a.SetDebugPoints(true);
    a.AddDebugLine(Ray({0, 0, 0}, {1, 0, 0}));
    a.AddDebugLineColored(Ray({0, 0, 0}, {0, 1, 0}), ColorRGBA{1, 2, 3, 4});
    a.AddDebugPoint(Sphere({0, 0, 0}, 1));
    a.AddDebugPointColored(Sphere({0, 0, 0}, 2), ColorRGBA{5, 6, 7, 8});
    // List `b` was never switched on. It must record nothing although `a` records at the same
    // time.
    b.AddDebugLine(Ray({0, 0, 0}, {1, 0, 0}));
    b.AddDebugPoint(Sphere({0, 0, 0}, 1));

    ASSERT_EQ(a.DebugLinesRecorded().size(), 2u);
    // The call without a colour gets a default: grey 100 for lines and the darker grey 20 for
    // spheres.
    EXPECT_EQ(a.DebugLinesRecorded()[0].colour, (ColorRGBA{100, 100, 100, 255}));
    EXPECT_EQ(a.DebugLinesRecorded()[1].colour, (ColorRGBA{1, 2, 3, 4}));
    EXPECT_EQ(a.DebugLinesRecorded()[1].ray.end.y, 1.0f);
    ASSERT_EQ(a.DebugSpheres().size(), 2u);
    EXPECT_EQ(a.DebugSpheres()[0].colour, (ColorRGBA{20, 20, 20, 255}));
    EXPECT_EQ(a.DebugSpheres()[1].colour, (ColorRGBA{5, 6, 7, 8}));
    EXPECT_EQ(a.DebugSpheres()[1].sphere.radius, 2.0f);
    EXPECT_TRUE(b.DebugLinesRecorded().empty());
    EXPECT_TRUE(b.DebugSpheres().empty());
}

} // namespace
